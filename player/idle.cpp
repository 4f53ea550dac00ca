/*
 * Lets trigger contacts count from the moment the wait begins, then on every update refreshes
 * weapon progress and the conveyor through the shared player state machine.
 */
#include "player/idle.h"

#include "player/player_controller_sm.h"

namespace Corvane::Tools::States::PlayerControllerStates {

Idle::Idle(PlayerControllerSM& owner) : playerControllerSM(owner) {}

void Idle::OnStart() {
    if (PlayerControllerSM* sm = playerControllerSM.get()) sm->isCanColliderTrigger = true;
}

void Idle::OnUpdate() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    sm->AdjustWeaponProgress();
    sm->ActiveConveir();
}

}  // namespace Corvane::Tools::States::PlayerControllerStates
