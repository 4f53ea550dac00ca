#pragma once
// What a scene's PhysicsWorld stands on: the simulation and the queries, behind which a physics
// library works (Bullet, in backend/bullet). PhysicsWorld keeps the rules every backend shares
// (pairs, Enter/Stay/Exit, who hears a contact, query arguments); a backend keeps its own objects
// in step with the components and answers. The program chooses the backend (Services::physics).
//
// The components are the truth between steps: Sync reads their transforms and settings, Step
// writes poses and velocities back.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/physics/collision.h"

namespace platform {

class Collider;
class GameObject;
class Rigidbody;
struct RaycastHit;

class PhysicsBackend {
  public:
    virtual ~PhysicsBackend() = default;

    virtual glm::vec3 gravity() const = 0;
    virtual void SetGravity(const glm::vec3& gravity) = 0;

    virtual void AddCollider(Collider& collider) = 0;
    virtual void RemoveCollider(Collider& collider) = 0;
    virtual void AddBody(Rigidbody& body) = 0;
    virtual void RemoveBody(Rigidbody& body) = 0;
    // Rebuilt at the next Sync.
    virtual void ColliderChanged(Collider& collider) = 0;
    virtual void BodyChanged(Rigidbody& body) = 0;
    // A behaviour that takes contact calls was added to `object`: pairs that could give no call
    // before, which a backend may leave unmade, can now.
    virtual void ReceiverAdded(GameObject& object) = 0;
    virtual int bodyCount() const = 0;
    virtual int colliderCount() const = 0;
    // Lets go of every body and collider at once, as when the scene is torn down: each component
    // is left out of the world, so that removing it afterwards costs nothing. The world stays
    // usable and empty.
    virtual void Release() = 0;

    // Takes in what moved or changed since the last call.
    virtual void Sync() = 0;
    // Sync, the pending forces, one step of `dt` seconds, then poses and velocities written back.
    virtual void Step(float dt) = 0;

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
    // Sorted by (a, b) instance ids; `out` is cleared first.
    virtual void GatherTouches(std::vector<Touch>& out) = 0;

    // `direction` is unit length. With `all`, every hit is appended to it; else the nearest goes
    // to `nearest`. True when something was hit.
    virtual bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                            float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit* nearest,
                            std::vector<RaycastHit>* all) = 0;
    virtual bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                         uint32_t layerMask, bool hitTriggers, RaycastHit* nearest,
                         std::vector<RaycastHit>* all) = 0;
    virtual void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, bool hitTriggers,
                               std::vector<Collider*>& out) = 0;
};

}  // namespace platform
