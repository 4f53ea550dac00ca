#pragma once
// The records of every level template, in the order the reference lists them. The content makes
// one and registers its builders; whatever reads levels gets it handed (the level checker, the
// reference) or finds it on the scene's level editor (the map, the built-in player).
#include <string_view>
#include <vector>

#include "level/level_template_record.h"

namespace platform {
class TemplateLibrary;
}

namespace Corvane::Tools::LevelEditor {

class LevelTemplateCatalog {
  public:
    // A second record of a name replaces the first, in its place.
    void Add(LevelTemplateRecord record);
    const LevelTemplateRecord* Find(std::string_view name) const;
    const std::vector<LevelTemplateRecord>& records() const { return records_; }

    // Registers each record's builder under its name.
    void RegisterTemplates(platform::TemplateLibrary& templates) const;

  private:
    std::vector<LevelTemplateRecord> records_;
};

}  // namespace Corvane::Tools::LevelEditor
