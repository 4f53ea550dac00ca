#pragma once
// A sound: mono float samples at a sample rate. Clips are immutable once made and shared by
// every voice playing them (the mixer keeps a clip alive while it sounds).
//
// A clip may be made from a recipe instead of samples: its length is known at once, and the
// samples are made the first time anyone asks for them (from any thread, once). A run that plays
// into a silent device never makes them.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
  public:
    // Makes `sampleCount` samples; called at most once.
    using Recipe = std::function<std::vector<float>()>;

    // A sample rate that is not positive is a mistake in the caller; it is logged and 44100 is used.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);
    // Samples made on first use; a recipe that makes another count is padded or cut to it.
    AudioClip(std::string name, int sampleCount, int sampleRate, Recipe recipe);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const;
    int sampleRate() const { return sampleRate_; }
    int sampleCount() const { return sampleCount_; }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_); }
    // Whether the samples exist yet.
    bool made() const { return made_.load(std::memory_order_acquire); }

  private:
    void CheckRate();

    std::string name_;
    int sampleCount_;
    int sampleRate_;
    mutable Recipe recipe_;
    mutable std::once_flag once_;
    mutable std::vector<float> samples_;
    mutable std::atomic<bool> made_{false};
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
