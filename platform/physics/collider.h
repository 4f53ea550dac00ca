#pragma once
// 3D colliders: the shapes the physics world collides, triggers contacts with and queries.
//
// A collider belongs to the Rigidbody on its object or on its nearest ancestor that has one
// (several colliders under one body make one compound body); without one it is static and
// follows its transform. It takes its object's layer and world scale (lossyScale). Changes to
// the shape, the trigger flag, the layer or the transform take effect at the next fixed step or
// query. Disabling the collider, deactivating its object or destroying it takes it out of the
// world at once and ends its contacts (see physics_world.h for the contact rules).
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/component.h"

#include "platform/core/bounds.h"

namespace platform {

class Rigidbody;
struct ColliderProxy;

// A collider's shape in its object's local space, before the world scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, ConvexHull };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};                            // box: full size
    float radius = 0.5f;                             // sphere, capsule
    float height = 2.0f;                             // capsule: end to end, caps included
    int direction = 1;                               // capsule axis: 0 x, 1 y, 2 z
    const std::vector<glm::vec3>* points = nullptr;  // convex hull: the vertices
};

class Collider : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // A trigger reports overlaps (OnTrigger*) and never pushes anything.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // The body this collider moves with: the Rigidbody on its object or its nearest ancestor
    // that has one; null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // The world-space box around the collider as its transform places it now.
    Bounds bounds() const;
    virtual ColliderShape shape() const = 0;

  protected:
    Collider() = default;
    // Tells the world to rebuild the collider before its next step or query.
    void Changed();

  private:
    friend class BulletWorld;
    void InternalEnable() override;
    void InternalDisable() override;
    bool InternalEnabled() const override { return enabled_; }

    bool enabled_ = true;
    bool isTrigger_ = false;
    ColliderProxy* proxy_ = nullptr;  // set while the collider is in a physics world
};

class BoxCollider : public Collider {
  public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c) { center_ = c, Changed(); }
    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& s) { size_ = s, Changed(); }
    ColliderShape shape() const override;

  private:
    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
  public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c) { center_ = c, Changed(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r, Changed(); }
    ColliderShape shape() const override;

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
  public:
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& c) { center_ = c, Changed(); }
    float radius() const { return radius_; }
    void SetRadius(float r) { radius_ = r, Changed(); }
    // End to end, caps included; never less than twice the radius in effect.
    float height() const { return height_; }
    void SetHeight(float h) { height_ = h, Changed(); }
    // Axis of the capsule in local space: 0 x, 1 y, 2 z.
    int direction() const { return direction_; }
    void SetDirection(int axis);
    ColliderShape shape() const override;

  private:
    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// The convex hull of a set of local-space points (meshes hand their vertices over).
class MeshCollider : public Collider {
  public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<glm::vec3> vertices) { vertices_ = std::move(vertices), Changed(); }
    // Always a convex hull; a hull of no points collides with nothing.
    bool convex() const { return true; }
    ColliderShape shape() const override;

  private:
    std::vector<glm::vec3> vertices_;
};

}  // namespace platform
