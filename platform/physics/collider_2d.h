#pragma once
// 2D trigger volumes for screen-space elements (a pointer over a turning wheel's sectors).
//
// A 2D collider lives in the x/y plane of its object's world pose: its centre is the object's
// world x/y plus the offset (scaled and turned with the object), a box turns with the object's
// rotation about z, and the world scale's x/y scales it. Each fixed step the 2D pass pairs
// volumes that touch or overlap; a pair needs at least one trigger and at least one collider
// with a Rigidbody2D on its object or an ancestor. OnTriggerEnter2D when a pair starts
// touching, OnTriggerExit2D when it stops or one side leaves (disabled, deactivated, destroyed:
// delivered at once, as for 3D contacts). Nothing is simulated: bodies only mark who takes part.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform {

class Rigidbody2D : public Component {
  public:
    // Only kinematic bodies exist: they move with their transforms.
    bool isKinematic() const { return true; }
};

// A collider's placement in the plane, as the 2D pass sees it.
struct Shape2D {
    bool circle = false;
    glm::vec2 center{0.0f};
    glm::vec2 halfSize{0.0f};  // box
    float angle = 0.0f;        // box: radians about z
    float radius = 0.0f;       // circle
};

class Collider2D : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    const glm::vec2& offset() const { return offset_; }
    void SetOffset(const glm::vec2& offset) { offset_ = offset; }

    // The Rigidbody2D on this object or the nearest ancestor; null when there is none.
    Rigidbody2D* attachedRigidbody() const;
    // Where the collider is now.
    virtual Shape2D worldShape() const = 0;
    bool OverlapPoint(const glm::vec2& point) const;

  protected:
    Collider2D() = default;
    // World centre, rotation about z and x/y scale of the collider's frame.
    void Frame(glm::vec2& center, float& angle, glm::vec2& scale) const;

  private:
    friend class Physics2DWorld;
    void InternalEnable() override;
    void InternalDisable() override;
    bool InternalEnabled() const override { return enabled_; }

    bool enabled_ = true;
    bool isTrigger_ = false;
    bool registered_ = false;
    glm::vec2 offset_{0.0f};
};

class BoxCollider2D : public Collider2D {
  public:
    const glm::vec2& size() const { return size_; }
    void SetSize(const glm::vec2& size) { size_ = size; }
    Shape2D worldShape() const override;

  private:
    glm::vec2 size_{1.0f};
};

class CircleCollider2D : public Collider2D {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius) { radius_ = radius; }
    Shape2D worldShape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace platform
