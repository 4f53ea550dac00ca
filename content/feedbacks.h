#pragma once
// The named feedbacks of the game and the shared sound source with its clips.
namespace platform {
class Scene;
class Transform;
}  // namespace platform

namespace content {

// Builds the FX registry object with one feedback child per name the game plays, and the
// SoundManager with its audio source. `follow` is where screen-space bursts are anchored (the
// camera rig); may be null.
void BuildFeedbacks(platform::Scene& scene, platform::Transform* follow);

}  // namespace content
