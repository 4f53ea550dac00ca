#pragma once
// The end screens of a level: the win panel with the slot reached and the next control, the tally
// of stairs and money it opens, the bonus wheel that follows, and the confetti of a win.
namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace content {

// Call after the player and the game data exist. `panelGame` is the in-run panel the win panel
// replaces.
void BuildEndScreens(platform::Scene& scene, platform::GameObject* panelGame);

}  // namespace content
