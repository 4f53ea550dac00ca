// Casts and overlaps against the world, and the exact sphere-to-collider distance they rest on.
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>

#include "platform/backend/bullet/world_impl.h"
#include "platform/physics/collider.h"

namespace platform {

using namespace bullet;

namespace {

// A cast skips a collider its start overlaps by more than this (see physics.h).
constexpr btScalar kStartInsideTolerance = 1e-3f;
// Keeps the end point origin + direction * maxDistance finite when a caller passes an infinite
// distance; a zero direction component times infinity would be NaN. Longer casts are shortened to
// this length.
constexpr float kMaxCastDistance = 1e6f;

// Coarse filter, run per Bullet object before its shapes are tested. A body with several solids
// passes if its combined layers meet the mask, so the callbacks must test layer and trigger again
// for the single collider that was hit.
bool QueryWants(const btBroadphaseProxy* proxy, uint32_t mask, bool hitTriggers) {
    const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!tag || !(LayersOf(*tag) & mask)) return false;
    if (tag->trigger() && !hitTriggers) return false;
    return !(tag->kind == ObjectKind::BodyCompound && tag->body->solids.empty());
}

// Signed gap between a sphere and a hull, negative when they overlap. Here local must be center
// expressed in the space of frame: the face planes are tested with local, GJK with center.
btScalar HullSeparation(const btConvexHullShape& hull, const btTransform& frame, const btVector3& center,
                        const btVector3& local, btScalar radius) {
    if (const btConvexPolyhedron* poly = hull.getConvexPolyhedron(); poly && poly->m_faces.size() > 0) {
        btScalar inside = -BT_LARGE_FLOAT;
        for (int i = 0; i < poly->m_faces.size(); ++i) {
            const btScalar* pl = poly->m_faces[i].m_plane;
            // The largest plane distance belongs to the nearest face when the point is inside. In
            // a cube with faces at 0.5, the point (0.4, 0, 0) gives -0.1.
            inside = std::max(inside, pl[0] * local.x() + pl[1] * local.y() + pl[2] * local.z() + pl[3]);
        }
        // The planes leave out the collision margin, so it is subtracted here. Outside the hull a
        // plane distance is only a lower bound: from (1.5, 1.5, 0) to that cube it says 1, while
        // the edge is 1.41 away, so positive values go on to GJK.
        if (inside <= 0) return inside - hull.getMargin() - radius;
    }
    btSphereShape sphere(radius);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&sphere, &hull, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), center);
    input.m_transformB = frame;
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // Without a result the pair counts as far apart, so callers see no overlap.
    return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
}

RaycastHit MakeHit(const ColliderProxy& c, const btVector3& point, const btVector3& normal, float distance) {
    RaycastHit hit;
    hit.collider = c.collider;
    hit.point = ToGlm(point);
    const btScalar len = normal.length();
    // A degenerate normal becomes zero rather than being divided by a length near zero.
    hit.normal = len > 1e-6f ? ToGlm(normal / len) : glm::vec3(0.0f);
    hit.distance = distance;
    return hit;
}

struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// --- geometry ---

btTransform BulletWorld::Impl::WorldFrame(const ColliderProxy& c) const {
    // Static colliders and triggers have an object of their own. A solid on a body has none and
    // takes its place from the body, so its owner must be set and the body rebuilt since its
    // solids last changed.
    if (c.object) return c.object->getWorldTransform();
    const BodyProxy& b = *c.owner;
    if (!b.compound) return b.body->getWorldTransform();  // its only solid
    // Rebuild stores children relative to the body's centre of mass, and c.child is the index it
    // gave this collider.
    return b.body->getWorldTransform() * b.compound->getChildTransform(c.child);
}

btScalar BulletWorld::Impl::SphereSeparation(const ColliderProxy& c, const btVector3& center,
                                             btScalar radius) const {
    const btTransform frame = WorldFrame(c);
    // The frame holds only rotation and translation, as scale is built into the shapes, so
    // distances measured in local space are world distances.
    const btVector3 p = frame.invXform(center);
    const btCollisionShape& shape = *c.shape;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            // Per axis, how far the centre lies beyond the faces. With half extents 1 and sphere
            // radius 0.5, p = (3, 0, 0) gives q = (2, -1, -1) and a gap of 2 - 0.5 = 1.5; p =
            // (0.5, 0, 0) gives no outside part, inside = -0.5 and a result of -1.
            const btVector3 q = p.absolute() - h;
            const btVector3 outside(std::max<btScalar>(q.x(), 0), std::max<btScalar>(q.y(), 0),
                                    std::max<btScalar>(q.z(), 0));
            const btScalar inside = std::min<btScalar>(std::max({q.x(), q.y(), q.z()}), 0);
            return outside.length() + inside - radius;
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return p.length() - static_cast<const btSphereShape&>(shape).getRadius() - radius;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& cap = static_cast<const btCapsuleShape&>(shape);
            const int axis = cap.getUpAxis();
            btVector3 q = p;
            // Subtracting the nearest point of the capsule's core segment leaves the offset from
            // it. With half height 1 and p = 2 along the axis, 1 remains.
            q[axis] -= std::clamp(p[axis], -cap.getHalfHeight(), cap.getHalfHeight());
            return q.length() - cap.getRadius() - radius;
        }
        default:
            // Every other shape type is cast to a hull unchecked, so a new kind in BuildShape
            // needs its own case here.
            return HullSeparation(static_cast<const btConvexHullShape&>(shape), frame, center, p, radius);
    }
}

bool BulletWorld::Impl::StartsInside(const ColliderProxy& c, const btVector3& origin, btScalar radius) const {
    return SphereSeparation(c, origin, radius) < -kStartInsideTolerance;
}

// --- queries ---

struct BulletWorld::Impl::SweepCallback : btCollisionWorld::ConvexResultCallback {
    const Impl* impl;
    uint32_t mask;
    bool triggers;
    btVector3 origin;
    btScalar radius;
    float maxDistance;
    RaycastHit* nearest;
    std::vector<RaycastHit>* all;
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryWants(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        // For a compound, Bullet reports the child index in m_triangleIndex; an object with a
        // single shape has no shape info and gives -1.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* c = ColliderAt(TagOf(r.m_hitCollisionObject), index);
        // Rejected hits leave m_closestHitFraction as it was, so a skipped collider does not hide
        // those behind it.
        if (!c || !(LayerOf(*c) & mask) || (c->trigger && !triggers)) return m_closestHitFraction;
        if (impl->StartsInside(*c, origin, radius)) return m_closestHitFraction;
        const RaycastHit h =
            MakeHit(*c, r.m_hitPointLocal, r.m_hitNormalLocal, r.m_hitFraction * maxDistance);
        hit = true;
        if (all) {
            all->push_back(h);
        } else {
            *nearest = h;
            // Lowering the limit makes Bullet report only nearer hits from here on, so the last
            // one written is the nearest. When collecting all, the limit stays put and hits arrive
            // in no distance order.
            m_closestHitFraction = r.m_hitFraction;
        }
        return r.m_hitFraction;
    }
};

struct BulletWorld::Impl::RayCallback : btCollisionWorld::RayResultCallback {
    const Impl* impl;
    uint32_t mask;
    bool triggers;
    btVector3 from, to;
    float maxDistance;
    RaycastHit* nearest;
    std::vector<RaycastHit>* all;
    bool hit = false;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return QueryWants(proxy, mask, triggers); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        const ColliderProxy* c = ColliderAt(TagOf(r.m_collisionObject), index);
        if (!c || !(LayerOf(*c) & mask) || (c->trigger && !triggers)) return m_closestHitFraction;
        if (impl->StartsInside(*c, from, 0.0f)) return m_closestHitFraction;
        // Bullet may give the normal in the object's space, in which case it is rotated into world
        // space.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const RaycastHit h =
            MakeHit(*c, from.lerp(to, r.m_hitFraction), normal, r.m_hitFraction * maxDistance);
        hit = true;
        m_collisionObject = r.m_collisionObject;
        if (all) {
            all->push_back(h);
        } else {
            *nearest = h;
            m_closestHitFraction = r.m_hitFraction;
        }
        return r.m_hitFraction;
    }
};

bool BulletWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit* nearest,
                             std::vector<RaycastHit>* all) {
    // Comes before Sync because Raycast runs its own.
    if (radius <= 0.0f) return Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nearest, all);
    // Pending moves, shape changes and body rebuilds must reach Bullet before the sweep, or it
    // would test stale poses.
    impl_->Sync();
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + direction * maxDistance));
    Impl::SweepCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.origin = from.getOrigin();
    cb.radius = radius;
    // Hit distance is the hit fraction times this, so it is a world distance only for a unit
    // direction: fraction 0.25 of a 40 unit cast gives 10. For a sphere it is the travel of the
    // centre.
    cb.maxDistance = maxDistance;
    cb.nearest = nearest;
    cb.all = all;
    impl_->world->convexSweepTest(&sphere, from, to, cb, 0.0f);
    return cb.hit;
}

bool BulletWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                          uint32_t layerMask, bool hitTriggers, RaycastHit* nearest,
                          std::vector<RaycastHit>* all) {
    impl_->Sync();
    maxDistance = std::min(maxDistance, kMaxCastDistance);
    Impl::RayCallback cb;
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = hitTriggers;
    cb.from = ToBt(origin);
    cb.to = ToBt(origin + direction * maxDistance);
    cb.maxDistance = maxDistance;
    // Must be non-null when all is null, since the callback then writes through it.
    cb.nearest = nearest;
    cb.all = all;
    impl_->world->rayTest(cb.from, cb.to, cb);
    return cb.hit;
}

void BulletWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, bool hitTriggers,
                                std::vector<Collider*>& out) {
    impl_->Sync();
    radius = std::max(radius, 0.0f);
    std::vector<const btCollisionObject*> candidates;
    AabbCollector collect;
    collect.out = &candidates;
    const btVector3 c = ToBt(center);
    const btVector3 r(radius, radius, radius);
    // Finds candidates by bounding box only; the exact distance test follows in consider.
    impl_->broadphase->aabbTest(c - r, c + r, collect);
    auto consider = [&](const ColliderProxy* p) {
        // A hull without points has no shape and cannot overlap.
        if (!p || !p->shape || !(LayerOf(*p) & layerMask) || (p->trigger && !hitTriggers)) return;
        // Touching counts as overlap, unlike in casts, where a start must be deeper than the
        // tolerance to count as inside.
        if (impl_->SphereSeparation(*p, c, radius) <= 0.0f) out.push_back(p->collider);
    };
    for (const btCollisionObject* o : candidates) {
        const ObjectTag* tag = TagOf(o);
        if (!tag || !(LayersOf(*tag) & layerMask)) continue;
        if (tag->kind == ObjectKind::BodyCompound) {
            // The object stands for all solids of its body, so each is tested and reported
            // separately.
            for (const ColliderProxy* p : tag->body->solids)
                consider(p);
        } else {
            consider(tag->collider);
        }
    }
    // Sorting by instance ID makes the order independent of broadphase traversal. Results are
    // appended, so entries already in out are sorted along with them.
    std::sort(out.begin(), out.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
}

}  // namespace platform
