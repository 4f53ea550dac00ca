#pragma once
// The reference of the level templates, made from the code: each record's template is built once
// in a scratch scene, so its parameters, their types and defaults are the ones a level really gets,
// and its footprint is measured from what it draws and collides with. The records add what the
// parameters mean, their units and valid values, the room each takes on the track and what it
// does to the runner. Printed as Markdown (docs/templates.md) or JSON.
#include <string>
#include <vector>

#include "level/level_template_catalog.h"
#include "platform/core/bounds.h"

namespace platform {
class Scene;
}

namespace Corvane::Tools::LevelEditor {

struct ParameterReference {
    ParameterDescription description;
    std::string type;         // "bool", "integer", "number", "enum", "string", "object", "array"
    std::string defaultJson;  // the template's own value, as JSON text
};

struct TemplateReference {
    LevelTemplateRecord record;
    std::vector<ParameterReference> parameters;
    bool built = false;         // false: no template of that name in the library
    platform::Bounds measured;  // at scale 1, around the template's origin
    // Disagreements between the code and the descriptions: a parameter the object saves that has no
    // description, or a description the object doesn't save. Empty when the reference is complete.
    std::vector<std::string> problems;

    const ParameterReference* FindParameter(const std::string& name) const;
};

// Builds each template of `catalog` in `scratch` (and destroys it again).
std::vector<TemplateReference> DescribeLevelTemplates(const LevelTemplateCatalog& catalog,
                                                      platform::Scene& scratch);

std::string TemplateReferenceMarkdown(const std::vector<TemplateReference>& templates);
std::string TemplateReferenceJson(const std::vector<TemplateReference>& templates);

}  // namespace Corvane::Tools::LevelEditor
