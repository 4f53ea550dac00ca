/*
 * Holds one gun at a time and covers equipping it, firing it and passing on its hits. GetWeapon
 * and SetWeaponBlockWeapon build a gun, hand it to SwitchGun and store the weapon's table damage
 * in damagePower. ShootEnable starts ShootCO, which asks the current gun for a shot and then waits
 * for ShotInterval, while looping tweens rock the model in currentGunGO. Hits come back through
 * BulletHit, which sorts the struck object and gives its BulletTarget either damagePower plus the
 * player's bonus or, for gates, the bonus alone.
 */
#include "combat/gun_controller.h"

#include <algorithm>

#include "combat/bullet_target.h"
#include "combat/player_stats.h"
#include "combat/weapon_family.h"
#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/tweens.h"

namespace Corvane::Tools::SP_Guns {
namespace {

// Seconds. The floor takes over when the shot interval is below 0.3 s, about 3.3 shots a second;
// from there the recoil no longer keeps step with the shots.
constexpr float kMinRecoilHalfPeriod = 0.15f;
constexpr float kRecoilAngle = -15.0f;
constexpr float kRecoilKick = -0.1f;

void PlayHitFeedback() {
    Core::FXManager::PlayFeedback("OnBulletHit");
}

}  // namespace

void GunController::Start() {
    data = Core::CORE::Data;
}

void GunController::ShootEnable() {
    // Stopping the old loop first keeps a repeated call from leaving two loops firing side by
    // side.
    if (ShootCoroutine) StopRoutine(ShootCoroutine);
    ShootCoroutine = StartRoutine(ShootCO());
    GunRecoilTween();
}

void GunController::ShootDisable() {
    // The handle stays: a later ShootEnable stops nothing twice, the scheduler ignores it.
    if (ShootCoroutine) StopRoutine(ShootCoroutine);
    KillRecoilAnimation();
}

// The handle outlasts the loop, so the scheduler has to be asked whether it still runs.
bool GunController::IsShooting() const {
    return ShootCoroutine && scene().routines().IsRunning(ShootCoroutine);
}

platform::Routine GunController::ShootCO() {
    while (true) {
        // Without a gun the loop keeps waiting, so one equipped later fires without another
        // ShootEnable.
        if (currentGun) currentGun->OnShoot();
        // Both rates are read after every shot: a gate or a weapon change counts from the next wait.
        co_await platform::Wait(ShotInterval());
    }
}

// A missing gun or record counts as a weapon rate of 1, which leaves the player's rate to decide.
// A weapon rate of 2 and a player rate of 1.5 give 3 shots a second, so 1/3 s.
float GunController::ShotInterval() const {
    const std::shared_ptr<const SP_Guns::GunData> gun = currentGun ? currentGun->GunData() : nullptr;
    const float rate = (gun ? gun->fireRate : 1.0f) * PlayerStats::Current().fireRate;
    // A zero rate from a hand-made record would stop time for the loop; one shot a second instead.
    return rate > 0.0f ? 1.0f / rate : 1.0f;
}

float GunController::RecoilHalfPeriod() const {
    // At 3 shots a second a swing lasts about 0.167 s; at 5 the half interval of 0.1 s is raised
    // to 0.15 s.
    return std::max(0.5f * ShotInterval(), kMinRecoilHalfPeriod);
}

// The swing length is fixed when the tweens are made, so a changed fire rate reaches the recoil
// only when this runs again.
void GunController::GunRecoilTween() {
    const float d = RecoilHalfPeriod();
    KillRecoilAnimation();
    platform::GameObject* model = currentGunGO.get();
    if (!model) return;
    recoilAnimation = platform::Tweens::Rotate(model->transform(), glm::vec3(kRecoilAngle, 0.0f, 0.0f), d)
                          .SetLoops(-1, platform::LoopType::Yoyo);
    hasRecoilAnimation = true;
    // Each leg of the kick takes half a swing, so the model goes back and returns within one
    // rotation swing. No handle is kept for it.
    platform::Tweens::LocalMove(model->transform(), glm::vec3(0.0f, 0.0f, kRecoilKick), d * 0.5f)
        .SetEase(platform::Ease::OutBack)
        .SetLoops(-1, platform::LoopType::Yoyo);
}

void GunController::KillRecoilAnimation() {
    // Until GunRecoilTween has run once there is no tween to stop, and the model's pose is left
    // alone.
    if (!hasRecoilAnimation) return;
    recoilAnimation.Kill();
    if (platform::GameObject* model = currentGunGO.get()) {
        // Killing by transform also ends the kick. The loops can stop in mid-swing, hence the
        // reset of the pose below.
        platform::Tweens::Kill(model->transform());
        model->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        model->transform().SetLocalPosition(glm::vec3(0.0f));
    }
}

void GunController::WeaponPunchScale() {
    platform::GameObject* model = currentGunGO.get();
    if (!model) return;
    // Back to full size first, so a punch begun during another does not start from a swollen
    // model.
    model->transform().SetLocalScale(glm::vec3(1.0f));
    punchScale = platform::Tweens::PunchScale(model->transform(), glm::vec3(0.14f), 0.15f, 10, 1.0f);
}

void GunController::DisablePunchScale() {
    punchScale.Kill();
}

// Falls back on CORE::Data while Start has not yet set data. Without game data, or with k outside
// the table, the damage is 0 and hits carry only the player's bonus.
float GunController::DamageEntry(int k) const {
    const Core::GameData* gameData = data ? data.get() : Core::CORE::Data.get();
    if (!gameData || k < 0 || k >= static_cast<int>(gameData->weaponDamageAmaount.size())) return 0.0f;
    return gameData->weaponDamageAmaount[static_cast<size_t>(k)];
}

std::shared_ptr<const GunData> GunController::DataFor(Weapons weapon) const {
    const auto k = static_cast<size_t>(weapon);
    return k < gunDatas.size() ? gunDatas[k] : nullptr;
}

void GunController::EquipFromTable(int weaponIndex) {
    const Weapons weapon = WeaponForIndex(weaponIndex);
    // A missing record is only reported: the gun is still made and equipped.
    if (!DataFor(weapon))
        platform::Log::Warning("gun controller {}: no weapon record for {}", gameObject().name(),
                               WeaponName(weapon));
    SwitchGun(MakeGun(weapon, *this));
    damagePower = DamageEntry(static_cast<int>(weapon));
}

void GunController::GetWeapon(int weaponIndex) {
    if (weaponIndex == 0) {
        // Index 0 always equips, even on a fresh controller whose active index is already 0.
        damagePower = DamageEntry(0);
        SwitchGun(MakeGun(Weapons::REVOLVER, *this));
    }
    if (weaponIndex == activeWeaponIndex) return;
    activeWeaponIndex = weaponIndex;
    EquipFromTable(weaponIndex);
}

// Leaves activeWeaponIndex alone, so the next GetWeapon still compares with the last progress
// index.
void GunController::SetWeaponBlockWeapon(Weapons weapon) {
    EquipFromTable(static_cast<int>(weapon));
}

void GunController::SwitchGun(std::unique_ptr<Gun> newGun) {
    // The old gun must take its model away before the assignment destroys it and before the new
    // gun's OnEquip overwrites currentGunGO.
    if (currentGun) currentGun->OnDequip();
    currentGun = std::move(newGun);
    if (currentGun) currentGun->OnEquip();
}

BulletHitKind GunController::ClassifyHit(const platform::GameObject& hitObject, bool isEnterGate) {
    namespace Layers = Corvane::Core::Layers;
    namespace Tags = Corvane::Core::Tags;
    // Tags are tested before layers because gates and capsules share a layer that the tests below
    // would answer with None. Inside a gate, a Multiplier object falls through to those tests.
    if (hitObject.CompareTag(Tags::Multiplier) && !isEnterGate) return BulletHitKind::MultiplierGate;
    if (hitObject.CompareTag(Tags::FinishCapsule)) return BulletHitKind::FinishCapsule;
    const int layer = hitObject.layer();
    if (layer == Layers::Enemy) return BulletHitKind::Enemy;
    if (layer == Layers::StairGate) return BulletHitKind::StairGate;
    if (layer != Layers::Block) return BulletHitKind::None;
    return BulletHitKind::Block;
}

void GunController::BulletHit(const platform::RaycastHit& hit) {
    if (!hit.collider) return;
    platform::GameObject& target = hit.collider->gameObject();
    const PlayerStats player = PlayerStats::Current();

    // damagePower is read at the moment of the hit, so a bullet fired before a weapon change
    // counts with the new weapon's damage. With damagePower 3 and a bonus of 2, an enemy takes 5
    // and a gate gets 2.
    float amount = damagePower + player.value;
    const BulletHitKind kind = ClassifyHit(target, player.isEnterGate);
    switch (kind) {
        case BulletHitKind::MultiplierGate:
        case BulletHitKind::StairGate:
            amount = player.value;
            break;
        case BulletHitKind::FinishCapsule:
        case BulletHitKind::Enemy:
        case BulletHitKind::Block:
            break;
        case BulletHitKind::None:
            return;
    }
    PlayHitFeedback();
    // An enemy's hit box and a stair gate's moving body are parts of them: the enemy or the gate
    // itself sits above.
    const bool part = kind == BulletHitKind::Enemy || kind == BulletHitKind::StairGate;
    BulletTarget* receiver =
        part ? target.GetComponentInParent<BulletTarget>() : target.GetComponent<BulletTarget>();
    if (receiver) receiver->OnBulletHit(amount);
}

}  // namespace Corvane::Tools::SP_Guns
