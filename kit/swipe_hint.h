#pragma once
// The first level's steering hint: shown once the run starts while the tutorial is unfinished,
// gone at the player's first drag. Completing the first level finishes the tutorial.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/motion/tween_manager.h"

namespace platform {
class RectTransform;
}

namespace Corvane::Tutorial {

class SwipeHint : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> hint;
    platform::Ref<platform::RectTransform> hand;

    void Show();
    void Start() override;
    void Update() override;

  private:
    bool dragged_ = false;
    platform::Tween slide_;
};

}  // namespace Corvane::Tutorial
