#include "combat/level_block.h"

#include "core/core.h"
#include "core/game_data.h"
#include "platform/game_object.h"
#include "platform/rigidbody.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/tween_manager.h"
#include "platform/tweens.h"

namespace Corvane {

std::string LevelBlock::SaveParameters() {
    return Corvane::Tools::LevelEditor::SaveRecordParameters(Data);
}

void LevelBlock::LoadParameters(const std::string& json) {
    Corvane::Tools::LevelEditor::LoadRecordParameters(json, Data, gameObject().name());
}

void LevelBlock::Die() {
    MoveToDeadLayer();
    platform::GameObject* body = block.get();
    if (!body) {
        DropDollar();
        scene().Destroy(gameObject());
        return;
    }
    platform::Ref<LevelBlock> self(this);
    platform::Ref<platform::GameObject> target(body);
    platform::Tweens::Scale(body->transform(), body->transform().localScale() * 0.1f, 0.1f)
        .OnComplete([self, target] {
            if (!self) return;
            if (target) self->scene().tweens().Kill(target->transform());
            self->DropDollar();
            self->scene().Destroy(self->gameObject());
        });
}

void LevelBlock::DropDollar() {
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    const std::string prefab = data ? data->dollarPrefab : std::string("Money");
    platform::GameObject* dollar = scene().Instantiate(prefab);
    if (!dollar) return;
    if (auto* body = dollar->GetComponent<platform::Rigidbody>()) body->SetIsKinematic(false);
    dollar->transform().SetLocalScale(glm::vec3(0.4f));
    dollar->transform().SetPosition(transform().position() + glm::vec3(0.0f, 1.8f, 0.0f));
}

}  // namespace Corvane
