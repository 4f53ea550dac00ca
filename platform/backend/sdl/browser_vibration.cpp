#include "platform/backend/sdl/browser_vibration.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

// The bodies are JavaScript, which the formatter would take apart.
// clang-format off
EM_JS(int, BrowserCanVibrate, (), { return typeof navigator.vibrate === 'function' ? 1 : 0; });

// Before the page has been touched a browser declines (it answers false): nothing to report.
EM_JS(void, BrowserVibrate, (int milliseconds), { navigator.vibrate(milliseconds); });
// clang-format on

}  // namespace

std::unique_ptr<BrowserVibration> BrowserVibration::Open() {
    if (!BrowserCanVibrate()) return nullptr;
    return std::make_unique<BrowserVibration>();
}

void BrowserVibration::Play(float /*amplitude*/, float seconds) {
    // Shorter than a few milliseconds is not felt; a long one is cut so it never drones on.
    const int milliseconds = static_cast<int>(std::lround(std::clamp(seconds, 0.01f, 1.0f) * 1000.0f));
    BrowserVibrate(milliseconds);
}

}  // namespace platform
