#pragma once
// Sets the animator's "Speed" from how fast the runner really moves, so the legs run while the
// body runs and stand still when it is stopped, pushed back or climbing in place.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Animator;
}

namespace Corvane::Tools::Player {

class RunnerAnimation : public platform::Behaviour {
  public:
    platform::Ref<platform::Animator> animator;

    void Start() override;
    void Update() override;

  private:
    float lastZ_ = 0.0f;
};

}  // namespace Corvane::Tools::Player
