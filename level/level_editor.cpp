#include "level/level_editor.h"

#include <fmt/format.h>

#include <optional>

#include "level/i_level_object.h"
#include "level/level_object_marker.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/io/json_codec.h"

namespace Corvane::Tools::LevelEditor {
namespace {

void Apply(platform::Transform& t, const TransformInfo& info) {
    t.SetLocalPosition(info.LocalPosition);
    t.SetLocalRotation(info.LocalRotation);
    t.SetLocalScale(info.LocalScale);
}

}  // namespace

bool LevelEditor::LoadData() {
    loadError_.clear();
    if (!levelData) return true;
    Clear();
    platform::Transform* parent = levelParent.get();
    // Keep the data alive even if a created object replaces it.
    const std::shared_ptr<const LevelData> data = levelData;
    outcomes_.clear();
    for (size_t i = 0; i < data->levelObjects.size(); ++i) {
        const LevelObject& record = data->levelObjects[i];
        outcomes_.push_back({static_cast<int>(i), record.Object, record.RootTransfrom.LocalPosition.z, ""});
        platform::GameObject* created = scene().Instantiate(record.Object, parent);
        if (!created) {
            outcomes_.back().outcome = "missing";
            platform::Log::Warning("level object \"{}\" skipped: no such template", record.Object);
            continue;
        }
        created->SetName(record.Object);
        auto& marker = created->AddComponent<LevelObjectMarker>();
        marker.editor = this;
        marker.index = static_cast<int>(i);
        // Parameters go in while the object still has the template's own pose and flag.
        if (auto* levelObject = created->GetComponentInChildren<ILevelObject>()) {
            std::optional<platform::JsonView> parameters;
            if (record.parameters) parameters = record.parameters->View();
            if (auto r = levelObject->LoadParameters(parameters); !r) {
                loadError_ =
                    fmt::format("levelObjects[{}] ({}).ParametersJSON.{}", i, record.Object, r.error());
                return false;
            }
        }
        created->SetActive(record.ActiveSelf);
        Apply(created->transform(), record.RootTransfrom);
        if (record.ChildTransfrom && created->transform().childCount() > 0) {
            Apply(*created->transform().GetChild(0), *record.ChildTransfrom);
        }
    }
    return true;
}

std::vector<LevelEditor::ObjectOutcome> LevelEditor::OutcomesAt(float runnerZ) const {
    std::vector<ObjectOutcome> out = outcomes_;
    for (ObjectOutcome& o : out)
        if (o.outcome.empty()) o.outcome = runnerZ > o.z ? "passed" : "ahead";
    return out;
}

void LevelEditor::NoteOutcome(int index, std::string_view outcome) {
    if (index < 0 || static_cast<size_t>(index) >= outcomes_.size()) return;
    std::string& current = outcomes_[static_cast<size_t>(index)].outcome;
    if (outcome == "hit runner" && !current.empty()) return;
    current = outcome;
}

void LevelEditor::Clear() {
    ClearSure = false;
    platform::Transform* parent = levelParent.get();
    if (!parent) return;
    while (parent->childCount() > 0)
        scene().DestroyImmediate(parent->GetChild(0)->gameObject());
}

}  // namespace Corvane::Tools::LevelEditor
