#pragma once
// The scenery around the raised track: the sky that follows the camera's height, clusters of
// rounded pillars either side, and distant hills and clouds below the track.
namespace platform {
class Scene;
class TemplateLibrary;
}  // namespace platform

namespace content {

// "Pillar": one rounded support column, its top at its origin, 1 wide before scaling.
void RegisterSceneryTemplates(platform::TemplateLibrary& templates);
// Adds the background manager, the pillar generators and the distant shapes. Registers the
// scenery templates first when the scene's library lacks them.
void BuildScenery(platform::Scene& scene);

}  // namespace content
