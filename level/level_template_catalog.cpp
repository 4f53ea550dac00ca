/*
 * Keeps template records in one list, searched by name from the front; registering hands over the
 * builders of the records that have one.
 */
#include "level/level_template_catalog.h"

namespace Corvane::Tools::LevelEditor {

void LevelTemplateCatalog::Add(LevelTemplateRecord record) {
    for (LevelTemplateRecord& r : records_)
        if (r.name == record.name) {
            r = std::move(record);
            return;
        }
    records_.push_back(std::move(record));
}

// The pointer leads into records_, so it must not be kept across a later Add.
const LevelTemplateRecord* LevelTemplateCatalog::Find(std::string_view name) const {
    for (const LevelTemplateRecord& r : records_)
        if (r.name == name) return &r;
    return nullptr;
}

void LevelTemplateCatalog::RegisterTemplates(platform::TemplateLibrary& templates) const {
    for (const LevelTemplateRecord& r : records_)
        if (r.build) templates.Register(r.name, r.build);
}

}  // namespace Corvane::Tools::LevelEditor
