/*
 * Holds a body's settings and collects its input for the physics world. Changed settings that need
 * a rebuild go to the world through Changed(), while forces and moves wait in fields and put the
 * body on the world's input list.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"

namespace platform {

void Rigidbody::SetMass(float mass) {
    // Keeps the mass above zero, as impulses are divided by it. Clamping before the comparison
    // means that setting 0 twice rebuilds once.
    mass = std::max(mass, 1e-7f);
    if (mass == mass_) return;
    mass_ = mass;
    Changed();
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    Changed();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    Changed();
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    if (constraints == constraints_) return;
    constraints_ = constraints;
    Changed();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    NoteInput();
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            // Divided by the mass at the time of the call: an impulse of 6 on a mass of 2 adds 3,
            // and a later SetMass does not alter that.
            velocityDelta_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocityDelta_ += force;
            break;
    }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    NoteInput();
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            // Kept as an impulse, unlike the linear case, since the inertia is not known here.
            angularImpulse_ += torque;
            break;
        case ForceMode::VelocityChange:
            angularVelocityDelta_ += torque;
            break;
    }
}

// Moves do not add up: the last one before the step replaces earlier ones.
void Rigidbody::MovePosition(const glm::vec3& position) {
    movePosition_ = position;
    NoteInput();
}
void Rigidbody::MoveRotation(const glm::quat& rotation) {
    moveRotation_ = rotation;
    NoteInput();
}

void Rigidbody::SetInputList(std::vector<Rigidbody*>* list) {
    if (list == inputList_) return;
    // The slot is emptied, not erased, so the slots other bodies remember stay right. It is
    // checked first, as the list may have been cleared or refilled since.
    if (inputList_ && inputListed_ && inputSlot_ < inputList_->size() && (*inputList_)[inputSlot_] == this)
        (*inputList_)[inputSlot_] = nullptr;
    inputListed_ = false;
    inputList_ = list;
}

void Rigidbody::Changed() {
    if (!proxy_) return;  // built from scratch when it enters a world
    // GetModule, unlike Of, does not create a world merely to report a change.
    if (PhysicsWorld* world = scene().GetModule<PhysicsWorld>()) world->BodyChanged(*this);
}

void Rigidbody::InternalEnable() {
    PhysicsWorld::Of(scene()).AddBody(*this);
}

void Rigidbody::InternalDisable() {
    // Without a proxy the body is in no world, so there is nothing to remove.
    if (!proxy_) return;
    if (PhysicsWorld* world = scene().GetModule<PhysicsWorld>()) world->RemoveBody(*this);
}

}  // namespace platform
