#pragma once
// A small scene that shows the kit's crowd controller at work: a platform 7 wide with a wall on
// each side at the clamp, a ring marking the centre the finger drags, and a crowd of followers
// pulled towards it. The "+" and "-" buttons add and remove followers; a coin flies into the crowd
// at each new follower. The crowd's clamp follows its width.
namespace platform {
class Scene;
class TemplateLibrary;
}  // namespace platform

namespace Corvane::Tools::Player {
class CrowdController;
}

namespace content {

// The follower template, "CrowdFollower".
void RegisterCrowdDemoTemplates(platform::TemplateLibrary& templates);
// Builds the demo into `scene` with `followers` followers to begin with.
Corvane::Tools::Player::CrowdController& BuildCrowdDemo(platform::Scene& scene, int followers);

}  // namespace content
