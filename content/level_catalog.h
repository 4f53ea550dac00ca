#pragma once
// Every level template's record, each added by the file that builds the template, in the order
// the reference lists them.
#include "level/level_template_catalog.h"

namespace content {

Corvane::Tools::LevelEditor::LevelTemplateCatalog GameLevelTemplates();

}  // namespace content
