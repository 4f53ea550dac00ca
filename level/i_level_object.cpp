/*
 * Parses parameter text and passes the object a view of it; the document is local, so it lasts
 * only until LoadParameters returns.
 */
#include "level/i_level_object.h"

namespace Corvane::Tools::LevelEditor {

platform::JsonResult LoadParametersText(ILevelObject& object, std::string_view json) {
    if (json.empty()) return object.LoadParameters(std::nullopt);
    platform::JsonDocument document;
    if (auto r = document.Parse(json); !r) return r;
    if (!document.View().IsObject()) return platform::JsonResult::Fail("expected a JSON object");
    return object.LoadParameters(document.View());
}

}  // namespace Corvane::Tools::LevelEditor
