#pragma once
// A virtual camera: a shot the main camera can take. It keeps its own transform at `follow`'s
// position plus an offset (damped per axis) and turned towards `lookAt` (damped too). The
// CameraBrain on the main camera copies the live virtual camera with the highest priority — one
// that is enabled on an active object — and blends when that changes.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/behaviour.h"

namespace platform {

// What a virtual camera (or a blend of two) puts on the main camera.
struct CameraState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

enum class FollowBinding : uint8_t {
    World,           // the offset is in world axes
    TargetRotation,  // the offset turns with the follow target
};

class VirtualCamera : public Behaviour {
  public:
    int priority = 10;
    Ref<Transform> follow;
    Ref<Transform> lookAt;
    glm::vec3 followOffset{0.0f, 5.0f, -8.0f};
    FollowBinding binding = FollowBinding::World;
    // Seconds to cover nearly all (99 %) of the way to the wanted position, per world axis; 0 sticks.
    glm::vec3 damping{0.5f, 0.5f, 0.0f};
    // Offset of the point looked at from the look-at target.
    glm::vec3 lookAtOffset{0.0f};
    // Seconds for the aim to catch up; 0 aims exactly.
    float lookAtDamping = 0.0f;
    // Lens; 0 keeps the main camera's own field of view.
    float fieldOfView = 0.0f;

    // Live: enabled on an object active in the hierarchy.
    bool IsLive() const { return isActiveAndEnabled(); }
    // Moves the transform towards the targets by `dt` seconds of damping (the brain calls this).
    void UpdateCamera(float dt);
    // The next update goes straight to the wanted pose (after a cut or on becoming live).
    void PreviousStateIsInvalid() { snap_ = true; }
    CameraState state(float cameraFov) const;
    // Order of becoming live; among equal priorities the latest wins.
    uint64_t activationStamp() const { return stamp_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool snap_ = true;
    uint64_t stamp_ = 0;
};

}  // namespace platform
