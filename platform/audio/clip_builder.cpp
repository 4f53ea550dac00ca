/*
 * Sums tones and filtered noise into one buffer of doubles, then fades its ends and scales it to
 * floats. Layers may overlap, and because of the final scaling their amplitudes matter only
 * relative to each other. Noise layers draw from one running generator, so their order affects the
 * result. The fades change the buffer itself, so a builder should be finished once.
 */
#include "platform/audio/clip_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Rise, then decay, then a short fade so the end never clicks.
double Envelope(double t, double duration, double attack, double decay) {
    if (t < 0.0 || t >= duration) return 0.0;
    // Without an attack the sound starts at full level. The decay counts from the end of the
    // attack, and a decay of 0 holds the level.
    double e = attack > 0.0 && t < attack ? t / attack : std::exp(-decay * (t - attack));
    const double release = std::min(0.01, duration * 0.2);
    if (t > duration - release) e *= (duration - t) / release;
    return e;
}

// Moves by equal ratios, as pitch is heard: 300 to 1800 passes about 735 halfway. Neither end may
// be 0.
double Glide(double from, double to, double u) {
    return from * std::pow(to / from, u);
}

}  // namespace

ClipBuilder::ClipBuilder(int sampleRate, double seconds, uint32_t seed)
    : rate_(sampleRate), samples_(static_cast<size_t>(SampleCount(sampleRate, seconds)), 0.0), noise_(seed) {}

// Rounds up, so half a second at a rate of 22051 gives 11026 samples.
int ClipBuilder::SampleCount(int sampleRate, double seconds) {
    return static_cast<int>(std::ceil(seconds * sampleRate));
}

void ClipBuilder::Add(const SynthTone& tone) {
    const size_t first = Index(tone.start);
    // Cuts a layer at the end of the buffer: with 100 samples, a start at 90 and a length of 30,
    // 10 are written. The inner min keeps the unsigned subtraction from wrapping when the start
    // lies past the end.
    const size_t count = std::min(Index(tone.duration), samples_.size() - std::min(first, samples_.size()));
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        double f = tone.frequency;
        if (tone.endFrequency > 0.0) f *= std::pow(tone.endFrequency / tone.frequency, t / tone.duration);
        if (tone.vibratoDepth > 0.0) f *= 1.0 + tone.vibratoDepth * std::sin(kTau * tone.vibratoRate * t);
        // Phase is summed in cycles, sample by sample, so a changing frequency bends the wave
        // without jumps.
        phase += f / rate_;
        double wave = 0.0;
        for (size_t h = 0; h < tone.harmonics.size(); ++h)
            wave += tone.harmonics[h] * std::sin(kTau * phase * static_cast<double>(h + 1));
        samples_[first + i] += tone.amplitude * wave * Envelope(t, tone.duration, tone.attack, tone.decay);
    }
}

void ClipBuilder::Add(const SynthNoise& noise) {
    const size_t first = Index(noise.start);
    const size_t count = std::min(Index(noise.duration), samples_.size() - std::min(first, samples_.size()));
    // Two band-pass stages in a row: one alone lets too much hiss through its skirts.
    double low[2] = {0.0, 0.0}, band[2] = {0.0, 0.0};
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double u = t / noise.duration;
        const double cutoff = u < 0.5 ? Glide(noise.cutoff[0], noise.cutoff[1], u * 2.0)
                                      : Glide(noise.cutoff[1], noise.cutoff[2], u * 2.0 - 1.0);
        // Chamberlin state-variable filter; stable while the cutoff stays well below rate / 6.
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoff, rate_ / 6.5) / rate_);
        double signal = White();
        for (int stage = 0; stage < 2; ++stage) {
            const double high = signal - low[stage] - noise.resonance * band[stage];
            band[stage] += f * high;
            low[stage] += f * band[stage];
            signal = band[stage];
        }
        const double envelope = noise.swell ? std::pow(std::sin(std::numbers::pi * u), 2.0)
                                            : Envelope(t, noise.duration, noise.attack, noise.decay);
        samples_[first + i] += noise.amplitude * signal * envelope;
    }
}

AudioClipPtr ClipBuilder::Finish(std::string name, float peak) {
    return std::make_shared<AudioClip>(std::move(name), FinishSamples(peak), rate_);
}

std::vector<float> ClipBuilder::FinishSamples(float peak) {
    const size_t n = samples_.size();
    // 3 ms at each end, but at most a quarter of the clip, so the two fades never meet.
    const size_t fade = std::min<size_t>(n / 4, static_cast<size_t>(rate_ * 0.003));
    for (size_t i = 0; i < fade; ++i) {
        samples_[i] *= static_cast<double>(i) / fade;
        samples_[n - 1 - i] *= static_cast<double>(i) / fade;
    }
    double loudest = 0.0;
    for (double s : samples_)
        loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays silent instead of dividing by zero.
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<float>(samples_[i] * scale);
    return out;
}

size_t ClipBuilder::Index(double seconds) const {
    return static_cast<size_t>(std::max(0.0, seconds) * rate_);
}

// xorshift32: the same noise on every machine.
double ClipBuilder::White() {
    // The seed must not be 0: the state would stay 0 and each value would be -1.
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<double>(noise_) / 2147483648.0 - 1.0;
}

}  // namespace platform
