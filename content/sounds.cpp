#include "content/sounds.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "platform/audio/clip_builder.h"
#include "platform/audio/system.h"
#include "platform/core/log.h"

namespace content {

namespace {

// Note frequencies used by the jingles.
constexpr double kE4 = 329.63, kF4 = 349.23, kFs4 = 369.99, kG4 = 392.00;
constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kB5 = 987.77;
constexpr double kC6 = 1046.50, kE6 = 1318.51;

using Recipe = std::function<platform::AudioClipPtr(int rate)>;

platform::AudioClipPtr Tick(int rate) {
    platform::ClipBuilder b(rate, 0.04, 11);
    b.Add(platform::SynthTone{
        .duration = 0.04, .frequency = 2400, .attack = 0.0005, .decay = 120, .harmonics = {1, 0.3, 0, 0}});
    b.Add(platform::SynthNoise{
        .duration = 0.006, .amplitude = 0.6, .attack = 0.0005, .decay = 600, .cutoff = {5000, 5000, 5000}});
    return b.Finish("Tick", SoundLibrary::kPeak);
}

platform::AudioClipPtr Pop(int rate) {
    // A bubble: a quick rising sine that dies fast.
    platform::ClipBuilder b(rate, 0.12, 12);
    b.Add(platform::SynthTone{.duration = 0.12,
                              .frequency = 420,
                              .endFrequency = 1300,
                              .attack = 0.002,
                              .decay = 38,
                              .harmonics = {1, 0.15, 0, 0}});
    return b.Finish("Pop", SoundLibrary::kPeak);
}

platform::AudioClipPtr Coin(int rate) {
    // Two bright chime notes a fourth apart, the second ringing on.
    platform::ClipBuilder b(rate, 0.55, 13);
    b.Add(platform::SynthTone{.duration = 0.12,
                              .frequency = kB5,
                              .amplitude = 0.8,
                              .attack = 0.001,
                              .decay = 22,
                              .harmonics = {1, 0.35, 0.12, 0.05}});
    b.Add(platform::SynthTone{.start = 0.08,
                              .duration = 0.47,
                              .frequency = kE6,
                              .attack = 0.001,
                              .decay = 7.5,
                              .harmonics = {1, 0.3, 0.1, 0.04}});
    return b.Finish("Coin", SoundLibrary::kPeak);
}

platform::AudioClipPtr Whoosh(int rate) {
    // Band-passed noise sweeping up and back down, swelling in and out.
    platform::ClipBuilder b(rate, 0.45, 14);
    b.Add(
        platform::SynthNoise{.duration = 0.45, .cutoff = {300, 1800, 500}, .resonance = 0.6, .swell = true});
    return b.Finish("Whoosh", SoundLibrary::kPeak);
}

platform::AudioClipPtr Hit(int rate) {
    // A falling thump under a short burst of dull noise.
    platform::ClipBuilder b(rate, 0.18, 15);
    b.Add(platform::SynthTone{.duration = 0.18,
                              .frequency = 190,
                              .endFrequency = 55,
                              .attack = 0.001,
                              .decay = 16,
                              .harmonics = {1, 0.25, 0, 0}});
    b.Add(platform::SynthNoise{.duration = 0.06,
                               .amplitude = 1.6,
                               .attack = 0.0005,
                               .decay = 45,
                               .cutoff = {1800, 900, 500},
                               .resonance = 1.0});
    return b.Finish("Hit", SoundLibrary::kPeak);
}

platform::AudioClipPtr Stair(int rate) {
    // A soft wooden "tok": a pitched body (so the rising pitch of a staircase is heard) over a thump.
    platform::ClipBuilder b(rate, 0.14, 16);
    b.Add(platform::SynthTone{.duration = 0.14,
                              .frequency = 540,
                              .endFrequency = 500,
                              .amplitude = 0.7,
                              .attack = 0.001,
                              .decay = 32,
                              .harmonics = {1, 0.2, 0.05, 0}});
    b.Add(platform::SynthTone{.duration = 0.1,
                              .frequency = 150,
                              .endFrequency = 90,
                              .amplitude = 0.6,
                              .attack = 0.002,
                              .decay = 30});
    b.Add(platform::SynthNoise{
        .duration = 0.004, .amplitude = 0.5, .attack = 0.0005, .decay = 900, .cutoff = {3000, 3000, 3000}});
    return b.Finish("Stair", SoundLibrary::kPeak);
}

platform::AudioClipPtr Upgrade(int rate) {
    // A quick rising major arpeggio.
    platform::ClipBuilder b(rate, 0.56, 17);
    const double notes[] = {kC5, kE5, kG5, kC6};
    for (int i = 0; i < 4; ++i)
        b.Add(platform::SynthTone{.start = 0.07 * i,
                                  .duration = i == 3 ? 0.35 : 0.2,
                                  .frequency = notes[i],
                                  .amplitude = i == 3 ? 1.0 : 0.8,
                                  .attack = 0.002,
                                  .decay = i == 3 ? 7.0 : 12.0,
                                  .harmonics = {1, 0.25, 0.12, 0}});
    return b.Finish("Upgrade", SoundLibrary::kPeak);
}

platform::AudioClipPtr Win(int rate) {
    // Up the chord, then the octave held with a little vibrato over the chord.
    platform::ClipBuilder b(rate, 1.05, 18);
    const double notes[] = {kC5, kE5, kG5};
    for (int i = 0; i < 3; ++i)
        b.Add(platform::SynthTone{.start = 0.1 * i,
                                  .duration = 0.16,
                                  .frequency = notes[i],
                                  .amplitude = 0.8,
                                  .attack = 0.002,
                                  .decay = 9,
                                  .harmonics = {1, 0.3, 0.15, 0.05}});
    b.Add(platform::SynthTone{.start = 0.3,
                              .duration = 0.75,
                              .frequency = kC6,
                              .attack = 0.004,
                              .decay = 3.2,
                              .harmonics = {1, 0.3, 0.12, 0.04},
                              .vibratoDepth = 0.006,
                              .vibratoRate = 6});
    b.Add(platform::SynthTone{
        .start = 0.3, .duration = 0.7, .frequency = kE5, .amplitude = 0.35, .attack = 0.006, .decay = 3.5});
    b.Add(platform::SynthTone{
        .start = 0.3, .duration = 0.7, .frequency = kG5, .amplitude = 0.3, .attack = 0.006, .decay = 3.5});
    return b.Finish("Win", SoundLibrary::kPeak);
}

platform::AudioClipPtr Lose(int rate) {
    // Three falling steps and a last one that sags, on a soft triangle-like wave.
    platform::ClipBuilder b(rate, 0.95, 19);
    const std::array<double, 4> triangle{1, 0, 1.0 / 9.0, 0};
    const double notes[] = {kG4, kFs4, kF4};
    for (int i = 0; i < 3; ++i)
        b.Add(platform::SynthTone{.start = 0.18 * i,
                                  .duration = 0.17,
                                  .frequency = notes[i],
                                  .attack = 0.005,
                                  .decay = 9,
                                  .harmonics = triangle});
    b.Add(platform::SynthTone{.start = 0.54,
                              .duration = 0.41,
                              .frequency = kE4,
                              .endFrequency = kE4 * 0.94,
                              .attack = 0.005,
                              .decay = 5,
                              .harmonics = triangle,
                              .vibratoDepth = 0.012,
                              .vibratoRate = 5.5});
    return b.Finish("Lose", SoundLibrary::kPeak);
}

platform::AudioClipPtr Button(int rate) {
    platform::ClipBuilder b(rate, 0.06, 20);
    b.Add(platform::SynthTone{.duration = 0.06, .frequency = 1500, .attack = 0.0008, .decay = 70});
    b.Add(platform::SynthTone{
        .duration = 0.05, .frequency = 750, .amplitude = 0.5, .attack = 0.0008, .decay = 60});
    return b.Finish("Button", SoundLibrary::kPeak);
}

const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes = {
        {"Tick", Tick},   {"Pop", Pop},         {"Coin", Coin}, {"Whoosh", Whoosh}, {"Hit", Hit},
        {"Stair", Stair}, {"Upgrade", Upgrade}, {"Win", Win},   {"Lose", Lose},     {"Button", Button},
    };
    return recipes;
}

}  // namespace

SoundLibrary::SoundLibrary(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {
    for (const auto& [name, recipe] : Recipes())
        clips_.push_back(recipe(sampleRate_));
}

const std::vector<std::string>& SoundLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : Recipes())
            out.push_back(name);
        return out;
    }();
    return names;
}

bool SoundLibrary::Has(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(),
                       [&](const platform::AudioClipPtr& c) { return c->name() == name; });
}

platform::AudioClipPtr SoundLibrary::Get(std::string_view name) const {
    for (const platform::AudioClipPtr& clip : clips_)
        if (clip->name() == name) return clip;
    platform::Log::Warning("Synth library has no clip named '{}'", name);
    return nullptr;
}

void SoundLibrary::AddTo(platform::AudioSystem& system) const {
    for (const platform::AudioClipPtr& clip : clips_)
        system.AddClip(clip);
}

}  // namespace content
