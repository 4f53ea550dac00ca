#include "platform/backend/bullet/world.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

namespace {

// Solid pairs count as touching within this gap (keeps resting contacts from flickering);
// triggers only when they actually touch or overlap.
constexpr btScalar kSolidTouchDistance = 0.01f;
constexpr btScalar kTriggerTouchDistance = 0.0f;
// A cast skips a collider its start overlaps by more than this (see physics.h).
constexpr btScalar kStartInsideTolerance = 1e-3f;
// Boxes keep their size with edges rounded by at most 0.02 (Bullet's collision margin, which
// keeps their contacts stable); hulls rest on their faces and are rounded outward by 0.001.
constexpr btScalar kHullMargin = 0.001f;
constexpr btScalar kMaxBoxMargin = 0.02f;
constexpr btScalar kMinExtent = 1e-4f;
constexpr btScalar kRestingOverlap = 0.005f;
constexpr float kMaxCastDistance = 1e6f;

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

uint32_t LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer & 31);
}

enum class ObjectKind { StaticSolid, StaticTrigger, BodyCompound, BodyTrigger };

}  // namespace

struct ColliderProxy;

// What every Bullet collision object points back to (its user pointer).
struct ObjectTag {
    ObjectKind kind = ObjectKind::StaticSolid;
    BodyProxy* body = nullptr;          // owner, for body objects
    ColliderProxy* collider = nullptr;  // the collider, for single-collider objects
    bool trigger() const { return kind == ObjectKind::StaticTrigger || kind == ObjectKind::BodyTrigger; }
};

struct ColliderProxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;  // in Impl::colliders
    uint64_t seenVersion = ~0ull;
    bool pending = false;  // on Impl::pending: changed, not placed, or its owner to find again
    BodyProxy* owner = nullptr;
    bool ownerKnown = false;  // resolved since it came in or a body came or went above it
    bool attached = false;    // placed in the world as its owner requires
    glm::vec3 builtScale{0.0f};
    bool trigger = false;
    bool changed = true;                              // shape or trigger flag to rebuild
    std::unique_ptr<btCollisionShape> shape;          // null: collides with nothing (a hull of no points)
    btTransform offset = btTransform::getIdentity();  // collider frame in its object's frame
    btTransform inBody = btTransform::getIdentity();  // collider frame in its body object's frame
    std::unique_ptr<btCollisionObject> object;        // static colliders and triggers of bodies
    ObjectTag tag;
    int child = -1;  // solid of a body: index in the compound
};

struct BodyProxy {
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;  // in Impl::bodies
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // null when one solid is the whole shape
    ObjectTag tag;
    std::vector<ColliderProxy*> solids;  // compound children, in order
    std::vector<ColliderProxy*> triggers;
    bool dirty = false;   // shape or settings to rebuild (set through Impl::Dirty)
    bool queued = false;  // on Impl::dirtyBodies
    bool inWorld = false;
    bool kinematic = false;
    bool moving = false;  // a kinematic MovePosition/MoveRotation this step
    uint64_t seenVersion = ~0ull;
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};             // principal inertia per unit mass
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    glm::vec3 stepVelocity{0.0f};
    btVector3 stepOrigin{0, 0, 0};
    btMatrix3x3 stepBasis = btMatrix3x3::getIdentity();
};

namespace {

ColliderProxy* ColliderAt(const ObjectTag* tag, int index) {
    if (!tag) return nullptr;
    if (tag->kind != ObjectKind::BodyCompound) return tag->collider;
    const auto& solids = tag->body->solids;
    if (index >= 0 && static_cast<size_t>(index) < solids.size()) return solids[static_cast<size_t>(index)];
    return solids.size() == 1 ? solids[0] : nullptr;
}

// Layers are read where they are used, so that a layer change needs no sync.
uint32_t LayerOf(const ColliderProxy& c) {
    return LayerBit(c.collider->gameObject().layer());
}

uint32_t LayersOf(const ObjectTag& tag) {
    if (tag.kind != ObjectKind::BodyCompound) return LayerOf(*tag.collider);
    uint32_t bits = 0;
    for (const ColliderProxy* c : tag.body->solids)
        bits |= LayerOf(*c);
    return bits;
}

const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Which objects may pair at all (the contact rules of physics_world.h, per object).
bool MayPair(const ObjectTag& a, const ObjectTag& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (a.kind == ObjectKind::BodyCompound && a.body->solids.empty()) return false;
    if (b.kind == ObjectKind::BodyCompound && b.body->solids.empty()) return false;
    if (a.trigger() || b.trigger()) return true;
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && MayPair(*a, *b);
    }
};

bool QueryWants(const btBroadphaseProxy* proxy, uint32_t mask, bool hitTriggers) {
    const ObjectTag* tag = TagOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!tag || !(LayersOf(*tag) & mask)) return false;
    if (tag->trigger() && !hitTriggers) return false;
    return !(tag->kind == ObjectKind::BodyCompound && tag->body->solids.empty());
}

btScalar Volume(const btCollisionShape& shape) {
    btVector3 mn, mx;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: {
            const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
            return 8.0f * h.x() * h.y() * h.z();
        }
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(shape).getRadius();
            return 4.0f / 3.0f * SIMD_PI * r * r * r;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& c = static_cast<const btCapsuleShape&>(shape);
            const btScalar r = c.getRadius();
            return SIMD_PI * r * r * (2.0f * c.getHalfHeight() + 4.0f / 3.0f * r);
        }
        default:
            shape.getAabb(btTransform::getIdentity(), mn, mx);
            return std::max<btScalar>((mx - mn).x() * (mx - mn).y() * (mx - mn).z(), 1e-9f);
    }
}

}  // namespace

struct BulletWorld::Impl {
    PairFilter filter;  // outlives the world that points at it
    std::unique_ptr<btDefaultCollisionConfiguration> config =
        std::make_unique<btDefaultCollisionConfiguration>();
    std::unique_ptr<btCollisionDispatcher> dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
        std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<btDiscreteDynamicsWorld> world = std::make_unique<btDiscreteDynamicsWorld>(
        dispatcher.get(), broadphase.get(), solver.get(), config.get());
    btVector3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    // Sync visits only what changed: transforms of bodies and colliders report their first
    // change to `changed`, and structural changes queue their collider or body.
    struct Watchers {
        BodyProxy* body = nullptr;
        std::vector<ColliderProxy*> colliders;
    };
    std::unordered_map<Transform*, Watchers> watched;
    std::vector<Transform*> changed;
    std::vector<ColliderProxy*> pending;
    std::vector<BodyProxy*> dirtyBodies;
    // Scratch of Sync.
    std::vector<Transform*> changedNow;
    std::vector<BodyProxy*> bodyVisit;
    std::vector<ColliderProxy*> colliderVisit;

    void Touch(ColliderProxy& c) {
        if (c.pending) return;
        c.pending = true;
        pending.push_back(&c);
    }
    void Dirty(BodyProxy& b) {
        b.dirty = true;
        if (b.queued) return;
        b.queued = true;
        dirtyBodies.push_back(&b);
    }
    void Watch(Transform& t, BodyProxy* body, ColliderProxy* collider) {
        Watchers& w = watched[&t];
        t.SetChangeList(&changed);
        if (body) w.body = body;
        if (collider) w.colliders.push_back(collider);
    }
    void Unwatch(Transform& t, const BodyProxy* body, const ColliderProxy* collider) {
        auto it = watched.find(&t);
        if (it == watched.end()) return;
        Watchers& w = it->second;
        if (body && w.body == body) w.body = nullptr;
        if (collider) std::erase(w.colliders, collider);
        if (w.body || !w.colliders.empty()) return;
        // Off the list too, so that nothing reaches the transform once it is gone.
        t.SetChangeList(nullptr);
        watched.erase(it);
    }
    std::unordered_map<const Transform*, BodyProxy*> bodyAt;
    // Shapes no longer in use, kept until no compound or pair can still point at them.
    std::vector<std::unique_ptr<btCollisionShape>> retired;
    std::vector<BodyProxy*> writeOrder;

    Impl() {
        world->setGravity(gravity);
        // Resting contacts keep a few millimetres of overlap instead of balancing on the exact
        // boundary, where Bullet drops a compound child's contact every so often.
        world->getSolverInfo().m_linearSlop = kRestingOverlap;
        world->setForceUpdateAllAabbs(false);
        world->getPairCache()->setOverlapFilterCallback(&filter);
    }

    ~Impl() {
        for (auto& [t, w] : watched)
            t->SetChangeList(nullptr);
        for (auto& c : colliders) {
            if (c->object) world->removeCollisionObject(c->object.get());
            c->collider->proxy_ = nullptr;
        }
        for (auto& b : bodies) {
            if (b->inWorld) world->removeRigidBody(b->body.get());
            b->rb->proxy_ = nullptr;
        }
    }

    // --- ownership and shapes ---

    BodyProxy* FindOwner(const ColliderProxy& c) const {
        for (const Transform* t = c.transform; t; t = t->parent()) {
            auto it = bodyAt.find(t);
            if (it != bodyAt.end()) return it->second;
        }
        return nullptr;
    }

    void Detach(ColliderProxy& c) {
        if (c.object) {
            world->removeCollisionObject(c.object.get());
            c.object.reset();
        }
        if (c.owner) {
            auto& list = c.trigger ? c.owner->triggers : c.owner->solids;
            if (auto it = std::find(list.begin(), list.end(), &c); it != list.end()) {
                list.erase(it);
                if (!c.trigger) Dirty(*c.owner);
            }
        }
        c.child = -1;
        c.attached = false;
    }

    void BuildShape(ColliderProxy& c) {
        if (c.shape) retired.push_back(std::move(c.shape));
        const ColliderShape s = c.collider->shape();
        const glm::vec3 scale = c.transform->lossyScale();
        const glm::vec3 a = glm::abs(scale);
        c.builtScale = scale;
        c.changed = false;
        c.trigger = c.collider->isTrigger();
        c.offset = btTransform(btQuaternion::getIdentity(), ToBt(s.center * scale));
        switch (s.kind) {
            case ColliderShape::Kind::Box: {
                const btVector3 half = ToBt(glm::max(glm::abs(s.size) * a * 0.5f, glm::vec3(kMinExtent)));
                auto box = std::make_unique<btBoxShape>(half);
                box->setMargin(std::min(kMaxBoxMargin, 0.2f * half[half.minAxis()]));
                if (!c.trigger) box->initializePolyhedralFeatures();  // face contacts against hulls
                c.shape = std::move(box);
                break;
            }
            case ColliderShape::Kind::Sphere: {
                const float r = std::abs(s.radius) * std::max({a.x, a.y, a.z});
                c.shape = std::make_unique<btSphereShape>(std::max(r, kMinExtent));
                break;
            }
            case ColliderShape::Kind::Capsule: {
                const int axis = std::clamp(s.direction, 0, 2);
                const float across = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
                const float r = std::max(std::abs(s.radius) * across, kMinExtent);
                const float cylinder = std::max(0.0f, std::abs(s.height) * a[axis] - 2.0f * r);
                if (axis == 0) {
                    c.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
                } else if (axis == 1) {
                    c.shape = std::make_unique<btCapsuleShape>(r, cylinder);
                } else {
                    c.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
                }
                break;
            }
            case ColliderShape::Kind::ConvexHull: {
                if (!s.points || s.points->empty()) break;
                auto hull = std::make_unique<btConvexHullShape>();
                for (const glm::vec3& p : *s.points)
                    hull->addPoint(ToBt(p * scale), false);
                hull->recalcLocalAabb();
                if (s.points->size() > 3) hull->optimizeConvexHull();
                hull->setMargin(kHullMargin);
                hull->initializePolyhedralFeatures();
                c.shape = std::move(hull);
                break;
            }
        }
    }

    void ComputeInBody(ColliderProxy& c) {
        c.inBody = PoseOf(*c.owner->transform).inverseTimes(PoseOf(*c.transform) * c.offset);
    }

    void MakeObject(ColliderProxy& c, ObjectKind kind) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setCollisionShape(c.shape.get());
        c.tag = ObjectTag{kind, c.owner, &c};
        c.object->setUserPointer(&c.tag);
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (kind == ObjectKind::StaticSolid) flags = btCollisionObject::CF_STATIC_OBJECT;
        if (kind == ObjectKind::StaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (kind == ObjectKind::BodyTrigger) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        c.object->setWorldTransform(kind == ObjectKind::BodyTrigger ? PoseOf(*c.owner->transform) * c.inBody
                                                                    : PoseOf(*c.transform) * c.offset);
        world->addCollisionObject(c.object.get());
        c.object->forceActivationState(kind == ObjectKind::BodyTrigger ? DISABLE_DEACTIVATION
                                                                       : ISLAND_SLEEPING);
    }

    void Attach(ColliderProxy& c) {
        c.attached = true;
        if (!c.shape) return;
        if (!c.owner) {
            MakeObject(c, c.trigger ? ObjectKind::StaticTrigger : ObjectKind::StaticSolid);
            return;
        }
        ComputeInBody(c);
        if (c.trigger) {
            MakeObject(c, ObjectKind::BodyTrigger);
            c.owner->triggers.push_back(&c);
        } else {
            c.owner->solids.push_back(&c);
            Dirty(*c.owner);
        }
    }

    // A collider's transform moved (and it stays where it is attached).
    void Repose(ColliderProxy& c) {
        if (!c.shape) return;
        if (!c.owner) {
            c.object->setWorldTransform(PoseOf(*c.transform) * c.offset);
            world->updateSingleAabb(c.object.get());
            return;
        }
        const btTransform before = c.inBody;
        ComputeInBody(c);
        if (c.trigger) {
            c.object->setWorldTransform(PoseOf(*c.owner->transform) * c.inBody);
            world->updateSingleAabb(c.object.get());
        } else if (!Near(before, c.inBody)) {
            Dirty(*c.owner);
        }
    }

    btTransform WorldFrame(const ColliderProxy& c) const {
        if (c.object) return c.object->getWorldTransform();
        const BodyProxy& b = *c.owner;
        if (!b.compound) return b.body->getWorldTransform();  // its only solid
        return b.body->getWorldTransform() * b.compound->getChildTransform(c.child);
    }

    // --- bodies ---

    void ApplyFactors(BodyProxy& b) {
        const RigidbodyConstraints k = b.rb->constraints();
        auto f = [&](RigidbodyConstraints flag) { return HasAll(k, flag) ? 0.0f : 1.0f; };
        b.linearFactor =
            btVector3(f(RigidbodyConstraints::FreezePositionX), f(RigidbodyConstraints::FreezePositionY),
                      f(RigidbodyConstraints::FreezePositionZ));
        b.angularFactor =
            btVector3(f(RigidbodyConstraints::FreezeRotationX), f(RigidbodyConstraints::FreezeRotationY),
                      f(RigidbodyConstraints::FreezeRotationZ));
        b.body->setLinearFactor(b.linearFactor);
        b.body->setAngularFactor(b.angularFactor);
    }

    void SetMass(BodyProxy& b) {
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            // setMassProps marks a massless body static; a kinematic one must not be.
            body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            const btScalar m = std::max(b.rb->mass(), 1e-6f);
            body.setCollisionFlags(body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                                btCollisionObject::CF_STATIC_OBJECT));
            body.setMassProps(m, b.unitInertia * m);
        }
        body.updateInertiaTensor();
    }

    // Rebuilds the compound, the mass and the settings of a body, and puts it back in the world.
    void Rebuild(BodyProxy& b) {
        Rigidbody& rb = *b.rb;
        if (b.inWorld) world->removeRigidBody(b.body.get());
        b.inWorld = false;

        // One solid collider is the body's shape itself (its frame is the centre of mass); several
        // make a compound about their volume-weighted centre.
        std::unique_ptr<btCompoundShape> compound;
        btCollisionShape* shape = nullptr;
        b.principal.setIdentity();
        b.unitInertia = btVector3(0.1f, 0.1f, 0.1f);  // a solid ball of radius 0.5 when shapeless
        if (b.solids.size() == 1) {
            ColliderProxy& c = *b.solids[0];
            b.principal = c.inBody;
            c.shape->calculateLocalInertia(1.0f, b.unitInertia);
            c.child = 0;
            shape = c.shape.get();
        } else {
            compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
            if (!b.solids.empty()) {
                btCompoundShape placed(false, static_cast<int>(b.solids.size()));
                std::vector<btScalar> masses;
                btScalar total = 0.0f;
                for (ColliderProxy* c : b.solids) {
                    placed.addChildShape(c->inBody, c->shape.get());
                    masses.push_back(Volume(*c->shape));
                    total += masses.back();
                }
                for (btScalar& m : masses)
                    m /= total;  // per unit mass
                placed.calculatePrincipalAxisTransform(masses.data(), b.principal, b.unitInertia);
                for (size_t i = 0; i < b.solids.size(); ++i) {
                    ColliderProxy& c = *b.solids[i];
                    compound->addChildShape(b.principal.inverseTimes(c.inBody), c.shape.get());
                    c.child = static_cast<int>(i);
                }
            }
            shape = compound.get();
        }
        b.body->setCollisionShape(shape);
        if (b.compound) retired.push_back(std::move(b.compound));
        b.compound = std::move(compound);

        b.kinematic = rb.isKinematic();
        SetMass(b);
        ApplyFactors(b);
        const bool gravityOn = rb.useGravity() && !b.kinematic;
        b.body->setFlags(gravityOn ? (b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY)
                                   : (b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY));
        b.body->setGravity(gravityOn ? gravity : btVector3(0, 0, 0));
        b.body->setDamping(0.0f, 0.0f);
        const btTransform pose = PoseOf(*b.transform) * b.principal;
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        world->addRigidBody(b.body.get());
        b.body->forceActivationState(DISABLE_DEACTIVATION);
        b.inWorld = true;
        b.seenVersion = b.transform->version();
        b.dirty = false;
    }

    void Teleport(BodyProxy& b, const btTransform& objectPose) {
        const btTransform pose = objectPose * b.principal;
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        world->updateSingleAabb(b.body.get());
    }

    // --- the pass before a step or query ---

    // Visited in the order of the body and collider lists, as a walk over all of them would,
    // so that Bullet sees its objects updated and added in the same order.
    void Sync() {
        changedNow.clear();
        std::swap(changedNow, changed);
        bodyVisit.clear();
        colliderVisit.assign(pending.begin(), pending.end());
        pending.clear();
        for (Transform* t : changedNow) {
            t->ClearChanged();
            auto it = watched.find(t);
            if (it == watched.end()) continue;
            if (it->second.body) bodyVisit.push_back(it->second.body);
            colliderVisit.insert(colliderVisit.end(), it->second.colliders.begin(),
                                 it->second.colliders.end());
        }
        auto byIndex = [](const auto* x, const auto* y) { return x->index < y->index; };
        std::sort(bodyVisit.begin(), bodyVisit.end(), byIndex);
        std::sort(colliderVisit.begin(), colliderVisit.end(), byIndex);
        colliderVisit.erase(std::unique(colliderVisit.begin(), colliderVisit.end()), colliderVisit.end());

        for (BodyProxy* bp : bodyVisit) {
            BodyProxy& b = *bp;
            const uint64_t v = b.transform->version();
            if (v != b.seenVersion) {
                if (!b.dirty && b.inWorld) Teleport(b, PoseOf(*b.transform));
                b.seenVersion = v;
            }
        }
        for (ColliderProxy* cp : colliderVisit) {
            ColliderProxy& c = *cp;
            const uint64_t v = c.transform->version();
            const bool moved = v != c.seenVersion;
            if (!moved && !c.pending) continue;
            c.seenVersion = v;
            c.pending = false;
            bool rebuild = c.changed;
            if (moved && c.transform->lossyScale() != c.builtScale) rebuild = true;
            if (moved || !c.ownerKnown) {
                BodyProxy* owner = FindOwner(c);
                c.ownerKnown = true;
                if (owner != c.owner) {
                    Detach(c);
                    c.owner = owner;
                }
            }
            if (rebuild) {
                Detach(c);
                BuildShape(c);
            }
            if (!c.attached) {
                Attach(c);
            } else if (moved) {
                Repose(c);
            }
        }
        std::sort(dirtyBodies.begin(), dirtyBodies.end(), byIndex);
        for (BodyProxy* bp : dirtyBodies) {
            bp->queued = false;
            if (bp->dirty) Rebuild(*bp);
        }
        dirtyBodies.clear();
        retired.clear();
    }

    // --- stepping ---

    void ApplyPending(BodyProxy& b, float dt) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            if (rb.movePosition_ || rb.moveRotation_) {
                const glm::vec3 p = rb.movePosition_.value_or(b.transform->position());
                const glm::quat q = rb.moveRotation_.value_or(b.transform->rotation());
                body.setWorldTransform(btTransform(ToBt(q), ToBt(p)) * b.principal);
                b.moving = true;
            }
            b.stepVelocity = rb.velocity_;
        } else {
            if (rb.movePosition_ || rb.moveRotation_) {
                const glm::vec3 p = rb.movePosition_.value_or(b.transform->position());
                const glm::quat q = rb.moveRotation_.value_or(b.transform->rotation());
                Teleport(b, btTransform(ToBt(q), ToBt(p)));
            }
            const btScalar m = std::max(rb.mass(), 1e-6f);
            btVector3 v = ToBt(rb.velocity_ + rb.velocityDelta_ + (rb.force_ / m + rb.acceleration_) * dt);
            body.updateInertiaTensor();
            const btMatrix3x3& invI = body.getInvInertiaTensorWorld();
            btVector3 w = ToBt(rb.angularVelocity_ + rb.angularVelocityDelta_ + rb.angularAcceleration_ * dt);
            w += invI * ToBt(rb.torque_ * dt + rb.angularImpulse_);
            v *= b.linearFactor;
            w *= b.angularFactor;
            v *= 1.0f / (1.0f + dt * rb.drag());
            w *= 1.0f / (1.0f + dt * rb.angularDrag());
            const btScalar wMax = rb.maxAngularVelocity();
            if (w.length2() > wMax * wMax) w *= wMax / w.length();
            body.setLinearVelocity(v);
            body.setAngularVelocity(w);
            b.stepVelocity = ToGlm(v);
            b.stepOrigin = body.getWorldTransform().getOrigin();
            b.stepBasis = body.getWorldTransform().getBasis();
        }
        rb.force_ = rb.acceleration_ = rb.velocityDelta_ = glm::vec3(0.0f);
        rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityDelta_ =
            glm::vec3(0.0f);
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }

    static int Depth(const Transform* t) {
        int d = 0;
        for (; t; t = t->parent())
            ++d;
        return d;
    }

    void WriteBack() {
        // Parents before children, so that a body under another body lands where it belongs.
        writeOrder.clear();
        for (auto& bp : bodies)
            if (bp->inWorld) writeOrder.push_back(bp.get());
        std::stable_sort(writeOrder.begin(), writeOrder.end(), [](const BodyProxy* x, const BodyProxy* y) {
            return Depth(x->transform) < Depth(y->transform);
        });
        for (BodyProxy* bp : writeOrder) {
            BodyProxy& b = *bp;
            btRigidBody& body = *b.body;
            Rigidbody& rb = *b.rb;
            if (b.kinematic) {
                rb.velocity_ = ToGlm(body.getLinearVelocity());
                rb.angularVelocity_ = ToGlm(body.getAngularVelocity());
                if (!b.moving) continue;
                b.moving = false;
            } else {
                // Constraints hold exactly, whatever the solver's position correction did.
                btTransform pose = body.getWorldTransform();
                btVector3 origin = pose.getOrigin();
                for (int i = 0; i < 3; ++i)
                    if (b.linearFactor[i] == 0.0f) origin[i] = b.stepOrigin[i];
                pose.setOrigin(origin);
                if (b.angularFactor.isZero()) pose.setBasis(b.stepBasis);
                if (!Near(pose, body.getWorldTransform())) {
                    body.setWorldTransform(pose);
                    body.setInterpolationWorldTransform(pose);
                }
                rb.velocity_ = ToGlm(body.getLinearVelocity() * b.linearFactor);
                rb.angularVelocity_ = ToGlm(body.getAngularVelocity() * b.angularFactor);
            }
            const btTransform objectPose = body.getWorldTransform() * b.principal.inverse();
            b.transform->SetPositionAndRotation(ToGlm(objectPose.getOrigin()),
                                                ToGlm(objectPose.getRotation()));
            world->updateSingleAabb(&body);
        }
        // What the write-back moved is not a move by code.
        for (BodyProxy* bp : writeOrder) {
            BodyProxy& b = *bp;
            b.seenVersion = b.transform->version();
            for (ColliderProxy* c : b.solids)
                c->seenVersion = c->transform->version();
            for (ColliderProxy* c : b.triggers) {
                c->seenVersion = c->transform->version();
                c->object->setWorldTransform(PoseOf(*b.transform) * c->inBody);
                world->updateSingleAabb(c->object.get());
            }
        }
    }

    void Step(float dt) {
        Sync();
        for (auto& bp : bodies)
            if (bp->inWorld) ApplyPending(*bp, dt);
        world->stepSimulation(dt, 0, dt);
        WriteBack();
    }

    // --- geometry ---

    // Distance between a sphere's surface and a collider's (negative while they overlap).
    btScalar SphereSeparation(const ColliderProxy& c, const btVector3& center, btScalar radius) const {
        const btTransform frame = WorldFrame(c);
        const btVector3 p = frame.invXform(center);
        const btCollisionShape& shape = *c.shape;
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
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
                q[axis] -= std::clamp(p[axis], -cap.getHalfHeight(), cap.getHalfHeight());
                return q.length() - cap.getRadius() - radius;
            }
            default:
                return HullSeparation(static_cast<const btConvexHullShape&>(shape), frame, center, p, radius);
        }
    }

    static btScalar HullSeparation(const btConvexHullShape& hull, const btTransform& frame,
                                   const btVector3& center, const btVector3& local, btScalar radius) {
        if (const btConvexPolyhedron* poly = hull.getConvexPolyhedron(); poly && poly->m_faces.size() > 0) {
            btScalar inside = -BT_LARGE_FLOAT;
            for (int i = 0; i < poly->m_faces.size(); ++i) {
                const btScalar* pl = poly->m_faces[i].m_plane;
                inside = std::max(inside, pl[0] * local.x() + pl[1] * local.y() + pl[2] * local.z() + pl[3]);
            }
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
        return out.m_hasResult ? out.m_distance : BT_LARGE_FLOAT;
    }

    bool StartsInside(const ColliderProxy& c, const btVector3& origin, btScalar radius) const {
        return SphereSeparation(c, origin, radius) < -kStartInsideTolerance;
    }

    // --- queries ---

    static RaycastHit MakeHit(const ColliderProxy& c, const btVector3& point, const btVector3& normal,
                              float distance) {
        RaycastHit hit;
        hit.collider = c.collider;
        hit.point = ToGlm(point);
        const btScalar len = normal.length();
        hit.normal = len > 1e-6f ? ToGlm(normal / len) : glm::vec3(0.0f);
        hit.distance = distance;
        return hit;
    }

    struct SweepCallback : btCollisionWorld::ConvexResultCallback {
        const Impl* impl;
        uint32_t mask;
        bool triggers;
        btVector3 origin;
        btScalar radius;
        float maxDistance;
        RaycastHit* nearest;
        std::vector<RaycastHit>* all;
        bool hit = false;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryWants(proxy, mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderProxy* c = ColliderAt(TagOf(r.m_hitCollisionObject), index);
            if (!c || !(LayerOf(*c) & mask) || (c->trigger && !triggers)) return m_closestHitFraction;
            if (impl->StartsInside(*c, origin, radius)) return m_closestHitFraction;
            const RaycastHit h =
                MakeHit(*c, r.m_hitPointLocal, r.m_hitNormalLocal, r.m_hitFraction * maxDistance);
            hit = true;
            if (all) {
                all->push_back(h);
            } else {
                *nearest = h;
                m_closestHitFraction = r.m_hitFraction;
            }
            return r.m_hitFraction;
        }
    };

    struct RayCallback : btCollisionWorld::RayResultCallback {
        const Impl* impl;
        uint32_t mask;
        bool triggers;
        btVector3 from, to;
        float maxDistance;
        RaycastHit* nearest;
        std::vector<RaycastHit>* all;
        bool hit = false;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return QueryWants(proxy, mask, triggers);
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            const ColliderProxy* c = ColliderAt(TagOf(r.m_collisionObject), index);
            if (!c || !(LayerOf(*c) & mask) || (c->trigger && !triggers)) return m_closestHitFraction;
            if (impl->StartsInside(*c, from, 0.0f)) return m_closestHitFraction;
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

    struct AabbCollector : btBroadphaseAabbCallback {
        std::vector<const btCollisionObject*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };
};

// --- BulletWorld ---

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>()) {}
BulletWorld::~BulletWorld() = default;

glm::vec3 BulletWorld::gravity() const {
    return ToGlm(impl_->gravity);
}

namespace {

// Removes entry `i` by moving the last one into its place; entries know their own index.
template <typename Proxy>
void SwapRemove(std::vector<std::unique_ptr<Proxy>>& list, size_t i) {
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

}  // namespace

void BulletWorld::SetGravity(const glm::vec3& gravity) {
    impl_->gravity = ToBt(gravity);
    impl_->world->setGravity(impl_->gravity);
    for (auto& b : impl_->bodies)
        if (b->inWorld && !(b->body->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            b->body->setGravity(impl_->gravity);
}

void BulletWorld::AddCollider(Collider& collider) {
    if (collider.proxy_) return;
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->transform = &collider.transform();
    proxy->index = impl_->colliders.size();
    collider.proxy_ = proxy.get();
    impl_->Watch(*proxy->transform, nullptr, proxy.get());
    impl_->Touch(*proxy);
    impl_->colliders.push_back(std::move(proxy));
}

void BulletWorld::RemoveCollider(Collider& collider) {
    ColliderProxy* c = collider.proxy_;
    if (!c) return;
    impl_->Detach(*c);
    if (c->shape) impl_->retired.push_back(std::move(c->shape));
    if (c->pending) std::erase(impl_->pending, c);
    impl_->Unwatch(*c->transform, nullptr, c);
    collider.proxy_ = nullptr;
    SwapRemove(impl_->colliders, c->index);
}

void BulletWorld::AddBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    Transform* t = &rb.transform();
    if (impl_->bodyAt.count(t)) {
        Log::Warning("\"{}\" has two rigid bodies; the second is ignored", rb.gameObject().name());
        return;
    }
    auto proxy = std::make_unique<BodyProxy>();
    proxy->rb = &rb;
    proxy->transform = t;
    proxy->index = impl_->bodies.size();
    proxy->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, proxy->compound.get(),
                                                  btVector3(0.1f, 0.1f, 0.1f));
    proxy->body = std::make_unique<btRigidBody>(info);
    proxy->tag = ObjectTag{ObjectKind::BodyCompound, proxy.get(), nullptr};
    proxy->body->setUserPointer(&proxy->tag);
    rb.proxy_ = proxy.get();
    impl_->bodyAt[t] = proxy.get();
    impl_->Watch(*t, proxy.get(), nullptr);
    impl_->Dirty(*proxy);
    impl_->bodies.push_back(std::move(proxy));
    // Colliders below may belong to this body now.
    for (Collider* c : rb.gameObject().GetComponentsInChildren<Collider>(true)) {
        if (!c->proxy_) continue;
        c->proxy_->ownerKnown = false;
        impl_->Touch(*c->proxy_);
    }
}

void BulletWorld::RemoveBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    if (b->inWorld) impl_->world->removeRigidBody(b->body.get());
    for (ColliderProxy* c : b->triggers) {
        impl_->world->removeCollisionObject(c->object.get());
        c->object.reset();
    }
    for (auto* list : {&b->solids, &b->triggers}) {
        for (ColliderProxy* c : *list) {
            c->owner = nullptr;
            c->ownerKnown = false;
            c->attached = false;
            c->child = -1;
            impl_->Touch(*c);
        }
    }
    if (b->compound) impl_->retired.push_back(std::move(b->compound));
    if (b->queued) std::erase(impl_->dirtyBodies, b);
    impl_->Unwatch(*b->transform, b, nullptr);
    impl_->bodyAt.erase(b->transform);
    rb.proxy_ = nullptr;
    SwapRemove(impl_->bodies, b->index);
}

void BulletWorld::ColliderChanged(Collider& collider) {
    if (!collider.proxy_) return;
    collider.proxy_->changed = true;
    impl_->Touch(*collider.proxy_);
}

void BulletWorld::BodyChanged(Rigidbody& rb) {
    if (rb.proxy_) impl_->Dirty(*rb.proxy_);
}

int BulletWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies.size());
}
int BulletWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders.size());
}

void BulletWorld::Sync() {
    impl_->Sync();
}
void BulletWorld::Step(float dt) {
    impl_->Step(dt);
}

void BulletWorld::GatherTouches(std::vector<Touch>& out) {
    out.clear();
    struct Key {
        const ColliderProxy* a;
        const ColliderProxy* b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.a) * 31 + std::hash<const void*>()(k.b);
        }
    };
    struct Acc {
        btScalar minDistance = BT_LARGE_FLOAT;
        size_t touch;
    };
    std::unordered_map<Key, Acc, KeyHash> found;

    btDispatcher& dispatcher = *impl_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const ObjectTag* t0 = TagOf(manifold->getBody0());
        const ObjectTag* t1 = TagOf(manifold->getBody1());
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            const ColliderProxy* c0 = ColliderAt(t0, pt.m_index0);
            const ColliderProxy* c1 = ColliderAt(t1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool trigger = c0->trigger || c1->trigger;
            const btScalar limit = trigger ? kTriggerTouchDistance : kSolidTouchDistance;
            if (pt.getDistance() > limit) continue;
            const bool swap = c1->collider->GetInstanceID() < c0->collider->GetInstanceID();
            const ColliderProxy* a = swap ? c1 : c0;
            const ColliderProxy* b = swap ? c0 : c1;
            auto [it, fresh] = found.try_emplace(Key{a, b});
            if (fresh) {
                // The contact rules, per collider (an object-level filter let the pair through).
                const BodyProxy* ba = a->owner;
                const BodyProxy* bb = b->owner;
                const bool valid = trigger ? (ba || bb) : ((ba && !ba->kinematic) || (bb && !bb->kinematic));
                if (!valid || (ba && ba == bb)) {
                    it->second.touch = SIZE_MAX;
                    continue;
                }
                it->second.touch = out.size();
                Touch& t = out.emplace_back();
                t.a = a->collider;
                t.b = b->collider;
                t.bodyA = ba ? ba->rb : nullptr;
                t.bodyB = bb ? bb->rb : nullptr;
                t.trigger = trigger;
                t.velocityA = ba ? ba->stepVelocity : glm::vec3(0.0f);
                t.velocityB = bb ? bb->stepVelocity : glm::vec3(0.0f);
            }
            if (it->second.touch == SIZE_MAX) continue;
            Touch& t = out[it->second.touch];
            if (!trigger) {
                // The manifold's normal points from its body 1 towards its body 0.
                const btVector3 n = swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB;
                ContactPoint cp;
                cp.point = ToGlm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
                cp.normal = ToGlm(n);
                cp.separation = pt.getDistance();
                cp.thisCollider = t.a;
                cp.otherCollider = t.b;
                t.points.push_back(cp);
            }
        }
    }
    std::sort(out.begin(), out.end(), [](const Touch& x, const Touch& y) {
        const uint64_t xa = x.a->GetInstanceID(), ya = y.a->GetInstanceID();
        return xa != ya ? xa < ya : x.b->GetInstanceID() < y.b->GetInstanceID();
    });
}

bool BulletWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                             float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit* nearest,
                             std::vector<RaycastHit>* all) {
    if (radius <= 0.0f) return Raycast(origin, direction, maxDistance, layerMask, hitTriggers, nearest, all);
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
    Impl::AabbCollector collect;
    collect.out = &candidates;
    const btVector3 c = ToBt(center);
    const btVector3 r(radius, radius, radius);
    impl_->broadphase->aabbTest(c - r, c + r, collect);
    auto consider = [&](const ColliderProxy* p) {
        if (!p || !p->shape || !(LayerOf(*p) & layerMask) || (p->trigger && !hitTriggers)) return;
        if (impl_->SphereSeparation(*p, c, radius) <= 0.0f) out.push_back(p->collider);
    };
    for (const btCollisionObject* o : candidates) {
        const ObjectTag* tag = TagOf(o);
        if (!tag || !(LayersOf(*tag) & layerMask)) continue;
        if (tag->kind == ObjectKind::BodyCompound) {
            for (const ColliderProxy* p : tag->body->solids)
                consider(p);
        } else {
            consider(tag->collider);
        }
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* x, const Collider* y) { return x->GetInstanceID() < y->GetInstanceID(); });
}

}  // namespace platform
