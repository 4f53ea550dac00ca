/*
 * Pairs each part of a local pose with its key for the JSON field code; a default-made pose
 * changes nothing.
 */
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/io/json_fields.h"

namespace Corvane::Tools::LevelEditor {

// A local pose as stored in level files.
struct TransformInfo {
    glm::vec3 LocalPosition{0.0f};
    // The constructor takes w first, so this is no rotation.
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalScale{1.0f};

    static constexpr auto Fields() {
        return std::make_tuple(platform::Field("LocalPosition", &TransformInfo::LocalPosition),
                               platform::Field("LocalRotation", &TransformInfo::LocalRotation),
                               platform::Field("LocalScale", &TransformInfo::LocalScale));
    }
};

}  // namespace Corvane::Tools::LevelEditor
