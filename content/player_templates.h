#pragma once
// The player's run in content: the runner with its guns, the ground and conveyor it runs beside,
// the height display, the weapon-progress HUD and the follow camera.
#include <string>

namespace platform {
class Resources;
class Scene;
class TemplateLibrary;
}  // namespace platform

namespace Corvane::Tools::States {
struct PlayerTuning;
}

namespace content {

// "Player", "Ground", "Conveyor".
void RegisterPlayerTemplates(platform::TemplateLibrary& templates);

// Puts the player, its ground and conveyor, the height display, the weapon-progress HUD and the
// follow camera in the game scene. Call after the HUD, the game data and the "Level" parent exist.
void BuildPlayer(platform::Scene& scene);

// The runner's tuning from "Data/Player" of these resources, read once per assets folder. When
// the record is missing or faulty the fault is logged and the built-in values are used.
const Corvane::Tools::States::PlayerTuning& PlayerTuningFor(const platform::Resources* resources);

// The last fault met reading the runner's tuning ("Player.json: moveSpeed: ..."), empty when
// every read succeeded.
const std::string& PlayerDataError();

}  // namespace content
