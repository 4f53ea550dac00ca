#pragma once
// Ready-made movement for a player character: sideways swiping on a fixed track, walking with an
// on-screen joystick (moving the transform or driving a physics body), or floating with a
// joystick. Death ends movement with an animation trigger or a ragdoll swap.
#include "platform/core/object.h"
#include "states/state_machine.h"

namespace platform {
class Animator;
class Collider;
class GameObject;
class Joystick;
class Rigidbody;
}  // namespace platform

namespace Corvane::Tools::Player {

class PlayerMovementController : public Corvane::Tools::States::StateMachine {
  public:
    enum class MoveTypes : int32_t { Swipe = 0, JoystickWalk = 1, JoystickFloat = 2 };

    MoveTypes moveType = MoveTypes::Swipe;
    // Joystick modes: units per second at full deflection.
    float speed = 1.0f;
    // Bounds of the local x in the swipe mode; the owner rewrites them as the run goes.
    float minSwipeClamp = 0.0f;
    float maxSwipeClamp = 0.0f;
    // Forward speed for the owner; the movement states don't read it.
    float moveSpeed = 3.0f;
    // Swipe gain: local x per pixel of finger movement per second of frame.
    float sensitivity = 3.0f;
    bool moveWithPhsyics = false;
    float rotationSpeed = 5.0f;
    bool limitWithNavmesh = false;
    bool dieWithRagdoll = false;
    // Desktop steering: local x per second while the arrow keys or A/D are held (swipe mode).
    float keySteerSpeed = 6.0f;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> ragdoll;
    // The path-finding agent; only its enabled flag is set (there is no navigation mesh here).
    platform::Ref<platform::Behaviour> navMesh;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::Collider> playerCollider;

    void Awake() override;
    void Start() override;
    // Ends movement: a death animation, or the ragdoll takes over from the model.
    void Die();

    // Local x after a swipe of `pixels` over a frame of `deltaTime`, within the clamps.
    float SwipedX(float x, float pixels, float deltaTime) const;
};

}  // namespace Corvane::Tools::Player
