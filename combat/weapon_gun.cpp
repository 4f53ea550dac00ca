/*
 * Carries a weapon from equip to dequip. OnEquip creates the model and stores it with its spawn
 * point; OnShoot needs that spawn point and quietly does nothing before a successful equip;
 * OnDequip gathers the parts again and removes them. The controller is held by a checked reference
 * and the weapon's record is looked up anew for each equip and shot.
 */
#include "combat/weapon_gun.h"

#include "combat/bullet.h"
#include "combat/gun_controller.h"
#include "core/core.h"
#include "core/game_data.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/tweens.h"

namespace Corvane::Tools::SP_Guns {

WeaponGun::WeaponGun(GunController& controller, Weapons weapon, bool equipFlourish)
    : GC(controller), weapon_(weapon), equipFlourish_(equipFlourish) {}

std::shared_ptr<const GunData> WeaponGun::GunData() const {
    return GC ? GC->DataFor(weapon_) : nullptr;
}

void WeaponGun::OnEquip() {
    GunController* controller = GC.get();
    // The type is written SP_Guns::GunData because inside this class the plain name means the
    // method.
    std::shared_ptr<const SP_Guns::GunData> data = GunData();
    if (!controller || !data) return;
    platform::Transform* parent =
        controller->spawnParent ? controller->spawnParent.get() : &controller->transform();
    platform::GameObject* model = controller->scene().Instantiate(data->GunPrefab, parent);
    if (!model) return;
    gunInstantiated = model;
    controller->currentGunGO = model;

    platform::Transform* spawn = model->transform().GetChild(1);
    if (!spawn) {
        platform::Log::Warning("gun model {} has no spawn point (child 1); bullets start at the model",
                               data->GunPrefab);
        spawn = &model->transform();
    } else {
        // From here on the recoil tweens of the model leave the spawn point where it is.
        spawn->SetParent(parent, true);
    }
    projectileSpawnTR = spawn;

    // Guns on weapon blocks and guns equipped before play skip the flourish. When no game data is
    // loaded, the state test is passed over and the flourish plays.
    if (!equipFlourish_ || controller->isWeaponBlock) return;
    const Core::GameData* gameData = Core::CORE::Data.get();
    if (gameData && gameData->GameState() == Core::GameStates::PreGame) return;
    if (controller->upgradePS) controller->upgradePS->Play();
    if (platform::Transform* visible = model->transform().GetChild(0)) {
        visible->SetLocalScale(glm::vec3(0.0f));
        platform::Tweens::Scale(*visible, glm::vec3(1.0f), 0.5f);
    }
}

void WeaponGun::OnShoot() {
    GunController* controller = GC.get();
    std::shared_ptr<const SP_Guns::GunData> data = GunData();
    platform::Transform* spawn = projectileSpawnTR.get();
    if (!controller || !data || !spawn) return;
    platform::GameObject* bulletObject =
        controller->scene().Instantiate(data->bulletPrefab, spawn->position(), spawn->rotation());
    if (!bulletObject) return;
    if (Bullet* bullet = bulletObject->GetComponent<Bullet>()) {
        // The bullet shares ownership of the record, so it stays valid in flight even if the
        // weapon is swapped.
        bullet->GunData = data;
        bullet->onBulletHit = controller->onBulletHit;
    } else {
        platform::Log::Warning("bullet template {} has no Bullet behaviour", data->bulletPrefab);
    }
}

void WeaponGun::OnDequip() {
    if (GunController* controller = GC.get()) {
        // Stops the controller's recoil and punch effects before the shrink starts on the same
        // model.
        controller->KillRecoilAnimation();
        controller->DisablePunchScale();
    }
    platform::GameObject* model = gunInstantiated.get();
    if (!model) return;
    // Returns the spawn point to the model so both are destroyed together. The comparison covers a
    // model without a spawn point, where the stored transform is the model's own and cannot be its
    // own parent.
    if (platform::Transform* spawn = projectileSpawnTR.get(); spawn && spawn != &model->transform())
        spawn->SetParent(&model->transform(), true);
    platform::Transform* visible = model->transform().GetChild(0);
    // With no visible child there is nothing to animate, so the model goes at once.
    if (!visible) {
        platform::Destroy(*model);
        return;
    }
    // The tween belongs to the model's child, so it ends with the model; the model goes when it
    // completes, spawn point included.
    platform::Ref<platform::GameObject> doomed = model;
    platform::Tweens::Scale(*visible, glm::vec3(0.0f), 0.3f).OnComplete([doomed] {
        if (platform::GameObject* go = doomed.get()) platform::Destroy(*go);
    });
}

}  // namespace Corvane::Tools::SP_Guns
