#include "player/runner_animation.h"

#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/animator.h"

namespace Corvane::Tools::Player {

namespace {
// Backwards by more than this in one frame is a push back, not the rounding of a still body.
constexpr float kPushBackStep = 0.005f;
}  // namespace

void RunnerAnimation::Start() {
    lastZ_ = lateZ_ = transform().position().z;
}

void RunnerAnimation::Update() {
    const float dt = scene().time().deltaTime;
    const float z = transform().position().z;
    if (dt > 0.0f && animator) animator->SetFloat("Speed", (z - lastZ_) / dt);
    lastZ_ = z;
}

// After the tweens: a push back has moved the body this very frame, so the stagger's first pose
// (which draws the model back out of what was touched) is shown in the frame of the contact.
void RunnerAnimation::LateUpdate() {
    const float z = transform().position().z;
    const bool back = z < lateZ_ - kPushBackStep;
    lateZ_ = z;
    if (back && !movingBack_) {
        ++staggers_;
        if (platform::Animator* a = animator.get()) {
            a->Play(kStaggerState);
            a->Advance(0.0f);
        }
        if (platform::ParticleSystem* sparks = hitSparks.get()) sparks->Emit(hitSparkCount);
    }
    movingBack_ = back;
}

}  // namespace Corvane::Tools::Player
