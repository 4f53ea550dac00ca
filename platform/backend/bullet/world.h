#pragma once
// The physics world on Bullet: bodies, colliders, stepping, contacts and queries. Only the
// files of this folder include Bullet; this header stays free of it so the engine can hold one.
//
// Every collider is one of: a static object (no body), a trigger object that follows its body,
// or a child of its body's compound shape (solid colliders of a body). The engine components
// are the truth between steps: Sync reads their transforms and settings, Step writes poses and
// velocities back.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"

namespace platform {

class Collider;
class Rigidbody;

class BulletWorld {
  public:
    BulletWorld();
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    glm::vec3 gravity() const;
    void SetGravity(const glm::vec3& gravity);

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Rebuilt at the next Sync.
    void ColliderChanged(Collider& collider);
    void BodyChanged(Rigidbody& body);
    int bodyCount() const;
    int colliderCount() const;

    // Takes in what moved or changed since the last call.
    void Sync();
    // Sync, the pending forces, one step of `dt` seconds, then poses and velocities written back.
    void Step(float dt);

    // A pair of colliders touching as of the last step.
    struct Touch {
        Collider* a = nullptr;  // the one with the lower instance id
        Collider* b = nullptr;
        Rigidbody* bodyA = nullptr;
        Rigidbody* bodyB = nullptr;
        bool trigger = false;
        glm::vec3 velocityA{0.0f}, velocityB{0.0f};  // the bodies' velocities as the step began
        std::vector<ContactPoint> points;            // solid pairs; normals from b towards a
    };
    // Sorted by (a, b) instance ids.
    void GatherTouches(std::vector<Touch>& out);

    // `direction` is unit length. With `all`, every hit is appended to it; else the nearest goes
    // to `nearest`. True when something was hit.
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    uint32_t layerMask, bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all);
    void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& out);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
