#pragma once
// Where the mixer's output goes. A real device (platform/backend/sdl/audio_device.h) pulls
// AudioSystem::Mix from its own thread; the silent one, for headless runs and machines without
// sound, only moves the voices along with the frame clock so they end when they would have.
//
// Engine::Frame calls Update once a frame with the real seconds of the frame, whatever the device.
#include <memory>

namespace platform {

class AudioSystem;

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // False when nothing is heard (no device, or headless).
    virtual bool IsAudible() const = 0;
    // Output frames per second.
    virtual int sampleRate() const = 0;
    // Once a frame: devices that are pulled by the hardware ignore it.
    virtual void Update(float realSeconds) { (void)realSeconds; }
};

class SilentAudioDevice : public AudioDevice {
  public:
    explicit SilentAudioDevice(AudioSystem& system);
    bool IsAudible() const override { return false; }
    int sampleRate() const override;
    // Advances the mixer's voices by this much time, producing nothing.
    void Update(float realSeconds) override;

  private:
    AudioSystem& system_;
    double pendingFrames_ = 0.0;  // the fraction of a frame carried to the next update
};

}  // namespace platform
