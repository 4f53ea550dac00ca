#pragma once
// The reference of the game's own level templates, each built once as the game scene builds it:
// what the editor places and the checker checks against.
#include <vector>

#include "content/game_content.h"
#include "level/level_file_reference.h"
#include "level/template_reference.h"

namespace platform {
class Engine;
}

namespace editor {

std::vector<Corvane::Tools::LevelEditor::TemplateReference> DescribeGameTemplates(
    platform::Engine& engine, const content::RegisteredContent& registered);

// The pace and the guns' figures of the level file page, from the game's data files and rules.
Corvane::Tools::LevelEditor::LevelFileFacts GameLevelFileFacts(
    const content::GameRecords& records,
    const std::vector<Corvane::Tools::LevelEditor::TemplateReference>& reference);

}  // namespace editor
