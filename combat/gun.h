#pragma once
// A weapon: created by a gun controller when it is to be equipped, it puts its model into the
// scene, fires one bullet per shot, and takes its model away again when it is replaced.
#include <memory>

#include "combat/gun_data.h"

namespace Corvane::Tools::SP_Guns {

class Gun {
  public:
    virtual ~Gun() = default;
    Gun(const Gun&) = delete;
    Gun& operator=(const Gun&) = delete;

    // The weapon's record, read afresh from its controller on every use (null when missing).
    virtual std::shared_ptr<const SP_Guns::GunData> GunData() const = 0;
    // Puts the weapon's model into the scene.
    virtual void OnEquip() = 0;
    // Fires one shot.
    virtual void OnShoot() = 0;
    // Takes the model out of the scene (it shrinks away, then goes).
    virtual void OnDequip() = 0;

  protected:
    Gun() = default;
};

}  // namespace Corvane::Tools::SP_Guns
