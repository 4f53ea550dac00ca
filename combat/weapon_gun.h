#pragma once
// The behaviour every weapon shares: equip puts the model under the controller's spawn parent
// (with a grow-in flourish during play), a shot spawns one bullet at the spawn point, dequip
// shrinks the model away and then destroys it. The weapons differ only in their data entry and
// in whether they show the flourish.
#include <memory>

#include "combat/gun.h"
#include "combat/weapons.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Corvane::Tools::SP_Guns {

class GunController;

class WeaponGun : public Gun {
  public:
    std::shared_ptr<const SP_Guns::GunData> GunData() const override;
    void OnEquip() override;
    void OnShoot() override;
    void OnDequip() override;

    Weapons weapon() const { return weapon_; }

    // The controller that created this weapon.
    platform::Ref<GunController> GC;
    // The spawn point taken from the model; bullets start at its pose.
    platform::Ref<platform::Transform> projectileSpawnTR;
    // The instantiated model.
    platform::Ref<platform::GameObject> gunInstantiated;

  protected:
    WeaponGun(GunController& controller, Weapons weapon, bool equipFlourish);

  private:
    Weapons weapon_;
    bool equipFlourish_;
};

}  // namespace Corvane::Tools::SP_Guns
