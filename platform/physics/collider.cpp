/*
 * Ties colliders to their scene's PhysicsWorld and works out their shapes and world-space boxes.
 * Enabling adds a collider to the world, later edits go through Changed, and disabling takes it
 * out; proxy_ tells whether it is in a world. The shape() overrides return unscaled local values,
 * to which bounds() applies the transform as it stands at the call, without asking the world.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <glm/gtc/matrix_access.hpp>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace platform {

void Collider::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) return;
    // The flag is written before the change is delivered, because InternalEnabled() reads it.
    enabled_ = enabled;
    DeliverEnabledChange(enabled);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    Changed();
}

void Collider::Changed() {
    if (!proxy_) return;  // built from scratch when it enters a world
    if (PhysicsWorld* world = scene().GetModule<PhysicsWorld>()) world->ColliderChanged(*this);
}

void Collider::InternalEnable() {
    PhysicsWorld::Of(scene()).AddCollider(*this);
}

void Collider::InternalDisable() {
    if (!proxy_) return;
    if (PhysicsWorld* world = scene().GetModule<PhysicsWorld>()) world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const ColliderShape s = shape();
    const Transform& t = transform();
    const glm::mat4& m = t.localToWorldMatrix();
    // Absolute values keep the extents positive when an axis is mirrored.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    Bounds b;
    b.center = glm::vec3(m * glm::vec4(s.center, 1.0f));
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Extents of a turned, scaled box: |M| times its half size.
            const glm::mat3 abs3 =
                glm::mat3(glm::abs(glm::vec3(m[0])), glm::abs(glm::vec3(m[1])), glm::abs(glm::vec3(m[2])));
            // A box of size (2, 4, 1) turned 90 degrees about z has half size (1, 2, 0.5) and gets
            // extents (2, 1, 0.5).
            b.extents = abs3 * (glm::abs(s.size) * 0.5f);
            break;
        }
        case ColliderShape::Kind::Sphere:
            // A sphere stays a sphere under uneven scale: radius 0.5 at scale (1, 3, 2) becomes
            // 1.5.
            b.extents = glm::vec3(std::abs(s.radius) * std::max({scale.x, scale.y, scale.z}));
            break;
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(s.direction, 0, 2);
            const float r = std::abs(s.radius) * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Half the distance between the cap centres, or zero when the caps alone fill the
            // height. Height 2 and radius 0.5 at scale 1 give 0.5, so an upright capsule reaches 1
            // up and down.
            const float half = std::max(0.0f, std::abs(s.height) * scale[axis] * 0.5f - r);
            glm::vec3 local(0.0f);
            local[axis] = 1.0f;
            const glm::vec3 dir = t.rotation() * local;
            b.extents = glm::abs(dir) * half + glm::vec3(r);
            break;
        }
        case ColliderShape::Kind::ConvexHull: {
            // Without points, lo and hi would keep their inverted start values, so the box is
            // centred on the object instead.
            if (!s.points || s.points->empty()) {
                b.center = t.position();
                break;
            }
            glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
            for (const glm::vec3& p : *s.points) {
                const glm::vec3 w(m * glm::vec4(p, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
            b.center = (lo + hi) * 0.5f;
            b.extents = (hi - lo) * 0.5f;
            break;
        }
    }
    return b;
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    Changed();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::ConvexHull;
    // The shape borrows the vertices: the pointer must not outlive this collider.
    s.points = &vertices_;
    return s;
}

}  // namespace platform
