/*
 * Turns swipes, keys or a joystick into motion, one way at a time, and handles death by animation
 * or ragdoll. The joystick states show the stick in OnStart, hide it in OnStop, and in between
 * read its deflection, move the character and pass the deflection's length to the animator as
 * Speed. Swiping runs through a finger listener instead, added in OnStart and dropped in OnStop or
 * OnDestroy. Where OnStart switches bodies, colliders or the ragdoll, OnStop switches them the
 * other way, so the two have to run as a pair.
 */
#include "kit/movement_states.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "kit/player_movement_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/finger_gestures.h"
#include "platform/input/input.h"
#include "platform/motion/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/joystick.h"

namespace Corvane::Tools::Player {
namespace {

void ShowJoystick(const platform::Ref<platform::Joystick>& joystick, bool show) {
    if (platform::Joystick* j = joystick.get()) j->gameObject().SetActive(show);
}

// Lays the stick on the ground plane: horizontal becomes x, vertical becomes z. A missing joystick
// reads like a centred one, so the states that use it give no sideways or forward motion.
glm::vec3 Deflection(const platform::Ref<platform::Joystick>& joystick) {
    if (platform::Joystick* j = joystick.get()) return {j->Horizontal(), 0.0f, j->Vertical()};
    return glm::vec3(0.0f);
}

void SetSpeedParameter(const platform::Ref<platform::Animator>& animator, float value) {
    if (platform::Animator* a = animator.get()) a->SetFloat("Speed", value);
}

// Depth first, each parent before its children. Death relies on this: two trees of the same shape
// give lists that match index by index, and a parent is posed before the bones that hang from it.
void CollectTree(platform::Transform& t, std::vector<platform::Transform*>& out) {
    out.push_back(&t);
    for (platform::Transform* child : t.children())
        CollectTree(*child, out);
}

}  // namespace

// --- MoveWithSwipe ---

MoveWithSwipe::MoveWithSwipe(PlayerMovementController& controller) : controller_(controller) {}

void MoveWithSwipe::OnStart() {
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    // The listener captures a ref to the controller rather than this state, and does nothing once
    // the controller is gone.
    platform::Ref<PlayerMovementController> owner = controller_;
    listenerId_ =
        platform::LeanTouch::OnFingerUpdate(c->scene()).AddListener([owner](const platform::LeanFinger& f) {
            PlayerMovementController* mc = owner.get();
            if (!mc) return;
            platform::Transform& t = mc->transform();
            glm::vec3 p = t.localPosition();
            p.x = mc->SwipedX(p.x, f.ScreenDelta().x, mc->scene().time().deltaTime);
            t.SetLocalPosition(p);
        });
}

void MoveWithSwipe::OnUpdate() {
    // Desktop players may also steer with the keyboard, within the same clamps.
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    const platform::Input* input = c->scene().services().input;
    if (!input) return;
    // Each side counts once however many of its keys are down, and the two sides cancel out: left
    // arrow plus D gives 0 and leaves x alone.
    float dir = 0.0f;
    if (input->GetKey(platform::KeyCode::LeftArrow) || input->GetKey(platform::KeyCode::A)) dir -= 1.0f;
    if (input->GetKey(platform::KeyCode::RightArrow) || input->GetKey(platform::KeyCode::D)) dir += 1.0f;
    if (dir == 0.0f) return;
    platform::Transform& t = c->transform();
    glm::vec3 p = t.localPosition();
    // The min is taken before the max, as in SwipedX, because std::clamp is undefined for crossed
    // bounds. At x 1.9 with keySteerSpeed 6, a 0.02 s frame and maxSwipeClamp 2, 1.9 + 0.12 = 2.02
    // becomes 2.
    p.x = std::max(std::min(p.x + dir * c->keySteerSpeed * c->scene().time().deltaTime, c->maxSwipeClamp),
                   c->minSwipeClamp);
    t.SetLocalPosition(p);
}

// OnStop and OnDestroy both come here; clearing the id turns a second call into a no-op. The id is
// cleared even if the controller is gone and its scene can't be reached.
void MoveWithSwipe::Unsubscribe() {
    if (listenerId_ == 0) return;
    if (PlayerMovementController* c = controller_.get())
        platform::LeanTouch::OnFingerUpdate(c->scene()).RemoveListener(listenerId_);
    listenerId_ = 0;
}

void MoveWithSwipe::OnStop() {
    Unsubscribe();
}

void MoveWithSwipe::OnDestroy() {
    Unsubscribe();
}

// --- MoveWithJoystick ---

MoveWithJoystick::MoveWithJoystick(PlayerMovementController& controller)
    : controller_(controller), animator(controller.animator), joystick(controller.joystick) {}

void MoveWithJoystick::OnStart() {
    ShowJoystick(joystick, true);
}

void MoveWithJoystick::OnUpdate() {
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    const glm::vec3 input = Deflection(joystick);
    platform::Transform& t = c->transform();
    // A centred stick gives no direction to look in, so the last facing stays.
    if (glm::dot(input, input) > 0.0f) t.LookAt(t.position() + input);
    // The step is proportional to the deflection: half a stick at speed 4 covers 2 units per
    // second.
    t.SetPosition(t.position() + input * c->speed * c->scene().time().deltaTime);
    SetSpeedParameter(animator, glm::length(input));
}

void MoveWithJoystick::OnStop() {
    ShowJoystick(joystick, false);
}

// --- MoveWithJoystickRB ---

MoveWithJoystickRB::MoveWithJoystickRB(PlayerMovementController& controller)
    : controller_(controller),
      animator(controller.animator),
      joystick(controller.joystick),
      rb(controller.rb),
      playerCollider(controller.playerCollider) {}

// OnStop leaves the body kinematic and the collider a trigger. Both are turned back here, since a
// kinematic body isn't moved by forces and a trigger doesn't block.
void MoveWithJoystickRB::OnStart() {
    ShowJoystick(joystick, true);
    if (platform::Rigidbody* body = rb.get()) body->SetIsKinematic(false);
    if (platform::Collider* col = playerCollider.get()) col->SetIsTrigger(false);
}

void MoveWithJoystickRB::OnFixedUpdate() {
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    const glm::vec3 input = Deflection(joystick);
    // The stick sets x and z only. Keeping the body's own y lets falling go on while the player
    // steers.
    if (platform::Rigidbody* body = rb.get())
        body->SetVelocity({input.x * c->speed, body->velocity().y, input.z * c->speed});
    SetSpeedParameter(animator, glm::length(input));
}

void MoveWithJoystickRB::OnUpdate() {
    // Only the facing here: the body's velocity does the moving, so the transform isn't moved
    // twice.
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    const glm::vec3 input = Deflection(joystick);
    platform::Transform& t = c->transform();
    if (glm::dot(input, input) > 0.0f) t.LookAt(t.position() + input);
    SetSpeedParameter(animator, glm::length(input));
}

void MoveWithJoystickRB::OnStop() {
    ShowJoystick(joystick, false);
    if (platform::Rigidbody* body = rb.get()) body->SetIsKinematic(true);
    if (platform::Collider* col = playerCollider.get()) col->SetIsTrigger(true);
}

// --- FloatWithJoystick ---

FloatWithJoystick::FloatWithJoystick(PlayerMovementController& controller)
    : controller_(controller),
      animator(controller.animator),
      joystick(controller.joystick),
      rotationSpeed(controller.rotationSpeed) {}

void FloatWithJoystick::OnStart() {
    ShowJoystick(joystick, true);
}

void FloatWithJoystick::OnUpdate() {
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    const glm::vec3 input = Deflection(joystick);
    const float m = glm::length(input);
    // Speed is set before the dead zone is tested, so the animator still gets small deflections
    // and the return to 0. Below 0.05 the character neither turns nor moves.
    SetSpeedParameter(animator, m);
    if (m < 0.05f) return;
    const float dt = c->scene().time().deltaTime;
    // Capped at 1 for long frames: with rotationSpeed 5, a 0.02 s frame gives 0.1, while a 0.5 s
    // frame gives 1 instead of 2.5.
    const float t = std::clamp(dt * rotationSpeed, 0.0f, 1.0f);
    platform::Transform& tr = c->transform();
    const glm::vec3 f = tr.forward();
    const glm::vec3 target = input - f;
    const glm::vec3 forward = f + (target - f) * t;
    // A vector of almost no length has no direction to look in, so the facing is left as it is.
    if (glm::dot(forward, forward) > 1e-12f) tr.LookAt(tr.position() + forward);
    // The step goes along the facing, not along the stick; the deflection only scales its length.
    tr.SetPosition(tr.position() + m * (tr.forward() * dt * c->speed));
}

void FloatWithJoystick::OnStop() {
    ShowJoystick(joystick, false);
}

// --- Death ---

Death::Death(PlayerMovementController& controller) : controller_(controller) {
    ToggleRB(false);
}

// True hands the ragdoll's bodies over to physics, false holds them still. Without a ragdoll
// nothing happens.
void Death::ToggleRB(bool toggle) {
    PlayerMovementController* c = controller_.get();
    if (!c || !c->ragdoll) return;
    for (platform::Rigidbody* body : c->ragdoll->GetComponentsInChildren<platform::Rigidbody>(true))
        body->SetIsKinematic(!toggle);
}

void Death::OnStart() {
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    // The animated death leaves the collider and the body as they are; only the ragdoll swap below
    // changes them.
    if (!c->dieWithRagdoll) {
        if (platform::Animator* a = c->animator.get()) a->SetTrigger("Die");
        return;
    }
    if (platform::Collider* col = c->playerCollider.get()) col->SetEnabled(false);
    if (c->moveWithPhsyics)
        if (platform::Rigidbody* body = c->rb.get()) body->SetIsKinematic(true);
    platform::Animator* a = c->animator.get();
    platform::GameObject* doll = c->ragdoll.get();
    if (a && doll) {
        // The ragdoll starts from the model's last pose, bone by bone.
        std::vector<platform::Transform*> model, copy;
        CollectTree(a->transform(), model);
        CollectTree(doll->transform(), copy);
        // Bones are paired by their place in the lists, not by name, so both hierarchies need the
        // same shape and child order. If the sizes differ, only the shared front part is posed.
        const size_t n = std::min(model.size(), copy.size());
        for (size_t i = 0; i < n; ++i)
            copy[i]->SetPositionAndRotation(model[i]->position(), model[i]->rotation());
    }
    // The order matters: the pose is copied first, then the doll replaces the model, and its
    // bodies are released last so that physics starts from the finished pose.
    if (doll) doll->SetActive(true);
    if (a) a->gameObject().SetActive(false);
    ToggleRB(true);
}

// Reverses the branch OnStart took by reading the flags again, so dieWithRagdoll and
// moveWithPhsyics must not change while this state is active.
void Death::OnStop() {
    PlayerMovementController* c = controller_.get();
    if (!c) return;
    if (!c->dieWithRagdoll) {
        if (platform::Animator* a = c->animator.get()) a->SetTrigger("Recover");
        return;
    }
    if (platform::Collider* col = c->playerCollider.get()) col->SetEnabled(true);
    if (c->moveWithPhsyics)
        if (platform::Rigidbody* body = c->rb.get()) body->SetIsKinematic(false);
    // The bodies go back to kinematic, as the constructor left them, before the doll is hidden.
    ToggleRB(false);
    if (platform::GameObject* doll = c->ragdoll.get()) doll->SetActive(false);
    if (platform::Animator* a = c->animator.get()) a->gameObject().SetActive(true);
}

}  // namespace Corvane::Tools::Player
