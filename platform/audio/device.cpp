/*
 * Turns real seconds into whole mixer frames to skip, carrying the fraction over so short updates
 * don't lose time.
 */
#include "platform/audio/device.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/system.h"

namespace platform {

SilentAudioDevice::SilentAudioDevice(AudioSystem& system) : system_(system) {}

int SilentAudioDevice::sampleRate() const {
    return system_.sampleRate();
}

void SilentAudioDevice::Update(float realSeconds) {
    // Written as a negation so that NaN is turned away too; it would otherwise stay in
    // pendingFrames_ for good.
    if (!(realSeconds > 0.0f)) return;
    pendingFrames_ += static_cast<double>(realSeconds) * system_.sampleRate();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    system_.Skip(static_cast<int>(std::min(whole, 1e9)));  // a stalled clock cannot overflow
}

}  // namespace platform
