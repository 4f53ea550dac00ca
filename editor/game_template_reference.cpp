#include "editor/game_template_reference.h"

#include "content/scene_records.h"
#include "level/level_template_catalog.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"

namespace editor {

std::vector<Corvane::Tools::LevelEditor::TemplateReference> DescribeGameTemplates(
    platform::Engine& engine, const content::RegisteredContent& registered) {
    // A weapon block's gun takes the weapon records, as in the game scene.
    platform::Scene scratch(engine.services());
    scratch.AddModule<content::SceneRecords>(registered.records);
    return Corvane::Tools::LevelEditor::DescribeLevelTemplates(*registered.catalog, scratch);
}

}  // namespace editor
