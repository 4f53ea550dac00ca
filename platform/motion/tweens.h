#pragma once
// Tweens of particular targets. Each returns the handle for setting options:
//
//   Tweens::LocalMoveY(transform, 3.0f, 0.5f).SetEase(Ease::InOutCirc).OnComplete([] { ... });
//   Tweens::Rotate(transform, {0, 720, 0}, 1.0f, RotateMode::FastBeyond360);
//   Tweens::PunchScale(transform, {0.2f, 0.2f, 0.2f}, 0.3f, 10, 1.0f);
//   Tweens::Float(owner, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.25f);
//
// Durations are seconds per loop (units per second after SetSpeedBased). Other headers may add
// overloads to this namespace for their own types (text and image colour, fill).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "platform/motion/tween_manager.h"

namespace platform {

class Component;
class GameObject;
class Transform;

namespace Tweens {

// Whom a generic tween belongs to: the component or object whose destruction ends it and by
// which it is killed. It also names the scene whose manager runs the tween.
struct Owner {
    Owner(Component& component);
    Owner(GameObject& object);
    Object* object;
    TweenManager* manager;
    // A second identity TweenManager::KillByKey ends the tween by (the material it colours).
    const void* killKey = nullptr;
};

// --- transforms ---
Tween Move(Transform& target, const glm::vec3& end, float duration);
Tween MoveX(Transform& target, float end, float duration);
Tween MoveY(Transform& target, float end, float duration);
Tween MoveZ(Transform& target, float end, float duration);
Tween LocalMove(Transform& target, const glm::vec3& end, float duration);
Tween LocalMoveX(Transform& target, float end, float duration);
Tween LocalMoveY(Transform& target, float end, float duration);
Tween LocalMoveZ(Transform& target, float end, float duration);

// End as Euler angles in degrees, or as a rotation (which FastBeyond360 reads as its Euler angles).
Tween Rotate(Transform& target, const glm::vec3& endEuler, float duration,
             RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& target, const glm::quat& end, float duration, RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& target, const glm::vec3& endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& target, const glm::quat& end, float duration,
                  RotateMode mode = RotateMode::Fast);

// Local scale.
Tween Scale(Transform& target, const glm::vec3& end, float duration);
Tween Scale(Transform& target, float end, float duration);

// Shakes the local value around the one it has when the tween starts, by `punch` (an offset;
// Euler degrees for rotation) swinging back and forth about vibrato times a second, each swing
// smaller; elasticity 0..1 is how far it swings past the start on the way back. Ends exactly at
// the start value.
Tween PunchPosition(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchRotation(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween PunchScale(Transform& target, const glm::vec3& punch, float duration, int vibrato = 10,
                 float elasticity = 1.0f);

// Moves to `end` in `jumps` arcs, each rising `jumpPower` above the straight path. The ease
// shapes the travel along the path; the arcs are evenly spaced in time.
Tween Jump(Transform& target, const glm::vec3& end, float jumpPower, int jumps, float duration);
Tween LocalJump(Transform& target, const glm::vec3& end, float jumpPower, int jumps, float duration);

// --- generic values ---
Tween Float(Owner owner, std::function<float()> getter, std::function<void(float)> setter, float end,
            float duration);
Tween Vector2(Owner owner, std::function<glm::vec2()> getter, std::function<void(const glm::vec2&)> setter,
              const glm::vec2& end, float duration);
Tween Vector3(Owner owner, std::function<glm::vec3()> getter, std::function<void(const glm::vec3&)> setter,
              const glm::vec3& end, float duration);
Tween Color(Owner owner, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
            const glm::vec4& end, float duration);
// Alpha only; the colour's other channels are read at every write.
Tween Fade(Owner owner, std::function<glm::vec4()> getter, std::function<void(const glm::vec4&)> setter,
           float alpha, float duration);
// A value from `from` to `to`, handed to `onValue` at every write (counters, custom curves).
Tween Value(Owner owner, float from, float to, float duration, std::function<void(float)> onValue);

// Kills every tween of `target` in its scene; returns how many.
int Kill(Component& target, bool complete = false);

}  // namespace Tweens
}  // namespace platform
