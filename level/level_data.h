#pragma once
// A level: the objects to create, in creation order. Stored as assets/Levels/Level N.json.
#include <string>
#include <string_view>
#include <vector>

#include "level/level_object.h"
#include "platform/io/json_codec.h"

namespace platform {
class TemplateLibrary;
}

namespace Corvane::Tools::LevelEditor {

struct LevelData {
    std::vector<LevelObject> levelObjects;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("levelObjects", &LevelData::levelObjects));
    }

    // Reads a level file's text, each object's parameters included. A level that can't be used —
    // bad JSON, a member of the wrong type, parameters that aren't a JSON object, or (when
    // `templates` is given) a template that doesn't exist — is an error naming `fileName` and the
    // fault; `out` is then untouched.
    static platform::JsonResult Parse(std::string_view text, std::string_view fileName, LevelData& out,
                                      const platform::TemplateLibrary* templates = nullptr);
};

}  // namespace Corvane::Tools::LevelEditor
