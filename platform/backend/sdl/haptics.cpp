/*
 * Picks what plays haptic pulses and hides it behind one Haptics object. The browser's vibration
 * is tried first in a web build, then a rumbling SDL haptic device, then a rumbling controller,
 * and a silent object ends the chain, so the caller does not get null. Each SDL object owns its
 * open handle and one reference on its SDL subsystem, both handed over by the function that opened
 * them.
 */
#include "platform/backend/sdl/haptics.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

// In the browser the page vibrates instead.
#ifdef __EMSCRIPTEN__
#include "platform/backend/sdl/browser_vibration.h"
#endif

namespace platform {

namespace {

// Rounded to whole milliseconds and held within 1 to 10000: 0.05 s gives 50, 0 gives 1, 12 s gives
// 10000.
Uint32 Milliseconds(float seconds) {
    return static_cast<Uint32>(std::clamp(std::lround(seconds * 1000.0f), 1L, 10000L));
}

class SdlRumbleHaptics : public Haptics {
  public:
    explicit SdlRumbleHaptics(SDL_Haptic* haptic) : haptic_(haptic) {}
    // The handle is closed first, while the subsystem it belongs to is still running.
    ~SdlRumbleHaptics() override {
        SDL_HapticClose(haptic_);
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

  protected:
    void Play(float amplitude, float seconds) override {
        if (SDL_HapticRumblePlay(haptic_, amplitude, Milliseconds(seconds)) != 0 && !warned_) {
            warned_ = true;  // a device pulled out mid-game fails every pulse; say it once
            Log::Warning("Haptics: rumble failed: {}", SDL_GetError());
        }
    }

  private:
    SDL_Haptic* haptic_;
    bool warned_ = false;
};

class SdlControllerHaptics : public Haptics {
  public:
    explicit SdlControllerHaptics(SDL_GameController* controller) : controller_(controller) {}
    ~SdlControllerHaptics() override {
        SDL_GameControllerClose(controller_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

  protected:
    void Play(float amplitude, float seconds) override {
        // Amplitude 0 to 1 spans the 16-bit range: 0.5 gives 32768, 1 gives 65535. Above 1 the
        // value would no longer fit a Uint16. Both motors get the same strength.
        const auto strength = static_cast<Uint16>(std::lround(amplitude * 0xFFFF));
        if (SDL_GameControllerRumble(controller_, strength, strength, Milliseconds(seconds)) != 0 &&
            !warned_) {
            warned_ = true;
            Log::Warning("Haptics: controller rumble failed: {}", SDL_GetError());
        }
    }

  private:
    SDL_GameController* controller_;
    bool warned_ = false;
};

// Takes the first device that both supports rumble and initialises it. On success the subsystem
// reference stays with the returned object; on failure it is given back here.
std::unique_ptr<Haptics> OpenRumbleDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics(); ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            Log::Info("Haptics: rumble on '{}'", SDL_HapticName(i) ? SDL_HapticName(i) : "haptic device");
            return std::make_unique<SdlRumbleHaptics>(haptic);
        }
        SDL_HapticClose(haptic);
    }
    SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return nullptr;
}

std::unique_ptr<Haptics> OpenRumbleController() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (SDL_GameControllerHasRumble(controller) == SDL_TRUE) {
            const char* name = SDL_GameControllerName(controller);
            Log::Info("Haptics: rumble on controller '{}'", name ? name : "game controller");
            return std::make_unique<SdlControllerHaptics>(controller);
        }
        // A controller without rumble is let go before the next is tried.
        SDL_GameControllerClose(controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

}  // namespace

std::unique_ptr<Haptics> OpenSdlHaptics() {
#ifdef __EMSCRIPTEN__
    // In a phone's browser SDL finds no haptic device; the page's own vibration serves instead.
    if (auto vibration = BrowserVibration::Open()) return vibration;
#endif
    if (auto device = OpenRumbleDevice()) return device;
    if (auto controller = OpenRumbleController()) return controller;
    return std::make_unique<SilentHaptics>();
}

}  // namespace platform
