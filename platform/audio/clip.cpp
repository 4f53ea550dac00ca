/*
 * Holds a sound as ready samples or as a recipe that the first call of samples() runs, while its
 * length and rate are fixed at construction.
 */
#include "platform/audio/clip.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

// Members are initialised in declaration order, so sampleCount_ must stay declared before
// samples_: the size is read before the vector is moved from.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      sampleCount_(static_cast<int>(samples.size())),
      sampleRate_(sampleRate),
      samples_(std::move(samples)),
      made_(true) {
    CheckRate();
}

AudioClip::AudioClip(std::string name, int sampleCount, int sampleRate, Recipe recipe)
    : name_(std::move(name)),
      sampleCount_(std::max(sampleCount, 0)),
      sampleRate_(sampleRate),
      recipe_(std::move(recipe)) {
    CheckRate();
}

void AudioClip::CheckRate() {
    if (sampleRate_ <= 0) {
        Log::Warning("Audio clip '{}': sample rate {} is not positive; using 44100", name_, sampleRate_);
        sampleRate_ = 44100;
    }
}

// Concurrent first callers wait here until one has finished. If the recipe throws, the flag stays
// unset and the next call tries again.
const std::vector<float>& AudioClip::samples() const {
    std::call_once(once_, [this] {
        if (recipe_) samples_ = recipe_();
        recipe_ = nullptr;
        samples_.resize(static_cast<size_t>(sampleCount_), 0.0f);
        // Pairs with the acquire load in made(): a thread that sees true also sees the finished
        // samples.
        made_.store(true, std::memory_order_release);
    });
    return samples_;
}

}  // namespace platform
