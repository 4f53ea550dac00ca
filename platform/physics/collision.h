#pragma once
// What OnCollisionEnter/Stay/Exit receive: the other side of a contact between solid colliders.
// Every pointer is valid for the duration of the call only.
#include <glm/glm.hpp>
#include <vector>

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    glm::vec3 point{0.0f};
    // Unit normal pointing from the other collider towards the receiving one.
    glm::vec3 normal{0.0f};
    // Distance between the surfaces; negative while they overlap.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other side.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null when the other collider is static
    // The other body's velocity minus the receiving body's, both as the step began (the impact
    // speed, before the contact was resolved). Zero on Exit.
    glm::vec3 relativeVelocity{0.0f};
    // Empty on Exit.
    std::vector<ContactPoint> contacts;

    // The other collider's object; the transform is that of its body when it has one.
    GameObject& gameObject() const;
    Transform& transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace platform
