/*
 * Advances an object's local x each step and reverses its direction at either end.
 */
#include "gates/side_slide.h"

#include "platform/core/transform.h"

namespace Corvane::Gameplay::Gate {

void SideSlide::Step(platform::Transform& placed, float dt) {
    glm::vec3 p = placed.localPosition();
    float x = p.x + dt * (movingRight_ ? kSpeed : -kSpeed);
    // Clamping drops the overshoot: from 1.54, a rightward step of 0.1 s would reach 1.74 but ends
    // at 1.55.
    if (x > kRightTurn) {
        movingRight_ = false;
        x = kRightTurn;
    } else if (x < kLeftTurn) {
        movingRight_ = true;
        x = kLeftTurn;
    }
    p.x = x;
    placed.SetLocalPosition(p);
}

}  // namespace Corvane::Gameplay::Gate
