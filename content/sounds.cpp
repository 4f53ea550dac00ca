/*
 * Builds short sound effects from code instead of recorded files. Each recipe function adds tones
 * and noise bursts to a clip builder, and a table pairs it with a name, a length and a noise seed.
 * The constructor walks that table and makes one clip per row, giving it a function that runs the
 * recipe when samples are wanted; lookups then search those clips by name. A new sound needs a
 * recipe function and a table row whose length covers the latest end of its parts.
 */
#include "content/sounds.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/audio/clip_builder.h"
#include "platform/audio/system.h"
#include "platform/core/log.h"

namespace content {

namespace {

// Note frequencies used by the jingles.
constexpr double kE4 = 329.63, kF4 = 349.23, kFs4 = 369.99, kG4 = 392.00;
// Equal-tempered pitches: an octave doubles the frequency, so kC5 at 523.25 pairs with kC6 at
// 1046.50.
constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kB5 = 987.77;
constexpr double kC6 = 1046.50, kE6 = 1318.51;

void Tick(platform::ClipBuilder& b) {
    b.Add(platform::SynthTone{
        .duration = 0.04, .frequency = 2400, .attack = 0.0005, .decay = 120, .harmonics = {1, 0.3, 0, 0}});
    // The noise covers just the first 0.006 s of the 0.04 s tone, so it sharpens the onset and
    // leaves the pitch clear.
    b.Add(platform::SynthNoise{
        .duration = 0.006, .amplitude = 0.6, .attack = 0.0005, .decay = 600, .cutoff = {5000, 5000, 5000}});
}

void Pop(platform::ClipBuilder& b) {
    // A bubble: a quick rising sine that dies fast.
    b.Add(platform::SynthTone{.duration = 0.12,
                              .frequency = 420,
                              .endFrequency = 1300,
                              .attack = 0.002,
                              .decay = 38,
                              .harmonics = {1, 0.15, 0, 0}});
}

void Coin(platform::ClipBuilder& b) {
    // Two bright chime notes a fourth apart, the second ringing on.
    b.Add(platform::SynthTone{.duration = 0.12,
                              .frequency = kB5,
                              .amplitude = 0.8,
                              .attack = 0.001,
                              .decay = 22,
                              .harmonics = {1, 0.35, 0.12, 0.05}});
    // Starts while the first note still has 0.04 s to run, so the two overlap instead of leaving a
    // gap. It ends at 0.08 + 0.47 = 0.55 s, the length given in the table.
    b.Add(platform::SynthTone{.start = 0.08,
                              .duration = 0.47,
                              .frequency = kE6,
                              .attack = 0.001,
                              .decay = 7.5,
                              .harmonics = {1, 0.3, 0.1, 0.04}});
}

// Built from noise alone, so all of its samples depend on the recipe's seed.
void Whoosh(platform::ClipBuilder& b) {
    // Band-passed noise sweeping up and back down, swelling in and out.
    b.Add(
        platform::SynthNoise{.duration = 0.45, .cutoff = {300, 1800, 500}, .resonance = 0.6, .swell = true});
}

void Hit(platform::ClipBuilder& b) {
    // A falling thump under a short burst of dull noise.
    b.Add(platform::SynthTone{.duration = 0.18,
                              .frequency = 190,
                              .endFrequency = 55,
                              .attack = 0.001,
                              .decay = 16,
                              .harmonics = {1, 0.25, 0, 0}});
    // Lasts a third of the thump, so it colours the impact and leaves the falling tone to finish
    // alone. Amplitudes weigh the parts of one recipe against each other; the finished clip is
    // held to kPeak, which is why 1.6 is allowed here.
    b.Add(platform::SynthNoise{.duration = 0.06,
                               .amplitude = 1.6,
                               .attack = 0.0005,
                               .decay = 45,
                               .cutoff = {1800, 900, 500},
                               .resonance = 1.0});
}

void Stair(platform::ClipBuilder& b) {
    // A soft wooden "tok": a pitched body (so the rising pitch of a staircase is heard) over a thump.
    b.Add(platform::SynthTone{.duration = 0.14,
                              .frequency = 540,
                              .endFrequency = 500,
                              .amplitude = 0.7,
                              .attack = 0.001,
                              .decay = 32,
                              .harmonics = {1, 0.2, 0.05, 0}});
    // Lower and shorter than the body, so it adds weight without hiding the pitch.
    b.Add(platform::SynthTone{.duration = 0.1,
                              .frequency = 150,
                              .endFrequency = 90,
                              .amplitude = 0.6,
                              .attack = 0.002,
                              .decay = 30});
    b.Add(platform::SynthNoise{
        .duration = 0.004, .amplitude = 0.5, .attack = 0.0005, .decay = 900, .cutoff = {3000, 3000, 3000}});
}

void Upgrade(platform::ClipBuilder& b) {
    // A quick rising major arpeggio.
    const double notes[] = {kC5, kE5, kG5, kC6};
    // Notes start 0.07 s apart but last 0.2 s, so up to three sound together: at 0.15 s the first,
    // second and third are all running. The last note is louder and decays more slowly, ending at
    // 0.21 + 0.35 = 0.56 s, the table's length.
    for (int i = 0; i < 4; ++i)
        b.Add(platform::SynthTone{.start = 0.07 * i,
                                  .duration = i == 3 ? 0.35 : 0.2,
                                  .frequency = notes[i],
                                  .amplitude = i == 3 ? 1.0 : 0.8,
                                  .attack = 0.002,
                                  .decay = i == 3 ? 7.0 : 12.0,
                                  .harmonics = {1, 0.25, 0.12, 0}});
}

void Win(platform::ClipBuilder& b) {
    // Up the chord, then the octave held with a little vibrato over the chord.
    const double notes[] = {kC5, kE5, kG5};
    // Each note runs 0.06 s into the next; the third ends at 0.36 s, which carries it over the
    // entry of the held chord at 0.3 s.
    for (int i = 0; i < 3; ++i)
        b.Add(platform::SynthTone{.start = 0.1 * i,
                                  .duration = 0.16,
                                  .frequency = notes[i],
                                  .amplitude = 0.8,
                                  .attack = 0.002,
                                  .decay = 9,
                                  .harmonics = {1, 0.3, 0.15, 0.05}});
    // The longest part: 0.3 + 0.75 = 1.05 s sets the clip's length in the table.
    b.Add(platform::SynthTone{.start = 0.3,
                              .duration = 0.75,
                              .frequency = kC6,
                              .attack = 0.004,
                              .decay = 3.2,
                              .harmonics = {1, 0.3, 0.12, 0.04},
                              .vibratoDepth = 0.006,
                              .vibratoRate = 6});
    // The two chord notes stay well under the octave in amplitude and stop at 1.0 s, so the top
    // note is the last one heard.
    b.Add(platform::SynthTone{
        .start = 0.3, .duration = 0.7, .frequency = kE5, .amplitude = 0.35, .attack = 0.006, .decay = 3.5});
    b.Add(platform::SynthTone{
        .start = 0.3, .duration = 0.7, .frequency = kG5, .amplitude = 0.3, .attack = 0.006, .decay = 3.5});
}

void Lose(platform::ClipBuilder& b) {
    // Three falling steps and a last one that sags, on a soft triangle-like wave.
    const std::array<double, 4> triangle{1, 0, 1.0 / 9.0, 0};
    const double notes[] = {kG4, kFs4, kF4};
    // Steps are 0.18 s apart and 0.17 s long, leaving 0.01 s of silence between them, so they are
    // heard as separate notes. The third harmonic's weight of 1/9 follows the triangle wave's 1/n²
    // series.
    for (int i = 0; i < 3; ++i)
        b.Add(platform::SynthTone{.start = 0.18 * i,
                                  .duration = 0.17,
                                  .frequency = notes[i],
                                  .attack = 0.005,
                                  .decay = 9,
                                  .harmonics = triangle});
    // Takes the next slot of the same spacing, 3 * 0.18 = 0.54 s, and slides from 329.63 Hz down
    // to about 309.85 Hz. It ends at 0.95 s, matching the table.
    b.Add(platform::SynthTone{.start = 0.54,
                              .duration = 0.41,
                              .frequency = kE4,
                              .endFrequency = kE4 * 0.94,
                              .attack = 0.005,
                              .decay = 5,
                              .harmonics = triangle,
                              .vibratoDepth = 0.012,
                              .vibratoRate = 5.5});
}

void Button(platform::ClipBuilder& b) {
    b.Add(platform::SynthTone{.duration = 0.06, .frequency = 1500, .attack = 0.0008, .decay = 70});
    // An octave below the first tone and 0.01 s shorter, it adds body without lengthening the
    // click.
    b.Add(platform::SynthTone{
        .duration = 0.05, .frequency = 750, .amplitude = 0.5, .attack = 0.0008, .decay = 60});
}

// Each sound: its name, its length in seconds, the seed of its noise and what it is made of.
struct Recipe {
    // The key that lookups compare; a string literal, so the pointer stays valid for the whole
    // run.
    const char* name;
    double seconds;
    // Fixed per sound, so the noise is repeatable; it matters only to recipes that add noise.
    uint32_t seed;
    // A plain function pointer, so a recipe can't carry state of its own and everything it makes
    // goes into the builder.
    void (*build)(platform::ClipBuilder&);
};

const std::vector<Recipe>& Recipes() {
    // Built on first use and kept for the rest of the run. The order of the rows is also the order
    // of Names() and clips().
    static const std::vector<Recipe> recipes = {
        {"Tick", 0.04, 11, Tick},       {"Pop", 0.12, 12, Pop}, {"Coin", 0.55, 13, Coin},
        {"Whoosh", 0.45, 14, Whoosh},   {"Hit", 0.18, 15, Hit}, {"Stair", 0.14, 16, Stair},
        {"Upgrade", 0.56, 17, Upgrade}, {"Win", 1.05, 18, Win}, {"Lose", 0.95, 19, Lose},
        {"Button", 0.06, 20, Button},
    };
    return recipes;
}

}  // namespace

// A zero or negative rate falls back to 44100, so the clips and the builder get a positive rate.
SoundLibrary::SoundLibrary(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {
    for (const Recipe& recipe : Recipes()) {
        const int rate = sampleRate_;
        // The sample count and the builder below must use the same rate and length, or the clip
        // would announce a different size from what it produces. The lambda copies the recipe and
        // the rate and doesn't capture the library, so a clip can outlive the SoundLibrary that
        // made it.
        clips_.push_back(std::make_shared<platform::AudioClip>(
            recipe.name, platform::ClipBuilder::SampleCount(rate, recipe.seconds), rate, [recipe, rate] {
                platform::ClipBuilder b(rate, recipe.seconds, recipe.seed);
                recipe.build(b);
                // Peak levelling comes last because it needs the sum of all the parts.
                return b.FinishSamples(SoundLibrary::kPeak);
            }));
    }
}

const std::vector<std::string>& SoundLibrary::Names() {
    // Filled once from the recipe table, so the list can't drift from the clips a library holds.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& recipe : Recipes())
            out.push_back(recipe.name);
        return out;
    }();
    return names;
}

// Unlike Get, logs nothing for an unknown name, so it suits a lookup that may fail.
bool SoundLibrary::Has(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(),
                       [&](const platform::AudioClipPtr& c) { return c->name() == name; });
}

// A linear, case-sensitive search: "coin" doesn't find "Coin". The returned pointer shares the
// library's clip.
platform::AudioClipPtr SoundLibrary::Get(std::string_view name) const {
    for (const platform::AudioClipPtr& clip : clips_)
        if (clip->name() == name) return clip;
    platform::Log::Warning("Synth library has no clip named '{}'", name);
    return nullptr;
}

// Passes on the same clip objects that Get returns, not freshly built ones.
void SoundLibrary::AddTo(platform::AudioSystem& system) const {
    for (const platform::AudioClipPtr& clip : clips_)
        system.AddClip(clip);
}

}  // namespace content
