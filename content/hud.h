#pragma once
// The game scene's screen-space interface: the HUD (level, money, settings), the start screen
// and the swipe hint.
#include "platform/core/object.h"

namespace platform {
class Scene;
class GameObject;
class Button;
class Image;
class Text;
}  // namespace platform

namespace Corvane::Core {
class UIManager;
class GameData;
}  // namespace Corvane::Core

namespace content {

struct Hud {
    platform::Ref<Corvane::Core::UIManager> ui;
    platform::Ref<platform::GameObject> startScreen;
    platform::Ref<platform::Button> startButton;
    platform::Ref<platform::GameObject> swipeHint;
    // The weapon bar: the fill of the height climbed towards the next weapon, the two weapons'
    // icons and the two thresholds.
    platform::Ref<platform::Image> weaponFill;
    platform::Ref<platform::Image> currentWeaponIcon;
    platform::Ref<platform::Image> nextWeaponIcon;
    platform::Ref<platform::Text> currentWeaponHeight;
    platform::Ref<platform::Text> targetWeaponHeight;
};

// Builds the HUD canvas and registers its UIManager (which must exist before the game data).
Hud BuildHud(platform::Scene& scene);

// Hands the weapon bar to the scene's runner (built by then), which keeps it up to date, and the
// weapons' icons to the game data.
void ConnectWeaponBar(platform::Scene& scene, const Hud& hud, Corvane::Core::GameData& data);

}  // namespace content
