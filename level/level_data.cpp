/*
 * Turns a level file's text into a LevelData whose parameters are already parsed, stopping at the
 * first fault. Each object needs a name, a known template when a library is given, and parameter
 * text that is empty or a JSON object.
 */
#include "level/level_data.h"

#include <fmt/format.h>

#include "platform/core/templates.h"
#include "platform/io/json_codec.h"

namespace Corvane::Tools::LevelEditor {

platform::JsonResult LevelData::Parse(std::string_view text, std::string_view fileName, LevelData& out,
                                      const platform::TemplateLibrary* templates) {
    // Everything is read into a local level and moved to out at the end, so a failure on the way
    // can't leave out half filled.
    LevelData level;
    if (auto r = platform::FromJsonOverwrite(text, level); !r) {
        return platform::JsonResult::Fail(fmt::format("{}: {}", fileName, r.error()));
    }
    for (size_t i = 0; i < level.levelObjects.size(); ++i) {
        LevelObject& o = level.levelObjects[i];
        if (o.Object.empty()) {
            return platform::JsonResult::Fail(
                fmt::format("{}: levelObjects[{}].Object: the template name is missing", fileName, i));
        }
        if (templates && !templates->Has(o.Object)) {
            return platform::JsonResult::Fail(
                fmt::format("{}: levelObjects[{}].Object: no template named \"{}\"", fileName, i, o.Object));
        }
        // Empty text leaves parameters unset, which LevelEditor::LoadData passes on as no
        // parameters.
        if (!o.ParametersJSON.empty()) {
            auto params = std::make_shared<platform::JsonDocument>();
            if (auto r = params->Parse(o.ParametersJSON); !r) {
                return platform::JsonResult::Fail(
                    fmt::format("{}: levelObjects[{}].ParametersJSON: {}", fileName, i, r.error()));
            }
            if (!params->View().IsObject()) {
                return platform::JsonResult::Fail(
                    fmt::format("{}: levelObjects[{}].ParametersJSON: expected a JSON object", fileName, i));
            }
            o.parameters = std::move(params);
        }
    }
    out = std::move(level);
    return {};
}

}  // namespace Corvane::Tools::LevelEditor
