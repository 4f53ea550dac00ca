/*
 * Defines the weapons as thin classes over WeaponGun, each passing its Weapons value and a
 * flourish flag to the base constructor. Equipping, shooting and dequipping are all inherited, so
 * the weapons differ in play through their data records. A new weapon needs an enumerator, a class
 * here and a case in MakeGun; without that case it would come out as a rocket launcher.
 */
#pragma once
// The fourteen weapons. Each reads its own entry of the controller's weapon records; only the
// revolver skips the equip flourish.
#include <memory>

#include "combat/weapon_gun.h"
#include "platform/motion/tween_manager.h"

namespace Corvane::Tools::SP_Guns {

class Revolver final : public WeaponGun {
  public:
    // The false flag makes OnEquip stop once the model and spawn point are placed, so the model
    // appears at its template size at once.
    explicit Revolver(GunController& GC) : WeaponGun(GC, Weapons::REVOLVER, false) {}
    platform::Tween rotateAnimation;
};
class Deagle final : public WeaponGun {
  public:
    // With true, a gun equipped by the player outside the pre-game state grows from scale 0 to 1
    // in half a second.
    explicit Deagle(GunController& GC) : WeaponGun(GC, Weapons::DEAGLE, true) {}
};
class WingPistol final : public WeaponGun {
  public:
    explicit WingPistol(GunController& GC) : WeaponGun(GC, Weapons::WINGPISTOL, true) {}
};
// Serves Weapons::M4A1.
class M4A4 final : public WeaponGun {
  public:
    explicit M4A4(GunController& GC) : WeaponGun(GC, Weapons::M4A1, true) {}
};
class Shotgun_Mid final : public WeaponGun {
  public:
    explicit Shotgun_Mid(GunController& GC) : WeaponGun(GC, Weapons::SHOTGUN_MID, true) {}
};
class Shotgun_Basic final : public WeaponGun {
  public:
    // The constructor is explicit, so a controller never turns into a weapon by implicit
    // conversion.
    explicit Shotgun_Basic(GunController& GC) : WeaponGun(GC, Weapons::SHOTGUN_BASIC, true) {}
};
class Famas final : public WeaponGun {
  public:
    explicit Famas(GunController& GC) : WeaponGun(GC, Weapons::FAMAS, true) {}
};
class HandBomber final : public WeaponGun {
  public:
    explicit HandBomber(GunController& GC) : WeaponGun(GC, Weapons::HANDBOMBER, true) {}
};
class AK47 final : public WeaponGun {
  public:
    explicit AK47(GunController& GC) : WeaponGun(GC, Weapons::AK_47, true) {}
};
class Uzi_Mid final : public WeaponGun {
  public:
    explicit Uzi_Mid(GunController& GC) : WeaponGun(GC, Weapons::UZI_MID, true) {}
};
class Ump45 final : public WeaponGun {
  public:
    explicit Ump45(GunController& GC) : WeaponGun(GC, Weapons::UMP_45, true) {}
};
class Mac10 final : public WeaponGun {
  public:
    explicit Mac10(GunController& GC) : WeaponGun(GC, Weapons::MAC10, true) {}
};
class Awm final : public WeaponGun {
  public:
    // The Weapons value is fixed at construction, so changing weapon means making another object.
    explicit Awm(GunController& GC) : WeaponGun(GC, Weapons::AWM, true) {}
    platform::Tween rotateAnimation;
};
class RocketLauncher final : public WeaponGun {
  public:
    // An object made for an out-of-range value also reads the ROCKETLAUNCHER record, since the
    // constructor sets the value itself.
    explicit RocketLauncher(GunController& GC) : WeaponGun(GC, Weapons::ROCKETLAUNCHER, true) {}
};

// The weapon class serving a Weapons value (anything out of range: the rocket launcher).
std::unique_ptr<WeaponGun> MakeGun(Weapons weapon, GunController& controller);

}  // namespace Corvane::Tools::SP_Guns
