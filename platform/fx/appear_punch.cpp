#include "platform/fx/appear_punch.h"

#include <glm/glm.hpp>

#include "platform/core/transform.h"
#include "platform/motion/tweens.h"

namespace platform {

void AppearPunch::Start() {
    const Transform* parent = transform().parent();
    if (!parent || glm::length(parent->localScale()) > 1e-4f) return;
    // A punch is relative to the rest scale, so a scaled model pops by the same share.
    const glm::vec3 rest = transform().localScale();
    Tweens::PunchScale(transform(), punch * rest, seconds, vibrato, elasticity).SetDelay(delay);
    popped_ = true;
}

}  // namespace platform
