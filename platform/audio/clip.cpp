#include "platform/audio/clip.h"

#include "platform/core/log.h"

namespace platform {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate) {
    if (sampleRate_ <= 0) {
        Log::Warning("Audio clip '{}': sample rate {} is not positive; using 44100", name_, sampleRate_);
        sampleRate_ = 44100;
    }
}

}  // namespace platform
