#pragma once
// The run: forward at the movement controller's speed, guns switched on one after another,
// sideways bounds for the number of guns (from the player's tuning), the weapon evolving with the
// height, and every trigger volume the player enters (speed pads, dropped guns, money, obstacles,
// the finish area, enemies, blocks, lane gates).
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "states/state.h"

namespace platform {
class GameObject;
}

namespace Corvane::Tools::SP_Guns {
class GunController;
}
namespace Corvane::Tools::States {
class PlayerControllerSM;
struct PushBackTuning;
}  // namespace Corvane::Tools::States

namespace Corvane::Tools::States::PlayerControllerStates {

class Move : public State {
  public:
    explicit Move(PlayerControllerSM& owner);
    platform::Ref<PlayerControllerSM> playerControllerSM;
    platform::RoutineHandle weaponEnableCor;
    // Side of the next floating money text: 0 right of the player, 1 left.
    int numberOfSide = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

  private:
    void AdjustWeapon();
    void PlayerClampPosition();
    void PlayerStairClamp(float x);
    void PickUpGun(platform::GameObject& gun);
    // Gives a picked-up gun a hit box like the first gun's, unless it has one.
    static void CopyHitBox(const Corvane::Tools::SP_Guns::GunController& first,
                           platform::GameObject& gunObject);
    void CollectMoney(platform::GameObject& money);
    void PushBack(const PushBackTuning& push);
    static platform::Routine WeaponEnableCor(platform::Ref<PlayerControllerSM> sm);
};

}  // namespace Corvane::Tools::States::PlayerControllerStates
