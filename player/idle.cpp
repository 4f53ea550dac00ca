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
    // The height on the track stays at the runner's feet while it stands too: a Height bought
    // in the shop lifts the runner and the level, and the figure would be left under the track.
    sm->AdjustHeightCanvasPosition();
}

}  // namespace Corvane::Tools::States::PlayerControllerStates
