#pragma once
// The player's run in content: the runner with its guns, the ground and conveyor it runs beside,
// the height display, the weapon-progress HUD and the follow camera.
#include <string>

namespace platform {
class Scene;
class TemplateLibrary;
}  // namespace platform

namespace content {

// "Player", "Ground", "Conveyor".
void RegisterPlayerTemplates(platform::TemplateLibrary& templates);

// Puts the player, its ground and conveyor, the height display, the weapon-progress HUD and the
// follow camera in the game scene. Call after the HUD, the game data and the "Level" parent exist.
void BuildPlayer(platform::Scene& scene);

}  // namespace content
