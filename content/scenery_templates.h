#pragma once
// The scenery around the raised track: the sky that follows the camera's height, clusters of
// rounded pillars either side, and distant hills and clouds below the track.
namespace Quenmark::CORE {
class SceneryDresser;
}
namespace platform {
class Scene;
class TemplateLibrary;
}  // namespace platform

namespace content {

// "Pillar": one rounded support column, its top at its origin, 1 wide before scaling.
void RegisterSceneryTemplates(platform::TemplateLibrary& templates);
// Adds the background manager, the pillar generators, the distant shapes and the dresser that
// gives them a level's look (the meadow until it dresses them). Registers the scenery templates
// first when the scene's library lacks them.
Quenmark::CORE::SceneryDresser& BuildScenery(platform::Scene& scene);

}  // namespace content
