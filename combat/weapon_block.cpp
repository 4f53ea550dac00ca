/*
 * Runs a block that carries a live gun and releases it on breaking. Start equips the carried
 * controller with the record's weapon and sets its holder, GCParent, turning. Die notes the kill
 * and shrinks the body, then DropGun moves the holder out to the level, waits, gives it a collider
 * and destroys the block. The holder has to leave the block before that last step, or it would go
 * with it.
 */
#include "combat/weapon_block.h"

#include "combat/gun_controller.h"
#include "combat/level_block.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/runner.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tweens.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace Corvane {

using Corvane::Tools::LevelEditor::RunLog;

void WeaponBlock::Start() {
    BlockBehaviour::Start();
    if (auto* gc = gunController.get()) {
        // The carried controller may start after the block; its damage table needs the data.
        if (!gc->data) gc->data = Corvane::Core::CORE::Data;
        gc->SetWeaponBlockWeapon(Data.myWeapon);
    }
    // A full turn every 4 seconds. It ends in the orientation it began with, so each restart joins
    // on without a jump; the relative, beyond-360 mode makes it a real turn and not a move to the
    // same angle.
    if (platform::Transform* parent = GCParent.get())
        GCRotateTween = platform::Tweens::LocalRotate(*parent, glm::vec3(0.0f, 360.0f, 0.0f), 4.0f,
                                                      platform::RotateMode::FastBeyond360)
                            .SetRelative()
                            .SetLoops(-1, platform::LoopType::Restart);
}

std::string WeaponBlock::SaveParameters() {
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

platform::JsonResult WeaponBlock::LoadParameters(std::optional<platform::JsonView> parameters) {
    return Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name());
}

void WeaponBlock::Die() {
    if (RunLog* log = RunLog::Of(scene())) {
        log->NoteOutcome(gameObject(), RunLog::Outcome::Destroyed);
        log->CountKill(RunLog::Kill::Block);
    }
    // Done before the shrink and the wait in DropGun, since the block stays in the scene through
    // both.
    MoveToDeadLayer();
    platform::GameObject* body = block.get();
    if (!body) {
        // With no body to shrink, the gun is released at once.
        StartRoutine(DropGun());
        return;
    }
    platform::Ref<WeaponBlock> self(this);
    platform::Ref<platform::GameObject> target(body);
    platform::Tweens::Scale(body->transform(), glm::vec3(0.0f), 0.1f).OnComplete([self, target] {
        // The block may have been destroyed during the shrink, and then there is nothing left to
        // run DropGun on.
        if (!self) return;
        if (target) platform::TweenManager::Of(self->scene()).Kill(target->transform());
        self->StartRoutine(self->DropGun());
    });
}

platform::Routine WeaponBlock::DropGun() {
    if (platform::Transform* parent = GCParent.get()) {
        // The spawn point rides with the gun model from now on.
        platform::Transform* model = parent->GetChild(1);
        // Both children are fetched by index before anything is moved, because reparenting shifts
        // the indices of those that follow. Child 1 is the model and child 2 the spawn point.
        platform::Transform* spawn = parent->GetChild(2);
        if (model && spawn) spawn->SetParent(model, true);
        if (auto* body = parent->gameObject().GetComponent<platform::Rigidbody>())
            body->SetConstraints(platform::RigidbodyConstraints::None);
        // The gun outlives the block: it stays in the level until the player collects it.
        const Corvane::Runner* player = Corvane::Runner::Current();
        platform::GameObject* level = player ? player->LevelRoot() : nullptr;
        // Without a runner or a level root the holder goes to the top of the scene. It keeps its
        // place in the world either way.
        parent->SetParent(level ? &level->transform() : nullptr, true);
        // Appended after the model: the pick-up finds the model and its spawn point by index.
        if (platform::GameObject* hitBox = gunHitBox.get()) {
            // The hit box keeps its local offset, so it lines up with the holder and not with
            // where it stood before.
            hitBox->transform().SetParent(parent, false);
            hitBox->SetActive(true);
        }
    }
    co_await platform::Wait(kTouchableDelay);
    // Looked up again, as the holder may have been destroyed during the wait.
    if (platform::Transform* parent = GCParent.get()) {
        // Added only now, so this box cannot be touched before the delay is over.
        auto& box = parent->gameObject().AddComponent<platform::BoxCollider>();
        box.SetCenter({0.0f, 0.2f, 0.0f});
    }
    // Last, because the routine still uses the block's members after the wait.
    scene().Destroy(gameObject());
}

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> WeaponBlock::ParameterDescriptions() {
    // Starts from LevelBlock's list, so this block's record has to keep the same parameter names
    // and meanings.
    std::vector<Corvane::Tools::LevelEditor::ParameterDescription> descriptions =
        LevelBlock::ParameterDescriptions();
    Corvane::Tools::LevelEditor::ParameterDescription weapon{
        .name = "myWeapon", .meaning = "The gun it holds and drops when it breaks."};
    // Names are taken in the order of Weapons, so the accepted values follow the enum and
    // kWeaponCount without a second list to maintain.
    for (int i = 0; i < Corvane::Tools::SP_Guns::kWeaponCount; ++i)
        weapon.values.emplace_back(
            Corvane::Tools::SP_Guns::WeaponName(static_cast<Corvane::Tools::SP_Guns::Weapons>(i)));
    descriptions.push_back(std::move(weapon));
    return descriptions;
}

}  // namespace Corvane
