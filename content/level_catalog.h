#pragma once
// The level templates a designer places, with what each does to the runner and its parameter
// descriptions: the source of the template reference and of the level checker.
#include <vector>

#include "level/parameter_description.h"

namespace content {

std::vector<Corvane::Tools::LevelEditor::LevelTemplateInfo> LevelTemplateCatalog();

}  // namespace content
