#pragma once
// The finish: the level template "Finish" (the finish area with its row of slots) and
// "FinishSlot", one slot of the row, which the row builds.
namespace platform {
class TemplateLibrary;
}

namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

void AddFinishTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);
void RegisterFinishSlotTemplate(platform::TemplateLibrary& templates);

}  // namespace content
