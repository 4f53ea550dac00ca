/*
 * Measures speed as the change in z over frame time: 0.2 units in 0.02 seconds gives 10.
 */
#include "player/runner_animation.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"

namespace Corvane::Tools::Player {

void RunnerAnimation::Start() {
    lastZ_ = transform().position().z;
}

void RunnerAnimation::Update() {
    const float dt = scene().time().deltaTime;
    const float z = transform().position().z;
    // A frame without duration is skipped to avoid dividing by zero.
    if (dt > 0.0f && animator) animator->SetFloat("Speed", (z - lastZ_) / dt);
    lastZ_ = z;
}

}  // namespace Corvane::Tools::Player
