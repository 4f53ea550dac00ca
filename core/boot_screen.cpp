/*
 * Waits without blocking the frame loop, then requests the next scene by index; without a scene
 * manager nothing happens.
 */
#include "core/boot_screen.h"

#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"

namespace Corvane::Core {

void BootScreen::Start() {
    StartRoutine(LoadAfterDelay());
}

platform::Routine BootScreen::LoadAfterDelay() {
    // Unscaled time, so a changed time scale does not stretch the wait.
    co_await platform::WaitUnscaled(seconds);
    if (platform::SceneManager* scenes = scene().services().scenes) scenes->LoadScene(nextScene);
}

}  // namespace Corvane::Core
