/*
 * Tests axis-aligned boxes one axis at a time with inclusive comparisons, so a point on a face is
 * contained and touching boxes intersect.
 */
#include "platform/core/bounds.h"

#include <cmath>

namespace platform {

bool Bounds::Contains(const glm::vec3& p) const {
    const glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    // Centres 3 apart with extents 1 and 2 on that axis just touch: 3 <= 3.
    const glm::vec3 d = glm::abs(center - o.center);
    const glm::vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

}  // namespace platform
