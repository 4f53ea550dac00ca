#pragma once
// One gun carried by the player (or by a weapon block until it is picked up): equips the weapon
// that the player's progress calls for, fires it on the combined fire rate while shooting is
// enabled, animates the recoil, and turns each bullet hit into damage or gate progress.
#include <memory>
#include <string>
#include <vector>

#include "combat/gun.h"
#include "combat/gun_data.h"
#include "combat/weapons.h"
#include "core/names.h"
#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"
#include "platform/core/object.h"
#include "platform/motion/tween_manager.h"
#include "platform/physics/physics.h"

namespace platform {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace platform

namespace Corvane::Core {
class GameData;
}

namespace Corvane::Tools::SP_Guns {

// The list every bullet of a controller reports its hit to. Bullets share the controller's list
// object, so a bullet still in flight can report after its gun was replaced.
using BulletHitEvent = platform::EventList<const platform::RaycastHit&>;

// What a bullet hit lands on, in the order the checks run (the first match decides). Power gates
// and finish capsules are told apart by their tags (Core::Tags); their hit colliders sit on
// Layers::BulletTarget so that bullets can see them without seeing every other collider of the level.
enum class BulletHitKind {
    MultiplierGate,  // Tags::Multiplier, while the player is not inside a gate
    FinishCapsule,   // Tags::FinishCapsule
    Enemy,           // Layers::Enemy
    StairGate,       // Layers::StairGate
    None,            // any other layer but Layers::Block
    Block,           // Layers::Block
};

class GunController : public platform::Behaviour {
  public:
    // Taken from CORE::Data at start.
    platform::Ref<Corvane::Core::GameData> data;
    // The fourteen weapon records, in the order of Weapons.
    std::vector<std::shared_ptr<const SP_Guns::GunData>> gunDatas;
    // Raised by every bullet of this controller's guns; the template wires it to BulletHit.
    std::shared_ptr<BulletHitEvent> onBulletHit = std::make_shared<BulletHitEvent>();
    // The instantiated model of the current gun, written by the gun's OnEquip.
    platform::Ref<platform::GameObject> currentGunGO;
    // The equipped weapon; null until the first GetWeapon or SetWeaponBlockWeapon.
    std::unique_ptr<Gun> currentGun;
    // Gun models are instantiated under it; a gun's spawn point is moved under it too.
    platform::Ref<platform::Transform> spawnParent;
    // Set on the controller a weapon block carries: its guns skip the equip flourish.
    bool isWeaponBlock = false;
    // Played when a weapon is equipped during play.
    platform::Ref<platform::ParticleSystem> upgradePS;
    // The weapon block carrying this controller, if any (not read by any operation).
    platform::Ref<platform::Behaviour> weaponBlock;

    void Start() override;

    // Starts (or restarts) the fire loop and the recoil animation; the first shot fires at once.
    void ShootEnable();
    // Stops the fire loop and the recoil animation.
    void ShootDisable();
    // Starts the looping recoil tweens on the current gun model.
    void GunRecoilTween();
    // Stops the recoil tweens and puts the gun model back to rest.
    void KillRecoilAnimation();
    // Equips the weapon for a progress index (0 always equips; the active index otherwise doesn't).
    void GetWeapon(int weaponIndex);
    // Equips a given weapon unconditionally (a weapon block's own controller).
    void SetWeaponBlockWeapon(Weapons weapon);
    // Dequips the current weapon and equips `newGun` (may be null).
    void SwitchGun(std::unique_ptr<Gun> newGun);
    // Applies one bullet hit: damage to blocks, enemies and capsules, value to gates. The hit
    // object's BulletTarget receives it (an enemy's: the one above its hit box); an object without
    // one gets only the hit feedback.
    void BulletHit(const platform::RaycastHit& hit);
    // A short punch of the gun model's scale.
    void WeaponPunchScale();
    // Kills the running punch; called by every weapon's OnDequip.
    void DisablePunchScale();

    // Which check of BulletHit an object matches, given whether the player is inside a gate.
    static BulletHitKind ClassifyHit(const platform::GameObject& hitObject, bool isEnterGate);

    // The record of a weapon, or null (with a warning) when the list has no such entry.
    std::shared_ptr<const SP_Guns::GunData> DataFor(Weapons weapon) const;
    // Seconds between two shots: 1 / (weapon fire rate x player fire rate).
    float ShotInterval() const;
    // Half a shot interval, at least 0.15 s: one swing of the recoil.
    float RecoilHalfPeriod() const;

    int ActiveWeaponIndex() const { return activeWeaponIndex; }
    float DamagePower() const { return damagePower; }
    bool IsShooting() const;
    const platform::Tween& RecoilAnimation() const { return recoilAnimation; }

  private:
    platform::Routine ShootCO();
    // Steps 4 and 5 of GetWeapon: equip the weapon the table gives and take its damage.
    void EquipFromTable(int weaponIndex);
    float DamageEntry(int k) const;

    platform::RoutineHandle ShootCoroutine;
    platform::Tween recoilAnimation;
    platform::Tween punchScale;
    bool hasRecoilAnimation = false;
    int activeWeaponIndex = 0;
    float damagePower = 0.0f;
};

}  // namespace Corvane::Tools::SP_Guns
