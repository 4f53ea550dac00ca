/*
 * Registers 2D colliders with their scene's Physics2DWorld and places them in the x/y plane.
 * worldShape() is computed afresh from the transform through Frame, so the setters have nobody to
 * notify.
 */
#include "platform/physics/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_2d_world.h"

namespace platform {

void Collider2D::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    DeliverEnabledChange(enabled);
}

void Collider2D::InternalEnable() {
    Physics2DWorld::Of(scene()).AddCollider(*this);
}

void Collider2D::InternalDisable() {
    if (!registered_) return;
    if (Physics2DWorld* world = scene().GetModule<Physics2DWorld>()) world->RemoveCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody2D* rb = t->gameObject().GetComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

void Collider2D::Frame(glm::vec2& center, float& angle, glm::vec2& scale) const {
    const Transform& t = transform();
    const glm::vec3 x = t.rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    // The angle is that of the object's turned x axis, projected onto the plane.
    angle = std::atan2(x.y, x.x);
    const glm::vec3 s = t.lossyScale();
    scale = glm::vec2(s.x, s.y);
    // The offset is scaled before it is turned: (1, 0) at scale 2 and 90 degrees moves the centre
    // by (0, 2).
    const glm::vec2 o = offset_ * scale;
    const float c = std::cos(angle), sn = std::sin(angle);
    const glm::vec3 p = t.position();
    center = glm::vec2(p.x, p.y) + glm::vec2(c * o.x - sn * o.y, sn * o.x + c * o.y);
}

bool Collider2D::OverlapPoint(const glm::vec2& point) const {
    Shape2D dot;
    // The radius stays 0, which makes the circle a point; a point on the edge counts as inside.
    dot.circle = true;
    dot.center = point;
    return ShapesOverlap(worldShape(), dot);
}

Shape2D BoxCollider2D::worldShape() const {
    Shape2D s;
    glm::vec2 scale;
    Frame(s.center, s.angle, scale);
    // Half sizes must not be negative, since CircleBox clamps between -halfSize and halfSize.
    s.halfSize = glm::abs(size_ * scale) * 0.5f;
    return s;
}

Shape2D CircleCollider2D::worldShape() const {
    Shape2D s;
    s.circle = true;
    float angle;
    glm::vec2 scale;
    Frame(s.center, angle, scale);
    s.radius = std::abs(radius_) * std::max(std::abs(scale.x), std::abs(scale.y));
    return s;
}

}  // namespace platform
