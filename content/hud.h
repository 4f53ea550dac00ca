#pragma once
// The game scene's screen-space interface: the HUD (level, money, settings), the start screen
// and the swipe hint.
#include "platform/core/object.h"

namespace platform {
class Scene;
class GameObject;
class Button;
}  // namespace platform

namespace Corvane::Core {
class UIManager;
}

namespace content {

struct Hud {
    platform::Ref<Corvane::Core::UIManager> ui;
    platform::Ref<platform::GameObject> startScreen;
    platform::Ref<platform::Button> startButton;
    platform::Ref<platform::GameObject> swipeHint;
};

// Builds the HUD canvas and registers its UIManager (which must exist before the game data).
Hud BuildHud(platform::Scene& scene);

}  // namespace content
