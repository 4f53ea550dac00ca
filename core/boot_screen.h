#pragma once
// The boot screen: shows the title for a moment, then loads the game scene.
#include "platform/core/behaviour.h"

namespace Corvane::Core {

class BootScreen : public platform::Behaviour {
  public:
    float seconds = 0.6f;
    int nextScene = 1;
    void Start() override;

  private:
    platform::Routine LoadAfterDelay();
};

}  // namespace Corvane::Core
