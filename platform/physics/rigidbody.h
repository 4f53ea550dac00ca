#pragma once
// A body moved by the physics world: gravity, velocity, forces and collisions.
//
// The colliders on its object and on descendants without a body of their own make its shape;
// its centre of mass is their volume-weighted centre (a lone collider's own centre). A dynamic
// body writes its pose to its transform after every step; moving that transform by code
// teleports the body (its velocity is kept). A kinematic body is moved by its transform (placed,
// with no velocity) or by MovePosition/MoveRotation (swept, with the velocity that takes) and
// pushes dynamic bodies without being pushed. Bodies never sleep. Resting contacts settle about
// 0.005 into each other. Values set here apply at the next fixed step; velocities read back what
// the last step left.
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "platform/core/component.h"

namespace platform {

struct BodyProxy;

// How AddForce/AddTorque read their vector (for torques, m is the inertia about the axis).
enum class ForceMode {
    Force,          // spread over one fixed step: dv = F / m * dt
    Acceleration,   // spread over one fixed step, whatever the mass: dv = a * dt
    Impulse,        // all of it in one go: dv = J / m
    VelocityChange  // all of it in one go, whatever the mass: dv = v
};

// Axes that forces, gravity and collisions cannot move or turn the body along (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                             static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
constexpr bool HasAll(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

class Rigidbody : public Component {
  public:
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping per second: v *= 1 / (1 + dt * drag) each step.
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0.0f ? 0.0f : drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0.0f ? 0.0f : drag; }
    // Radians per second the body never spins faster than.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0.0f ? 0.0f : w; }

    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // World units per second; radians per second about world axes.
    const glm::vec3& velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) {
        velocity_ = v;
        NoteInput();
    }
    const glm::vec3& angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& w) {
        angularVelocity_ = w;
        NoteInput();
    }

    // Forces through the centre of mass; ignored by kinematic bodies. They accumulate until the
    // next fixed step, which applies them.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies: reach this pose during the next step, with the velocity that takes, so
    // that dynamic bodies in the way are pushed along. A dynamic body is simply placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

  private:
    friend class BulletWorld;
    void InternalEnable() override;
    void InternalDisable() override;
    // Tells the world to rebuild the body before its next step or query.
    void Changed();
    // The world's input list, as Transform::SetChangeList: the first input after ClearInput
    // appends the body once, so that a step visits a body at rest only when code gave it a
    // velocity, a force or a move. Null stops it; a body on the list when it is replaced leaves a
    // null in its place.
    void SetInputList(std::vector<Rigidbody*>* list);
    void ClearInput() { inputListed_ = false; }
    void NoteInput() {
        if (!inputList_ || inputListed_) return;
        inputListed_ = true;
        inputSlot_ = inputList_->size();
        inputList_->push_back(this);
    }

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};

    // Accumulated since the last step.
    glm::vec3 force_{0.0f};         // newtons
    glm::vec3 acceleration_{0.0f};  // m/s^2, mass-independent
    glm::vec3 velocityDelta_{0.0f};
    glm::vec3 torque_{0.0f};
    glm::vec3 angularAcceleration_{0.0f};
    glm::vec3 angularImpulse_{0.0f};
    glm::vec3 angularVelocityDelta_{0.0f};
    std::optional<glm::vec3> movePosition_;
    std::optional<glm::quat> moveRotation_;

    BodyProxy* proxy_ = nullptr;  // set while the body is in a physics world
    std::vector<Rigidbody*>* inputList_ = nullptr;
    bool inputListed_ = false;
    size_t inputSlot_ = 0;
};

}  // namespace platform
