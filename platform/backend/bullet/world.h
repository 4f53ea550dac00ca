#pragma once
// The physics backend on Bullet: bodies, colliders, stepping, contacts and queries. Only the
// files of this folder include Bullet; this header stays free of it.
//
// Every collider is one of: a static object (no body), a trigger object that follows its body,
// or a child of its body's compound shape (solid colliders of a body).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/physics/physics_backend.h"
#include "platform/physics/physics_world.h"

namespace platform {

class BulletWorld : public PhysicsBackend {
  public:
    BulletWorld();
    ~BulletWorld() override;
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    glm::vec3 gravity() const override;
    void SetGravity(const glm::vec3& gravity) override;

    void AddCollider(Collider& collider) override;
    void RemoveCollider(Collider& collider) override;
    void AddBody(Rigidbody& body) override;
    void RemoveBody(Rigidbody& body) override;
    void ColliderChanged(Collider& collider) override;
    void BodyChanged(Rigidbody& body) override;
    void ReceiverAdded(GameObject& object) override;
    int bodyCount() const override;
    int colliderCount() const override;
    void Release() override;

    void Sync() override;
    void Step(float dt) override;
    void GatherTouches(std::vector<Touch>& out) override;

    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    uint32_t layerMask, bool hitTriggers, RaycastHit* nearest,
                    std::vector<RaycastHit>* all) override;
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 bool hitTriggers, RaycastHit* nearest, std::vector<RaycastHit>* all) override;
    void OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, bool hitTriggers,
                       std::vector<Collider*>& out) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
