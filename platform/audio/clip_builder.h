#pragma once
// Builds short clips out of tones and filtered noise: the synthesiser behind a game's sound
// effects. Everything is computed from the parameters and the seed, so the same sample rate
// always gives the same samples.
//
//   ClipBuilder b(rate, 0.12, /*seed*/ 12);
//   b.Add(SynthTone{.duration = 0.12, .frequency = 420, .endFrequency = 1300, .decay = 38});
//   AudioClipPtr pop = b.Finish("Pop", 0.6f);
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/clip.h"

namespace platform {

// A sine with up to four partials, an attack/decay envelope, an optional glide and vibrato.
struct SynthTone {
    double start = 0.0;     // seconds into the clip
    double duration = 0.1;  // seconds
    double frequency = 440.0;
    double endFrequency = 0.0;  // exponential glide to this (0: steady)
    double amplitude = 1.0;
    double attack = 0.003;                                // seconds of linear rise
    double decay = 0.0;                                   // exponential fall per second after the attack
    std::array<double, 4> harmonics{1.0, 0.0, 0.0, 0.0};  // partials 1..4
    double vibratoDepth = 0.0;                            // fraction of the frequency
    double vibratoRate = 0.0;                             // Hz
};

struct SynthNoise {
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

// Accumulates tones and noise into a buffer of `seconds`, then finishes it as a clip.
class ClipBuilder {
  public:
    ClipBuilder(int sampleRate, double seconds, uint32_t seed);
    // The length in samples of a clip of `seconds` at this rate, as the builder makes it.
    static int SampleCount(int sampleRate, double seconds);

    void Add(const SynthTone& tone);
    void Add(const SynthNoise& noise);

    // Pins both ends to silence (no click), then scales the loudest sample to `peak`.
    AudioClipPtr Finish(std::string name, float peak);
    // The same, as bare samples (for a clip made on first use).
    std::vector<float> FinishSamples(float peak);

  private:
    size_t Index(double seconds) const;
    double White();

    int rate_;
    std::vector<double> samples_;
    uint32_t noise_;
};

}  // namespace platform
