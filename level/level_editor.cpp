#include "level/level_editor.h"

#include "level/i_level_object.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace Corvane::Tools::LevelEditor {
namespace {

void Apply(platform::Transform& t, const TransformInfo& info) {
    t.SetLocalPosition(info.LocalPosition);
    t.SetLocalRotation(info.LocalRotation);
    t.SetLocalScale(info.LocalScale);
}

}  // namespace

void LevelEditor::LoadData() {
    if (!levelData) return;
    Clear();
    platform::Transform* parent = levelParent.get();
    // Keep the data alive even if a created object replaces it.
    const std::shared_ptr<const LevelData> data = levelData;
    for (const LevelObject& record : data->levelObjects) {
        platform::GameObject* created = scene().Instantiate(record.Object, parent);
        if (!created) {
            platform::Log::Warning("level object \"{}\" skipped: no such template", record.Object);
            continue;
        }
        created->SetName(record.Object);
        // Parameters go in while the object still has the template's own pose and flag.
        if (auto* levelObject = created->GetComponentInChildren<ILevelObject>()) {
            levelObject->LoadParameters(record.ParametersJSON);
        }
        created->SetActive(record.ActiveSelf);
        Apply(created->transform(), record.RootTransfrom);
        if (record.ChildTransfrom && created->transform().childCount() > 0) {
            Apply(*created->transform().GetChild(0), *record.ChildTransfrom);
        }
    }
}

void LevelEditor::Clear() {
    ClearSure = false;
    platform::Transform* parent = levelParent.get();
    if (!parent) return;
    while (parent->childCount() > 0)
        scene().DestroyImmediate(parent->GetChild(0)->gameObject());
}

}  // namespace Corvane::Tools::LevelEditor
