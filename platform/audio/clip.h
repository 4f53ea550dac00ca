#pragma once
// A sound: mono float samples at a sample rate. Clips are immutable once made and shared by
// every voice playing them (the mixer keeps a clip alive while it sounds).
#include <memory>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
  public:
    // A sample rate that is not positive is a mistake in the caller; it is logged and 44100 is used.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    int sampleCount() const { return static_cast<int>(samples_.size()); }
    // Seconds at pitch 1.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }

  private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace platform
