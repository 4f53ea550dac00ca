#pragma once
// Before the run: the player waits, the weapon progress and the conveyor stay alive.
#include "platform/core/object.h"
#include "states/state.h"

namespace Corvane::Tools::States {
class PlayerControllerSM;
}

namespace Corvane::Tools::States::PlayerControllerStates {

class Idle : public State {
  public:
    explicit Idle(PlayerControllerSM& owner);
    platform::Ref<PlayerControllerSM> playerControllerSM;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override {}

  private:
    void AdjustWeapon() {}
};

}  // namespace Corvane::Tools::States::PlayerControllerStates
