/*
 * Each state keeps a ref to its controller and skips its work once that ref is empty. The joystick
 * states copy the animator, joystick and body refs when they are built, so replacing those on the
 * controller later doesn't reach a running state; speed is read from the controller on every step.
 * Death copies nothing and looks everything up when it starts and stops.
 */
#pragma once
// The states of PlayerMovementController: one per way of moving, and Death.
#include "platform/core/object.h"
#include "states/state.h"

namespace platform {
class Animator;
class Collider;
class Joystick;
class Rigidbody;
}  // namespace platform

namespace Corvane::Tools::Player {

class PlayerMovementController;

// Sideways by finger drags (and, on desktop, by the arrow keys or A/D), within the clamps.
class MoveWithSwipe : public Corvane::Tools::States::State {
  public:
    explicit MoveWithSwipe(PlayerMovementController& controller);
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void OnDestroy() override;

  private:
    void Unsubscribe();
    platform::Ref<PlayerMovementController> controller_;
    // 0 means not subscribed.
    int listenerId_ = 0;
};

// Moves the transform directly, without a physics body.
class MoveWithJoystick : public Corvane::Tools::States::State {
  public:
    explicit MoveWithJoystick(PlayerMovementController& controller);
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

  private:
    platform::Ref<PlayerMovementController> controller_;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Joystick> joystick;
};

// Splits the work: OnFixedUpdate sets the body's velocity, OnUpdate turns the character.
class MoveWithJoystickRB : public Corvane::Tools::States::State {
  public:
    explicit MoveWithJoystickRB(PlayerMovementController& controller);
    void OnStart() override;
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnStop() override;

  private:
    platform::Ref<PlayerMovementController> controller_;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Joystick> joystick;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<platform::Collider> playerCollider;
};

// Steers like a vehicle: the stick turns the character, which then moves along its own facing.
class FloatWithJoystick : public Corvane::Tools::States::State {
  public:
    explicit FloatWithJoystick(PlayerMovementController& controller);
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

  private:
    platform::Ref<PlayerMovementController> controller_;
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::Joystick> joystick;
    // Copied at construction; a later change on the controller has no effect on this state.
    float rotationSpeed;
};

// Holds the character dead until OnStop brings it back, by the Recover trigger or by swapping the
// model in again.
class Death : public Corvane::Tools::States::State {
  public:
    // Makes every body of the ragdoll kinematic, so it hangs still until the swap.
    explicit Death(PlayerMovementController& controller);
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override;

  private:
    void ToggleRB(bool toggle);
    platform::Ref<PlayerMovementController> controller_;
};

}  // namespace Corvane::Tools::Player
