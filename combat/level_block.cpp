/*
 * Saves and loads the block's record, describes its parameters and carries out its death. Die
 * notes the kill, shrinks the body for a tenth of a second and then has DropDollar leave the
 * reward before the block is destroyed. Without a body the reward and the destruction follow at
 * once.
 */
#include "combat/level_block.h"

#include "core/core.h"
#include "core/game_data.h"
#include "core/names.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/tween_manager.h"
#include "platform/motion/tweens.h"
#include "platform/physics/rigidbody.h"

namespace Corvane {

using Corvane::Tools::LevelEditor::RunLog;

std::string LevelBlock::SaveParameters() {
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

platform::JsonResult LevelBlock::LoadParameters(std::optional<platform::JsonView> parameters) {
    return Corvane::Tools::LevelEditor::LoadRecordParameters(parameters, Data, gameObject().name());
}

void LevelBlock::Die() {
    if (RunLog* log = RunLog::Of(scene())) {
        log->NoteOutcome(gameObject(), RunLog::Outcome::Destroyed);
        log->CountKill(RunLog::Kill::Block);
    }
    // Comes before the shrink because the block stays in the scene until the tween ends, and
    // GunController sorts bullet hits by layer.
    MoveToDeadLayer();
    platform::GameObject* body = block.get();
    if (!body) {
        DropDollar();
        scene().Destroy(gameObject());
        return;
    }
    // The callback runs later, when block or body may already be gone, so it holds Refs and tests
    // them instead of using raw pointers.
    platform::Ref<LevelBlock> self(this);
    platform::Ref<platform::GameObject> target(body);
    platform::Tweens::Scale(body->transform(), body->transform().localScale() * 0.1f, 0.1f)
        .OnComplete([self, target] {
            if (!self) return;
            if (target) platform::TweenManager::Of(self->scene()).Kill(target->transform());
            // The dollar takes its parent and position from this block, so it has to be dropped
            // before the block is destroyed.
            self->DropDollar();
            self->scene().Destroy(self->gameObject());
        });
}

void LevelBlock::DropDollar() {
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    const std::string prefab = data ? data->dollarPrefab : std::string(Corvane::Core::Templates::Money);
    // The dollar stays with the level (it rises with it on a climb) and falls onto the track.
    platform::GameObject* dollar = scene().Instantiate(prefab, transform().parent());
    // If the template yields no object, the block simply breaks without a reward.
    if (!dollar) return;
    if (auto* body = dollar->GetComponent<platform::Rigidbody>()) body->SetIsKinematic(false);
    dollar->transform().SetLocalScale(glm::vec3(0.4f));
    // A world position, set after parenting: a block at height 0.5 drops its dollar from 2.3.
    dollar->transform().SetPosition(transform().position() + glm::vec3(0.0f, 1.8f, 0.0f));
}

std::vector<Corvane::Tools::LevelEditor::ParameterDescription> LevelBlock::ParameterDescriptions() {
    // The names match the keys in PrefabData::Fields and have to change together with them.
    // WeaponBlock starts its own list from this one.
    return {
        {.name = "health",
         .meaning = "Damage it takes to break; shown on the block as a whole number. A block breaks "
                    "once 0.5 or less is left.",
         .units = "damage",
         .min = 1.0,
         .max = 100000.0,
         .alsoCalled = {"HP", "hitPoints", "life"}},
        {.name = "myColor", .meaning = "Colour of the body.", .values = {"GREEN", "YELLOW", "PURPLE"}},
        {.name = "isRightMove",
         .meaning = "Slides from side to side (between x -1.8 and 1.8) once the runner is near."},
        {.name = "moveAmaount", .meaning = "Sliding speed.", .units = "units/s", .min = 0.0, .max = 20.0},
    };
}

}  // namespace Corvane
