/*
 * Mixes playing clips into one mono signal and copies it to every output channel. Play appends a
 * voice to a shared list, and Mix or Skip moves each voice's fractional position forward at its
 * own rate, dropping one-shots that reach their end. The mutex guards the voice list, output rate,
 * master volume and frame counter. It is not recursive, so code already holding it must not call
 * the public methods that take it.
 */
#include "platform/audio/system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

namespace {

// NaN fails every comparison, so it ends up at the lower bound.
float ClampOrLow(float value, float low, float high) {
    return value > low ? std::min(value, high) : low;
}

float NonNegative(float value) {
    return ClampOrLow(value, 0.0f, 1e6f);
}

// Linear up to the knee, then bends smoothly (same slope at the knee) towards ±1, approaching it
// ever more slowly: a clip authored below the knee passes untouched, and however many loud voices
// pile up the output stays inside full scale and louder still sounds louder.
float SoftLimit(float x) {
    // With x = 1.0, over is 1, so the result is 0.8 + 0.2 * 1/2 = 0.9; at 1.2 it is about 0.933.
    constexpr float kKnee = 0.8f;
    const float magnitude = std::fabs(x);
    if (magnitude <= kKnee) return x;
    const float over = (magnitude - kKnee) / (1.0f - kKnee);
    return std::copysign(kKnee + (1.0f - kKnee) * over / (1.0f + over), x);
}

}  // namespace

// The rate is a divisor in RateOf, so it must stay positive here and in SetSampleRate.
AudioSystem::AudioSystem(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : 48000) {}

float AudioSystem::ClampPitch(float pitch) {
    return ClampOrLow(pitch, kMinPitch, kMaxPitch);
}

int AudioSystem::sampleRate() const {
    std::lock_guard lock(mutex_);
    return sampleRate_;
}

void AudioSystem::SetSampleRate(int sampleRate) {
    if (sampleRate <= 0) {
        Log::Warning("Audio: output sample rate {} is not positive; keeping {}", sampleRate, sampleRate_);
        return;
    }
    std::lock_guard lock(mutex_);
    sampleRate_ = sampleRate;
}

void AudioSystem::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = ClampOrLow(volume, 0.0f, 1.0f);
}

float AudioSystem::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

AudioVoiceId AudioSystem::Play(AudioClipPtr clip, const VoiceSettings& settings) {
    if (!clip || clip->sampleCount() == 0) return 0;
    VoiceSettings s = settings;
    s.volume = NonNegative(s.volume);
    s.sourceVolume = NonNegative(s.sourceVolume);

    // The record is made before clip is moved into the voice, since it still needs the name. It
    // stores the clamped product: pitch 2 with source pitch 2 is logged as 3, not 4.
    played_.push_back({clip->name(), s.volume * s.sourceVolume, ClampPitch(s.pitch * s.sourcePitch), s.time,
                       s.source, s.loop});
    // Each call adds one entry, so dropping one is enough to hold the limit.
    if (played_.size() > kRecordLimit) played_.pop_front();

    std::lock_guard lock(mutex_);
    // Voices are appended and removals keep their order, so the front is the one started first.
    if (static_cast<int>(voices_.size()) >= kMaxVoices) voices_.erase(voices_.begin());  // oldest first
    // Ids count up from 1, which leaves 0 free to mean that nothing was started.
    const AudioVoiceId id = nextId_++;
    voices_.push_back({id, std::move(clip), s, 0.0});
    return id;
}

void AudioSystem::Stop(AudioVoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

// Source 0 matches every voice started without a source.
void AudioSystem::StopSource(uint64_t source) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.settings.source == source; });
}

void AudioSystem::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

bool AudioSystem::IsPlaying(AudioVoiceId voice) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

bool AudioSystem::IsSourcePlaying(uint64_t source) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.settings.source == source; });
}

int AudioSystem::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioSystem::SetSourceParams(uint64_t source, float volume, float pitch) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.settings.source != source) continue;
        v.settings.sourceVolume = NonNegative(volume);
        // Stored as given; RateOf clamps the product with the voice's own pitch each time it is
        // used.
        v.settings.sourcePitch = pitch;
    }
}

// Clip samples to advance per output frame: a 24000 Hz clip on a 48000 Hz output at pitch 2 gives
// 0.5 * 2 = 1. The caller must hold the mutex, as sampleRate_ is read here.
double AudioSystem::RateOf(const Voice& voice) const {
    const float pitch = ClampPitch(voice.settings.pitch * voice.settings.sourcePitch);
    return static_cast<double>(voice.clip->sampleRate()) / sampleRate_ * pitch;
}

void AudioSystem::Mix(float* out, int frames, int channels) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::lock_guard lock(mutex_);
    // The buffer only grows, so it may be longer than this block; only the first `frames` entries
    // are cleared and used.
    if (static_cast<int>(scratch_.size()) < frames) scratch_.resize(frames);
    std::fill(scratch_.begin(), scratch_.begin() + frames, 0.0f);

    for (Voice& v : voices_) {
        const std::vector<float>& samples = v.clip->samples();
        const double count = static_cast<double>(samples.size());
        const double rate = RateOf(v);
        const float gain = v.settings.volume * v.settings.sourceVolume;
        for (int i = 0; i < frames; ++i) {
            // Checked before each read, so index stays inside the clip. A looping voice may end a
            // block past its end and is wrapped here on the next one.
            if (v.position >= count) {
                if (!v.settings.loop) break;
                v.position = std::fmod(v.position, count);
            }
            // Linear interpolation: position 2.25 gives three quarters of sample 2 plus a quarter
            // of sample 3.
            const size_t index = static_cast<size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(index));
            // Past the last sample the sound fades to silence (or wraps when looping).
            float next = 0.0f;
            if (index + 1 < samples.size())
                next = samples[index + 1];
            else if (v.settings.loop)
                next = samples[0];
            scratch_[i] += (samples[index] + (next - samples[index]) * frac) * gain;
            v.position += rate;
        }
    }
    // Finished one-shots go before the lock is released, so IsPlaying turns false as soon as their
    // last block is mixed.
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.settings.loop && v.position >= v.clip->sampleCount(); });

    const float master = masterVolume_;
    for (int i = 0; i < frames; ++i) {
        const float value = master > 0.0f ? SoftLimit(scratch_[i] * master) : 0.0f;
        for (int c = 0; c < channels; ++c)
            out[i * channels + c] = value;
    }
    mixedFrames_ += static_cast<uint64_t>(frames);
}

void AudioSystem::Skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    AdvanceLocked(frames);
    mixedFrames_ += static_cast<uint64_t>(frames);
}

void AudioSystem::AdvanceLocked(int frames) {
    for (Voice& v : voices_) {
        // One jump covers the whole block. A skip can span several loops, hence fmod: in a
        // 100-sample clip, position 90 plus 250 samples is 340, which wraps to 40.
        v.position += RateOf(v) * frames;
        const double count = static_cast<double>(v.clip->sampleCount());
        if (v.settings.loop && v.position >= count) v.position = std::fmod(v.position, count);
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.settings.loop && v.position >= v.clip->sampleCount(); });
}

uint64_t AudioSystem::mixedFrames() const {
    std::lock_guard lock(mutex_);
    return mixedFrames_;
}

void AudioSystem::AddClip(AudioClipPtr clip) {
    if (!clip) return;
    // A clip whose name is already present replaces the earlier entry; voices already playing keep
    // their own pointer.
    clips_[clip->name()] = std::move(clip);
}

AudioClipPtr AudioSystem::FindClip(std::string_view name) const {
    auto it = clips_.find(std::string(name));
    return it == clips_.end() ? nullptr : it->second;
}

}  // namespace platform
