/*
 * Synthesises a fixed set of short sound effects and keeps them as clips to be fetched by name.
 * Each recipe function opens a ClipBuilder with its own length and seed, adds tone and noise
 * layers, and finishes at a peak shared by all. The library's constructor runs every recipe up
 * front, so later lookups only compare names. The Recipes() table is the single list behind both
 * the constructor and Names(). Layer times are in seconds, so a clip lasts the same time, to
 * within a sample, at another rate.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "platform/audio/system.h"
#include "platform/core/log.h"

namespace platform {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Note frequencies used by the jingles.
constexpr double kE4 = 329.63, kF4 = 349.23, kFs4 = 369.99, kG4 = 392.00;
constexpr double kC5 = 523.25, kE5 = 659.25, kG5 = 783.99, kB5 = 987.77;
// An octave doubles the frequency: C6 at 1046.50 is twice C5 at 523.25.
constexpr double kC6 = 1046.50, kE6 = 1318.51;

// One pitched layer of a clip. With endFrequency set, frequency must not be 0, because the glide
// divides by it.
struct Tone {
    double start = 0.0;     // seconds into the clip
    double duration = 0.1;  // seconds
    double frequency = 440.0;
    double endFrequency = 0.0;  // exponential glide to this (0: steady)
    double amplitude = 1.0;
    double attack = 0.003;                                // seconds of linear rise
    // A decay of 38 leaves exp(-3.8), about 2% of the level, 0.1 s after the attack.
    double decay = 0.0;                                   // exponential fall per second after the attack
    std::array<double, 4> harmonics{1.0, 0.0, 0.0, 0.0};  // partials 1..4
    double vibratoDepth = 0.0;                            // fraction of the frequency
    double vibratoRate = 0.0;                             // Hz
};

// One layer of filtered noise. The cutoff points must be above 0, because the glide between them
// works by ratios.
struct Noise {
    double start = 0.0;
    double duration = 0.1;
    double amplitude = 1.0;
    double attack = 0.002;
    double decay = 0.0;
    // Band-pass centre, gliding exponentially through these three points (start, middle, end).
    std::array<double, 3> cutoff{1000.0, 1000.0, 1000.0};
    double resonance = 0.7;  // damping of the filter: lower rings more
    bool swell = false;      // rise and fall over the whole duration instead of attack/decay
};

// Rise, then decay, then a short fade so the end never clicks.
double Envelope(double t, double duration, double attack, double decay) {
    if (t < 0.0 || t >= duration) return 0.0;
    // With an attack of 0 the sound starts at full level. The fall counts from the end of the
    // rise, so both pieces meet at 1, and a decay of 0 holds that level.
    double e = attack > 0.0 && t < attack ? t / attack : std::exp(-decay * (t - attack));
    // 10 ms, or a fifth of the sound when that is shorter: a 0.04 s tone fades over its last 8 ms.
    const double release = std::min(0.01, duration * 0.2);
    if (t > duration - release) e *= (duration - t) / release;
    return e;
}

// Sums layers into one buffer and turns it into a clip. Use one builder per clip: Finish fades the
// buffer in place, so a second call would fade it again.
class ClipBuilder {
  public:
    ClipBuilder(int sampleRate, double seconds, uint32_t seed)
        : rate_(sampleRate),
          samples_(static_cast<size_t>(std::ceil(seconds * sampleRate)), 0.0),
          noise_(seed) {}

    void Add(const Tone& tone) {
        const size_t first = Index(tone.start);
        // Layers running past the end are cut: with 100 samples, a start at 90 and a length of 30,
        // only 10 are written. A start past the end gives 0, since the inner min stops the
        // unsigned subtraction from wrapping.
        const size_t count =
            std::min(Index(tone.duration), samples_.size() - std::min(first, samples_.size()));
        double phase = 0.0;
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate_;
            double f = tone.frequency;
            // The glide goes by equal ratios in equal times, so 420 to 1300 passes about 739
            // halfway, not 860.
            if (tone.endFrequency > 0.0) f *= std::pow(tone.endFrequency / tone.frequency, t / tone.duration);
            // Depth is a fraction of the current pitch: 0.006 at 1046.5 Hz sways by about 6.3 Hz
            // either way.
            if (tone.vibratoDepth > 0.0) f *= 1.0 + tone.vibratoDepth * std::sin(kTau * tone.vibratoRate * t);
            // Adding up cycles keeps the wave continuous while f changes; taking f * t instead
            // would give a wrong pitch during a glide.
            phase += f / rate_;
            double wave = 0.0;
            // Partials are whole multiples of the same phase, so they follow the glide and vibrato
            // with the fundamental.
            for (size_t h = 0; h < tone.harmonics.size(); ++h)
                wave += tone.harmonics[h] * std::sin(kTau * phase * static_cast<double>(h + 1));
            samples_[first + i] +=
                tone.amplitude * wave * Envelope(t, tone.duration, tone.attack, tone.decay);
        }
    }

    void Add(const Noise& noise) {
        const size_t first = Index(noise.start);
        const size_t count =
            std::min(Index(noise.duration), samples_.size() - std::min(first, samples_.size()));
        // Two band-pass stages in a row: one alone lets too much hiss through its skirts.
        double low[2] = {0.0, 0.0}, band[2] = {0.0, 0.0};
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate_;
            const double u = t / noise.duration;
            // Two glides joined at the middle point. For 300, 1800, 500 the centre is about 735 a
            // quarter of the way in, 1800 at half, and 500 is reached at the end.
            const double cutoff = u < 0.5 ? Glide(noise.cutoff[0], noise.cutoff[1], u * 2.0)
                                          : Glide(noise.cutoff[1], noise.cutoff[2], u * 2.0 - 1.0);
            // Chamberlin state-variable filter; stable while the cutoff stays well below rate / 6.
            const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, rate_ / 6.5) / rate_);
            // One draw per sample, so the length of a noise layer also shifts the random values
            // that later noise layers get.
            double signal = White();
            for (int stage = 0; stage < 2; ++stage) {
                const double high = signal - low[stage] - noise.resonance * band[stage];
                // Order matters: the band value is updated first and the low value then uses the
                // new one.
                band[stage] += f * high;
                low[stage] += f * band[stage];
                // The first stage's band output is the second stage's input, and the second's is
                // what gets mixed.
                signal = band[stage];
            }
            // The swell is 0 at the start, 1 halfway and back near 0 at the end; attack and decay
            // are then ignored.
            const double envelope = noise.swell ? std::pow(std::sin(std::numbers::pi * u), 2.0)
                                                : Envelope(t, noise.duration, noise.attack, noise.decay);
            samples_[first + i] += noise.amplitude * signal * envelope;
        }
    }

    // Pins both ends to silence, then scales to the library's peak.
    AudioClipPtr Finish(std::string name) {
        const size_t n = samples_.size();
        // 3 ms, which is 132 samples at 44100, but at most a quarter of the clip, so the fades at
        // the two ends can't overlap.
        const size_t fade = std::min<size_t>(n / 4, static_cast<size_t>(rate_ * 0.003));
        for (size_t i = 0; i < fade; ++i) {
            samples_[i] *= static_cast<double>(i) / fade;
            samples_[n - 1 - i] *= static_cast<double>(i) / fade;
        }
        double peak = 0.0;
        for (double s : samples_)
            peak = std::max(peak, std::fabs(s));
        // Since the loudest sample sets the scale, layer amplitudes count only relative to each
        // other. An all-zero buffer gets 0 rather than a division by zero.
        const double scale = peak > 0.0 ? SynthLibrary::kPeak / peak : 0.0;
        std::vector<float> out(n);
        for (size_t i = 0; i < n; ++i)
            out[i] = static_cast<float>(samples_[i] * scale);
        return std::make_shared<AudioClip>(std::move(name), std::move(out), rate_);
    }

  private:
    // Rounds down, and a negative time counts as 0.
    size_t Index(double seconds) const { return static_cast<size_t>(std::max(0.0, seconds) * rate_); }
    static double Glide(double from, double to, double u) { return from * std::pow(to / from, u); }
    // xorshift32: the same noise on every machine.
    double White() {
        // The state must start from a seed other than 0; from 0 it would never move and the noise
        // would be a constant -1.
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        // Dividing by 2 to the power 31 and subtracting 1 maps the 32-bit state to the range from
        // -1 up to just below 1.
        return static_cast<double>(noise_) / 2147483648.0 - 1.0;
    }

    int rate_;
    // Kept as doubles and unscaled, so overlapping layers may exceed 1 until Finish.
    std::vector<double> samples_;
    uint32_t noise_;
};

using Recipe = std::function<AudioClipPtr(int rate)>;

// The noise covers only the first 6 ms and gives the tone its strike. The seed matters only in
// recipes that add noise.
AudioClipPtr Tick(int rate) {
    ClipBuilder b(rate, 0.04, 11);
    b.Add(Tone{
        .duration = 0.04, .frequency = 2400, .attack = 0.0005, .decay = 120, .harmonics = {1, 0.3, 0, 0}});
    b.Add(Noise{
        .duration = 0.006, .amplitude = 0.6, .attack = 0.0005, .decay = 600, .cutoff = {5000, 5000, 5000}});
    return b.Finish("Tick");
}

AudioClipPtr Pop(int rate) {
    // A bubble: a quick rising sine that dies fast.
    ClipBuilder b(rate, 0.12, 12);
    b.Add(Tone{.duration = 0.12,
               .frequency = 420,
               .endFrequency = 1300,
               .attack = 0.002,
               .decay = 38,
               .harmonics = {1, 0.15, 0, 0}});
    return b.Finish("Pop");
}

AudioClipPtr Coin(int rate) {
    // Two bright chime notes a fourth apart, the second ringing on.
    ClipBuilder b(rate, 0.55, 13);
    b.Add(Tone{.duration = 0.12,
               .frequency = kB5,
               .amplitude = 0.8,
               .attack = 0.001,
               .decay = 22,
               .harmonics = {1, 0.35, 0.12, 0.05}});
    // Starts while the first note still has 40 ms to go, and ends exactly with the clip at 0.55 s.
    b.Add(Tone{.start = 0.08,
               .duration = 0.47,
               .frequency = kE6,
               .attack = 0.001,
               .decay = 7.5,
               .harmonics = {1, 0.3, 0.1, 0.04}});
    return b.Finish("Coin");
}

AudioClipPtr Whoosh(int rate) {
    // Band-passed noise sweeping up and back down, swelling in and out.
    ClipBuilder b(rate, 0.45, 14);
    b.Add(Noise{.duration = 0.45, .cutoff = {300, 1800, 500}, .resonance = 0.6, .swell = true});
    return b.Finish("Whoosh");
}

AudioClipPtr Hit(int rate) {
    // A falling thump under a short burst of dull noise.
    ClipBuilder b(rate, 0.18, 15);
    b.Add(Tone{.duration = 0.18,
               .frequency = 190,
               .endFrequency = 55,
               .attack = 0.001,
               .decay = 16,
               .harmonics = {1, 0.25, 0, 0}});
    // The amplitude of 1.6 is taken before the filter, which removes much of the noise.
    b.Add(Noise{.duration = 0.06,
                .amplitude = 1.6,
                .attack = 0.0005,
                .decay = 45,
                .cutoff = {1800, 900, 500},
                .resonance = 1.0});
    return b.Finish("Hit");
}

AudioClipPtr Stair(int rate) {
    // A soft wooden "tok": a pitched body (so the rising pitch of a staircase is heard) over a thump.
    ClipBuilder b(rate, 0.14, 16);
    b.Add(Tone{.duration = 0.14,
               .frequency = 540,
               .endFrequency = 500,
               .amplitude = 0.7,
               .attack = 0.001,
               .decay = 32,
               .harmonics = {1, 0.2, 0.05, 0}});
    b.Add(Tone{.duration = 0.1,
               .frequency = 150,
               .endFrequency = 90,
               .amplitude = 0.6,
               .attack = 0.002,
               .decay = 30});
    b.Add(Noise{
        .duration = 0.004, .amplitude = 0.5, .attack = 0.0005, .decay = 900, .cutoff = {3000, 3000, 3000}});
    return b.Finish("Stair");
}

AudioClipPtr Upgrade(int rate) {
    // A quick rising major arpeggio.
    ClipBuilder b(rate, 0.56, 17);
    const double notes[] = {kC5, kE5, kG5, kC6};
    // The notes start 0.07 s apart but last 0.2 s, so they overlap. The last starts at 0.21 s and
    // rings 0.35 s, which fills the clip's 0.56 s; a change to either time needs the clip length
    // to match.
    for (int i = 0; i < 4; ++i)
        b.Add(Tone{.start = 0.07 * i,
                   .duration = i == 3 ? 0.35 : 0.2,
                   .frequency = notes[i],
                   .amplitude = i == 3 ? 1.0 : 0.8,
                   .attack = 0.002,
                   .decay = i == 3 ? 7.0 : 12.0,
                   .harmonics = {1, 0.25, 0.12, 0}});
    return b.Finish("Upgrade");
}

AudioClipPtr Win(int rate) {
    // Up the chord, then the octave held with a little vibrato over the chord.
    ClipBuilder b(rate, 1.05, 18);
    const double notes[] = {kC5, kE5, kG5};
    for (int i = 0; i < 3; ++i)
        b.Add(Tone{.start = 0.1 * i,
                   .duration = 0.16,
                   .frequency = notes[i],
                   .amplitude = 0.8,
                   .attack = 0.002,
                   .decay = 9,
                   .harmonics = {1, 0.3, 0.15, 0.05}});
    // Enters when the three steps have had 0.1 s each and lasts to the end of the clip at 1.05 s.
    b.Add(Tone{.start = 0.3,
               .duration = 0.75,
               .frequency = kC6,
               .attack = 0.004,
               .decay = 3.2,
               .harmonics = {1, 0.3, 0.12, 0.04},
               .vibratoDepth = 0.006,
               .vibratoRate = 6});
    b.Add(Tone{
        .start = 0.3, .duration = 0.7, .frequency = kE5, .amplitude = 0.35, .attack = 0.006, .decay = 3.5});
    b.Add(Tone{
        .start = 0.3, .duration = 0.7, .frequency = kG5, .amplitude = 0.3, .attack = 0.006, .decay = 3.5});
    return b.Finish("Win");
}

AudioClipPtr Lose(int rate) {
    // Three falling steps and a last one that sags, on a soft triangle-like wave.
    ClipBuilder b(rate, 0.95, 19);
    // Only odd partials, weakening with the square of their number: 1 for the first, 1/9 for the
    // third.
    const std::array<double, 4> triangle{1, 0, 1.0 / 9.0, 0};
    const double notes[] = {kG4, kFs4, kF4};
    // Steps start 0.18 s apart and last 0.17 s, so a gap of 10 ms separates them.
    for (int i = 0; i < 3; ++i)
        b.Add(Tone{.start = 0.18 * i,
                   .duration = 0.17,
                   .frequency = notes[i],
                   .attack = 0.005,
                   .decay = 9,
                   .harmonics = triangle});
    // Follows in the same rhythm at 3 * 0.18 s and slides down by 6%, about a semitone.
    b.Add(Tone{.start = 0.54,
               .duration = 0.41,
               .frequency = kE4,
               .endFrequency = kE4 * 0.94,
               .attack = 0.005,
               .decay = 5,
               .harmonics = triangle,
               .vibratoDepth = 0.012,
               .vibratoRate = 5.5});
    return b.Finish("Lose");
}

AudioClipPtr Button(int rate) {
    ClipBuilder b(rate, 0.06, 20);
    b.Add(Tone{.duration = 0.06, .frequency = 1500, .attack = 0.0008, .decay = 70});
    // An octave below the first tone, at half its strength, to give the click some body.
    b.Add(Tone{.duration = 0.05, .frequency = 750, .amplitude = 0.5, .attack = 0.0008, .decay = 60});
    return b.Finish("Button");
}

// Built on the first call and then shared. Each name here must equal the one its function passes
// to Finish: Names() reports this one, while Has() and Get() compare the clip's own. The table's
// order is also the order of Names() and of the clips.
const std::vector<std::pair<std::string, Recipe>>& Recipes() {
    static const std::vector<std::pair<std::string, Recipe>> recipes = {
        {"Tick", Tick},   {"Pop", Pop},         {"Coin", Coin}, {"Whoosh", Whoosh}, {"Hit", Hit},
        {"Stair", Stair}, {"Upgrade", Upgrade}, {"Win", Win},   {"Lose", Lose},     {"Button", Button},
    };
    return recipes;
}

}  // namespace

// Makes all the clips at once, so the cost falls here and not on first use. A rate that isn't
// positive is replaced before any recipe divides by it.
SynthLibrary::SynthLibrary(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 44100) {
    for (const auto& [name, recipe] : Recipes())
        clips_.push_back(recipe(sampleRate_));
}

const std::vector<std::string>& SynthLibrary::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [name, recipe] : Recipes())
            out.push_back(name);
        return out;
    }();
    return names;
}

bool SynthLibrary::Has(std::string_view name) const {
    return std::any_of(clips_.begin(), clips_.end(),
                       [&](const AudioClipPtr& c) { return c->name() == name; });
}

// An unknown name logs a warning and gives null; Has() asks the same question without logging.
AudioClipPtr SynthLibrary::Get(std::string_view name) const {
    for (const AudioClipPtr& clip : clips_)
        if (clip->name() == name) return clip;
    Log::Warning("Synth library has no clip named '{}'", name);
    return nullptr;
}

// Hands over shared pointers, so the mixer and this library refer to the same clips.
void SynthLibrary::AddTo(AudioSystem& system) const {
    for (const AudioClipPtr& clip : clips_)
        system.AddClip(clip);
}

}  // namespace platform
