/*
 * Builds the scene from a level's records and empties it again. LoadData clears the parent, then
 * for each record creates the object, hands over its parameters, and last sets its active flag and
 * pose. The record's place in the list ties the object's marker and its run log entry together, so
 * skipped records keep their place too.
 */
#include "level/level_editor.h"

#include <fmt/format.h>

#include <optional>

#include "level/i_level_object.h"
#include "level/level_object_marker.h"
#include "level/run_log.h"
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
    // Without data this succeeds and leaves what was built before in place.
    if (!levelData) return true;
    Clear();
    platform::Transform* parent = levelParent.get();
    // Keep the data alive even if a created object replaces it.
    const std::shared_ptr<const LevelData> data = levelData;
    RunLog* log = RunLog::Of(scene());
    if (log) log->BeginLevel();
    for (size_t i = 0; i < data->levelObjects.size(); ++i) {
        const LevelObject& record = data->levelObjects[i];
        // Logged before the object is created, so that a record whose template is missing still
        // takes its entry and later ones keep matching i.
        if (log) log->AddObject(record.Object, record.RootTransfrom.LocalPosition.z);
        platform::GameObject* created = scene().Instantiate(record.Object, parent);
        if (!created) {
            if (log) log->NoteOutcome(static_cast<int>(i), RunLog::Outcome::Missing);
            platform::Log::Warning("level object \"{}\" skipped: no such template", record.Object);
            continue;
        }
        created->SetName(record.Object);
        created->AddComponent<LevelObjectMarker>().index = static_cast<int>(i);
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
        // A child pose is dropped silently when the object has no child to take it.
        if (record.ChildTransfrom && created->transform().childCount() > 0) {
            Apply(*created->transform().GetChild(0), *record.ChildTransfrom);
        }
    }
    return true;
}

void LevelEditor::Clear() {
    ClearSure = false;
    platform::Transform* parent = levelParent.get();
    if (!parent) return;
    // DestroyImmediate has to take the child out at once: childCount ends the loop, and child 0 is
    // a new one each time.
    while (parent->childCount() > 0)
        scene().DestroyImmediate(parent->GetChild(0)->gameObject());
}

}  // namespace Corvane::Tools::LevelEditor
