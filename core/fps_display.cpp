/*
 * Smooths the unscaled frame time and shows it as milliseconds and frames per second.
 */
#include "core/fps_display.h"

#include <fmt/format.h>

#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace Corvane::Core {

void FPSDisplay::Awake() {
    scene().time().targetFrameRate = 300;
}

void FPSDisplay::Update() {
    // Moves a tenth of the way each frame, even without a text: from 0, a 20 ms frame gives 2 ms.
    deltaTime += (scene().time().unscaledDeltaTime - deltaTime) * 0.1f;
    if (!fpsText) return;
    const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    fpsText->SetText(fmt::format("{:.0f}ms\n{:.1f} FPS", deltaTime * 1000.0f, fps));
}

}  // namespace Corvane::Core
