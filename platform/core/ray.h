#pragma once
// A half-line in world space: the camera's screen rays and ray casts use it.
#include <glm/glm.hpp>

namespace platform {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
