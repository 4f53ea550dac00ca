#pragma once
// The six planes of a view-projection matrix, for keeping what a camera cannot see out of its frame.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/bounds.h"

namespace platform {

struct Frustum {
    std::array<glm::vec4, 6> planes;  // normals point inwards

    explicit Frustum(const glm::mat4& viewProjection) {
        const glm::mat4 t = glm::transpose(viewProjection);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (auto& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    // False only when the box lies wholly outside one plane.
    bool Visible(const Bounds& b) const {
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            const float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

}  // namespace platform
