#pragma once
// The first-run tutorial: while the stored tutorial flag is unset, the level start enters Walk.
#include "states/state_machine.h"

namespace Corvane::Tutorial {

class TutorialSM : public Corvane::Tools::States::StateMachine {
  public:
    void Start() override;
};

}  // namespace Corvane::Tutorial
