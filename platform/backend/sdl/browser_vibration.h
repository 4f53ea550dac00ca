#pragma once
// Haptic pulses in a phone's browser: navigator.vibrate, which has a duration but no strength, so
// a pulse vibrates for its length whatever its amplitude.
#include <memory>

#include "platform/input/haptics.h"

namespace platform {

class BrowserVibration : public Haptics {
  public:
    // Null where the browser cannot vibrate (desktops, and Safari).
    static std::unique_ptr<BrowserVibration> Open();

  protected:
    void Play(float amplitude, float seconds) override;
};

}  // namespace platform
