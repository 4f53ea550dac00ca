/*
 * Moves a virtual camera's own transform towards its follow and look-at targets, and reports the
 * result as a CameraState. Enabling registers the camera, stamps it and requests a snap, so its
 * first update jumps to the wanted pose instead of drifting there.
 */
#include "platform/camera/virtual_camera.h"

#include <cmath>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/render/render_registry.h"

namespace platform {

namespace {

// Fraction of the remaining way covered in `dt` so that `dampTime` seconds cover 99 % of it.
float DampFactor(float dampTime, float dt) {
    // No damping gives 1 even when dt is 0; with damping, a dt of 0 gives 0 and nothing moves.
    if (dampTime <= 0.0f || dt <= 0.0f) return dt > 0.0f || dampTime <= 0.0f ? 1.0f : 0.0f;
    constexpr float kLn100 = 4.60517f;
    // Exponential decay makes the result independent of frame rate: with dampTime 0.5, one step of
    // 0.5 s covers 99 %, and two of 0.25 s cover 90 % each, leaving the same 1 %.
    return 1.0f - std::exp(-kLn100 * dt / dampTime);
}

uint64_t NextStamp() {
    static uint64_t stamp = 0;
    return ++stamp;
}

}  // namespace

void VirtualCamera::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(scene()).virtualCameras, this);
    stamp_ = NextStamp();
    snap_ = true;
}

void VirtualCamera::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(scene()).virtualCameras, this);
}

void VirtualCamera::UpdateCamera(float dt) {
    Transform& t = transform();
    // Read once and cleared, so position and aim snap in the same update.
    const bool snap = snap_;
    snap_ = false;
    if (Transform* target = follow.get()) {
        const glm::vec3 offset =
            binding == FollowBinding::TargetRotation ? target->rotation() * followOffset : followOffset;
        const glm::vec3 wanted = target->position() + offset;
        glm::vec3 p = t.position();
        for (int i = 0; i < 3; ++i)
            p[i] += (wanted[i] - p[i]) * (snap ? 1.0f : DampFactor(damping[i], dt));
        t.SetPosition(p);
    }
    // Aiming comes after the move because the direction starts from the new position.
    if (Transform* target = lookAt.get()) {
        const glm::vec3 dir = target->position() + lookAtOffset - t.position();
        // Closer than about 0.00001 units there is no usable direction to normalize, so the
        // rotation stays.
        if (glm::dot(dir, dir) > 1e-10f) {
            const glm::quat wanted = LookRotation(glm::normalize(dir), Vec3::up);
            const float k = snap ? 1.0f : DampFactor(lookAtDamping, dt);
            t.SetRotation(glm::slerp(t.rotation(), wanted, k));
        }
    }
}

CameraState VirtualCamera::state(float cameraFov) const {
    return {transform().position(), transform().rotation(), fieldOfView > 0.0f ? fieldOfView : cameraFov};
}

}  // namespace platform
