/*
 * Shows a running average of the real frame time, in milliseconds and as frames per second.
 */
#include "core/fps_display.h"

#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/ui/text.h"

namespace Corvane::Core {

void FPSDisplay::Awake() {
    scene().time().targetFrameRate = 300;
}

void FPSDisplay::Update() {
    // Each frame closes a tenth of the gap: from 0, 20 ms frames give 2 ms, then 3.8 ms.
    deltaTime += (scene().time().unscaledDeltaTime - deltaTime) * 0.1f;
    if (!fpsText) return;
    const float fps = deltaTime > 0.0f ? 1.0f / deltaTime : 0.0f;
    fpsText->SetText(platform::WholeNumberText(deltaTime * 1000.0f) + "ms\n" + platform::FixedText(fps, 1) +
                     " FPS");
}

}  // namespace Corvane::Core
