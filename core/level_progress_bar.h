#pragma once
// The HUD's level progress: a bar that fills as the runner nears the finish of the level. The
// finish is the level's child named "Finish"; the run starts at z = 0. The bar never goes back
// within a level: a climb lifts and moves the rest of the level on, which would make the finish
// seem to step away for a moment.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Image;
class Transform;
}  // namespace platform

namespace Corvane::Core {

class LevelProgressBar : public platform::Behaviour {
  public:
    platform::Ref<platform::Image> fill;

    // The share of the way from the start (z = 0) to the finish at `finishZ` that `z` stands for.
    static float Progress(float z, float finishZ);

    void Update() override;

  private:
    platform::Ref<platform::Transform> finish_;
    platform::Ref<platform::Transform> level_;  // the level the finish was found in
    float searchCooldown_ = 0.0f;
};

}  // namespace Corvane::Core
