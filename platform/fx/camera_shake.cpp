/*
 * Moves an offset between random points in the unit disc, scaled by an amplitude that fades to
 * zero. Shake finds the camera and starts or replaces the shake through Begin; Update then
 * advances it by unscaled time, so it also runs while the game is paused.
 */
#include "platform/fx/camera_shake.h"

#include <algorithm>

#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

namespace platform {

void CameraShake::Shake(Scene& scene, float amplitude, float duration, float frequency) {
    Camera* camera = Camera::main(scene);
    if (!camera || amplitude <= 0.0f || duration <= 0.0f) return;
    camera->gameObject().GetOrAddComponent<CameraShake>().Begin(amplitude, duration, frequency);
}

void CameraShake::Begin(float amplitude, float duration, float frequency) {
    // Strength left, falling linearly: amplitude 1 at half time counts as 0.5, so a new 0.4 is
    // ignored and a 0.6 takes over.
    const float left = duration_ > 0.0f ? amplitude_ * remaining_ / duration_ : 0.0f;
    if (shaking() && left > amplitude) return;
    amplitude_ = amplitude;
    duration_ = duration;
    remaining_ = duration;
    frequency_ = std::max(frequency, 1.0f);
    from_ = offset_ / amplitude;  // carries on from where a running shake is
    to_ = RandomDirection();
    phase_ = 0.0f;
}

glm::vec3 CameraShake::RandomDirection() {
    const glm::vec2 d = scene().random().InsideUnitCircle();
    return {d.x, d.y, 0.0f};
}

void CameraShake::Advance(float dt) {
    if (!shaking()) {
        offset_ = glm::vec3(0.0f);
        return;
    }
    remaining_ = std::max(remaining_ - dt, 0.0f);
    phase_ += dt * frequency_;
    // A long frame can pass several targets: 0.1 s at 25 a second adds 2.5, so at least two are
    // drawn and the remainder is kept.
    while (phase_ >= 1.0f) {
        phase_ -= 1.0f;
        from_ = to_;
        to_ = RandomDirection();
    }
    // Smooth between random points, fading with the square of the time left.
    const float s = phase_ * phase_ * (3.0f - 2.0f * phase_);
    const float fade = duration_ > 0.0f ? remaining_ / duration_ : 0.0f;
    offset_ = glm::mix(from_, to_, s) * amplitude_ * fade * fade;
}

void CameraShake::Update() {
    Advance(scene().time().unscaledDeltaTime);
}

void CameraShake::OnDisable() {
    remaining_ = 0.0f;
    offset_ = glm::vec3(0.0f);
}

}  // namespace platform
