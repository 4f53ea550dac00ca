#include "platform/motion/frame_tweens.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform {
namespace {

// One step a frame, always: a frame that took no time (a paused game) still waits for the next
// one, so a motion never spins within a frame.
Routine LinearSteps(Ref<Transform> self, Ref<Transform> target, float time) {
    const glm::vec3 initPos = self->position();
    float timer = 0.0f;
    while (true) {
        if (!self || !target) co_return;
        self->SetPosition(glm::mix(initPos, target->position(), std::min(timer, 1.0f)));
        const float dt = self->scene().time().deltaTime;
        timer += time > 0.0f ? dt / time : 1.0f;
        co_await NextFrame();
        if (!self || !target) co_return;
        if (timer >= 1.0f) break;
    }
    self->SetPosition(target->position());
    self->SetParent(target.get(), true);
}

Routine FollowSteps(Ref<Transform> self, Ref<Transform> target, float speed, float endDistance, bool lookAt) {
    while (true) {
        if (!self || !target) co_return;
        const glm::vec3 goal = target->position();
        if (glm::distance(self->position(), goal) <= endDistance) {
            self->SetParent(target.get(), true);
            co_return;
        }
        const float f = std::clamp(self->scene().time().deltaTime * speed, 0.0f, 1.0f);
        const glm::vec3 p = self->position() + (goal - self->position()) * f;
        self->SetPosition(p);
        if (lookAt) {
            const glm::vec3 forward = self->forward();
            const glm::vec3 look = forward + ((goal - p) - forward) * f;
            // Straight up or down, or nothing at all, has no turn that keeps world up as up.
            if (glm::length(look) > 1e-5f && glm::length(glm::cross(glm::normalize(look), Vec3::up)) > 1e-4f)
                self->SetRotation(LookRotation(glm::normalize(look), Vec3::up));
        }
        co_await NextFrame();
    }
}

}  // namespace

void FrameTweens::LinearTween(Transform& self, Transform& target, float time) {
    self.SetParent(nullptr, true);
    self.scene().routines().Start(nullptr, LinearSteps(Ref<Transform>(&self), Ref<Transform>(&target), time));
}

void FrameTweens::FollowTween(Transform& self, Transform& target, float speed, float endDistance,
                              bool lookAt) {
    self.SetParent(nullptr, true);
    self.scene().routines().Start(
        nullptr, FollowSteps(Ref<Transform>(&self), Ref<Transform>(&target), speed, endDistance, lookAt));
}

}  // namespace platform
