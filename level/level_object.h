#pragma once
#include <memory>
#include <optional>
#include <string>

#include "level/transform_info.h"
#include "platform/io/json_fields.h"

namespace platform {
class JsonDocument;
}

namespace Corvane::Tools::LevelEditor {

// One placed object of a level: which template, its active flag, its parameters and its pose.
struct LevelObject {
    std::string Object;  // template name
    bool ActiveSelf = true;
    std::string ParametersJSON;
    TransformInfo RootTransfrom;  // relative to the level parent
    // Pose of the new object's first child; absent: the child keeps the template's values.
    std::optional<TransformInfo> ChildTransfrom;
    // ParametersJSON as read by LevelData::Parse, which checks it once for the level's load to use;
    // null when the object is given none. Not a member of the file.
    std::shared_ptr<const platform::JsonDocument> parameters;

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("Object", &LevelObject::Object),
                               platform::Field("ActiveSelf", &LevelObject::ActiveSelf),
                               platform::Field("ParametersJSON", &LevelObject::ParametersJSON),
                               platform::Field("RootTransfrom", &LevelObject::RootTransfrom),
                               platform::Field("ChildTransfrom", &LevelObject::ChildTransfrom));
    }
};

}  // namespace Corvane::Tools::LevelEditor
