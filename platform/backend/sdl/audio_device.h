#pragma once
// The desktop audio output: SDL's default device, stereo float, pulling the mixer from SDL's
// audio thread.
#include <memory>

#include "platform/audio/device.h"

namespace platform {

class AudioSystem;

// Opens the default output and sets the mixer's sample rate to the device's. When no device can
// be opened (no sound card, no audio server) it logs a warning and returns a SilentAudioDevice, so
// the game runs on unheard. The mixer must outlive the device.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioSystem& system);

}  // namespace platform
