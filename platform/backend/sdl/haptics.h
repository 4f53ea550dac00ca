#pragma once
// Haptic pulses on SDL: a rumble-capable haptic device, else a game controller that rumbles.
#include <memory>

#include "platform/input/haptics.h"

namespace platform {

// The SDL backend when a device that can rumble is present; otherwise SilentHaptics (which keeps
// what would have been played).
std::unique_ptr<Haptics> OpenSdlHaptics();

}  // namespace platform
