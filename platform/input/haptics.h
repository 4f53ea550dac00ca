#pragma once
// Haptic pulses. The game switches them on and off (the Vibration option) and scales
// them with an amplitude multiplier; backends only play what gets through.
#include <cstddef>
#include <deque>

namespace platform {

class Haptics {
  public:
    virtual ~Haptics() = default;

    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    // Scales every pulse; negative values count as 0. Values above 1 are kept, but
    // what reaches the device never exceeds full strength.
    void SetAmplitudeMultiplier(float multiplier);
    float GetAmplitudeMultiplier() const { return amplitudeMultiplier_; }

    // amplitude 0..1 (clamped). Nothing reaches the device while disabled, or when
    // the scaled amplitude or the duration is zero.
    void Pulse(float amplitude, float seconds);

  protected:
    virtual void Play(float amplitude, float seconds) = 0;

  private:
    bool enabled_ = true;
    float amplitudeMultiplier_ = 1.0f;
};

struct HapticPulse {
    float amplitude = 0.0f;
    float seconds = 0.0f;
};

// No device: keeps what would have been played, for tests and headless runs; the latest
// kRecordLimit pulses, so that a long headless series holds bounded memory.
class SilentHaptics : public Haptics {
  public:
    static constexpr size_t kRecordLimit = 4096;
    const std::deque<HapticPulse>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

  protected:
    void Play(float amplitude, float seconds) override {
        played_.push_back({amplitude, seconds});
        if (played_.size() > kRecordLimit) played_.pop_front();
    }

  private:
    std::deque<HapticPulse> played_;
};

}  // namespace platform
