// The pass before a step or query: colliders find their bodies, shapes are built, objects are
// placed and bodies rebuilt, so that Bullet sees what the engine components say.
#include <algorithm>

#include "platform/backend/bullet/world_impl.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace bullet;

namespace {

// Boxes keep their size with edges rounded by at most 0.02 (Bullet's collision margin, which
// keeps their contacts stable); hulls rest on their faces and are rounded outward by 0.001.
constexpr btScalar kHullMargin = 0.001f;
constexpr btScalar kMaxBoxMargin = 0.02f;
constexpr btScalar kMinExtent = 1e-4f;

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

// Whether a behaviour on the object takes contact calls (disabled ones are called too).
bool TakesContacts(const GameObject& object) {
    for (const auto& c : object.components())
        if (c->hearsContacts() && !c->IsDestroyed()) return true;
    return false;
}

bool Heard(const ColliderProxy& c) {
    return TakesContacts(c.collider->gameObject()) || (c.owner && TakesContacts(c.owner->rb->gameObject()));
}

bool Heard(const BodyProxy& b) {
    if (TakesContacts(b.rb->gameObject())) return true;
    return std::any_of(b.solids.begin(), b.solids.end(),
                       [](const ColliderProxy* c) { return TakesContacts(c->collider->gameObject()); });
}

}  // namespace

// --- ownership and shapes ---

BodyProxy* BulletWorld::Impl::FindOwner(const ColliderProxy& c) const {
    for (const Transform* t = c.transform; t; t = t->parent()) {
        auto it = bodyAt.find(t);
        if (it != bodyAt.end()) return it->second;
    }
    return nullptr;
}

void BulletWorld::Impl::Detach(ColliderProxy& c) {
    if (c.object) {
        Unlist(c.tag);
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

void BulletWorld::Impl::BuildShape(ColliderProxy& c) {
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
            c.shape = BoxShape(ToBt(glm::max(glm::abs(s.size) * a * 0.5f, glm::vec3(kMinExtent))), c.trigger);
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

std::shared_ptr<btBoxShape> BulletWorld::Impl::BoxShape(const btVector3& half, bool trigger) {
    auto& box = boxShapes[{half.x(), half.y(), half.z(), trigger ? 1.0f : 0.0f}];
    if (!box) {
        box = std::make_shared<btBoxShape>(half);
        box->setMargin(std::min(kMaxBoxMargin, 0.2f * half[half.minAxis()]));
        if (!trigger) box->initializePolyhedralFeatures();  // face contacts against hulls
    }
    return box;
}

void BulletWorld::Impl::ComputeInBody(ColliderProxy& c, const btTransform& ownerPose) {
    const btTransform pose = c.transform == c.owner->transform ? ownerPose : PoseOf(*c.transform);
    c.inBody = ownerPose.inverseTimes(pose * c.offset);
}

void BulletWorld::Impl::MakeObject(ColliderProxy& c, ObjectKind kind) {
    c.object = std::make_unique<btCollisionObject>();
    c.object->setCollisionShape(c.shape.get());
    c.tag = ObjectTag{kind, c.owner, &c};
    c.tag.heard = Heard(c);
    c.object->setUserPointer(&c.tag);
    int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (kind == ObjectKind::StaticSolid) flags = btCollisionObject::CF_STATIC_OBJECT;
    if (kind == ObjectKind::StaticTrigger) flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (kind == ObjectKind::BodyTrigger) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    c.object->setWorldTransform(kind == ObjectKind::BodyTrigger ? PoseOf(*c.owner->transform) * c.inBody
                                                                : PoseOf(*c.transform) * c.offset);
    world->addCollisionObject(c.object.get());
    c.object->forceActivationState(ISLAND_SLEEPING);
    Wake(c.tag);  // its pairs are found and tested in the coming step
}

void BulletWorld::Impl::Attach(ColliderProxy& c) {
    c.attached = true;
    if (!c.shape) return;
    if (!c.owner) {
        MakeObject(c, c.trigger ? ObjectKind::StaticTrigger : ObjectKind::StaticSolid);
        return;
    }
    ComputeInBody(c, PoseOf(*c.owner->transform));
    if (c.trigger) {
        MakeObject(c, ObjectKind::BodyTrigger);
        c.owner->triggers.push_back(&c);
    } else {
        c.owner->solids.push_back(&c);
        Dirty(*c.owner);
    }
}

void BulletWorld::Impl::Repose(ColliderProxy& c) {
    if (!c.shape) return;
    if (!c.owner) {
        c.object->setWorldTransform(PoseOf(*c.transform) * c.offset);
        world->updateSingleAabb(c.object.get());
        Wake(c.tag);
        return;
    }
    const btTransform before = c.inBody;
    const btTransform ownerPose = PoseOf(*c.owner->transform);
    ComputeInBody(c, ownerPose);
    if (c.trigger) {
        c.object->setWorldTransform(ownerPose * c.inBody);
        world->updateSingleAabb(c.object.get());
        Wake(c.tag);
    } else if (!Near(before, c.inBody)) {
        Dirty(*c.owner);
    }
}

// --- bodies ---

void BulletWorld::Impl::ApplyFactors(BodyProxy& b) {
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

void BulletWorld::Impl::SetMass(BodyProxy& b) {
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

void BulletWorld::Impl::Rebuild(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    if (b.inWorld && !b.free) world->removeRigidBody(b.body.get());
    UnlistDynamic(b);  // listed again by its new kind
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
    b.free = b.solids.empty();
    b.tag.heard = Heard(b);
    if (!b.free) world->addRigidBody(b.body.get());
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    Unlist(b.tag);  // listed again if it is kinematic
    Wake(b.tag);
    if (!b.kinematic) ListDynamic(b);
    b.inWorld = true;
    b.seenVersion = b.transform->version();
    b.dirty = false;
}

void BulletWorld::Impl::Teleport(BodyProxy& b, const btTransform& objectPose) {
    const btTransform pose = objectPose * b.principal;
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    if (!b.free) world->updateSingleAabb(b.body.get());
    Wake(b.tag);
}

// --- the pass before a step or query ---

namespace {

// 0 .. count-1 in bit-reversed order (0, count/2, count/4, 3count/4, ...): every prefix is spread
// evenly over the whole range.
std::vector<size_t> SpreadOrder(size_t count) {
    int bits = 0;
    while ((size_t{1} << bits) < count)
        ++bits;
    std::vector<size_t> order;
    order.reserve(count);
    for (size_t i = 0; i < (size_t{1} << bits); ++i) {
        size_t reversed = 0;
        for (int b = 0; b < bits; ++b)
            if (i & (size_t{1} << b)) reversed |= size_t{1} << (bits - 1 - b);
        if (reversed < count) order.push_back(reversed);
    }
    return order;
}

}  // namespace

// Visited in the order of the body and collider lists, as a walk over all of them would,
// so that Bullet sees its objects updated and added in the same order.
void BulletWorld::Impl::Sync() {
    changedNow.clear();
    std::swap(changedNow, changed);
    bodyVisit.clear();
    colliderVisit.clear();
    for (ColliderProxy* c : pending)
        if (c) colliderVisit.push_back(c);  // null: removed while pending
    pending.clear();
    for (Transform* t : changedNow) {
        if (!t) continue;  // destroyed or unwatched since it changed
        t->ClearChanged();
        const auto* w = static_cast<const Watchers*>(t->changeWatcher());
        if (!w) continue;
        if (w->body) bodyVisit.push_back(w->body);
        colliderVisit.insert(colliderVisit.end(), w->colliders.begin(), w->colliders.end());
    }
    std::sort(bodyVisit.begin(), bodyVisit.end(), ByIndex);
    std::sort(colliderVisit.begin(), colliderVisit.end(), ByIndex);
    colliderVisit.erase(std::unique(colliderVisit.begin(), colliderVisit.end()), colliderVisit.end());
    // Bullet's broadphase trees take one leaf at a time and are only balanced a little each step:
    // a large batch added in list order, which is track order for a level, would hang off them as
    // a chain as long as the batch, walked by every later insert, move and query. Such a batch is
    // added spread out instead; a few colliders keep the list order.
    const size_t fresh = static_cast<size_t>(std::count_if(
        colliderVisit.begin(), colliderVisit.end(), [](const ColliderProxy* c) { return !c->attached; }));
    const bool spreadBatch = fresh > kLargeBatch;
    std::vector<ColliderProxy*> batch;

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
            // The owner changes only with the tree above the collider (a body that comes or goes
            // there resets ownerKnown itself): moving within the same tree keeps it.
            const Transform& root = c.transform->root();
            if (!c.ownerKnown || &root != c.ownerRoot || root.treeVersion() != c.ownerRootVersion) {
                BodyProxy* owner = FindOwner(c);
                c.ownerKnown = true;
                c.ownerRoot = &root;
                c.ownerRootVersion = root.treeVersion();
                if (owner != c.owner) {
                    Detach(c);
                    c.owner = owner;
                }
            }
        }
        if (rebuild) {
            Detach(c);
            BuildShape(c);
        }
        if (!c.attached) {
            if (spreadBatch)
                batch.push_back(&c);
            else
                Attach(c);
        } else if (moved) {
            Repose(c);
        }
    }
    for (size_t i : SpreadOrder(batch.size()))
        Attach(*batch[i]);
    std::erase(dirtyBodies, nullptr);
    std::sort(dirtyBodies.begin(), dirtyBodies.end(), ByIndex);
    for (BodyProxy* bp : dirtyBodies) {
        bp->queuedSlot = SIZE_MAX;
        if (bp->dirty) Rebuild(*bp);
    }
    dirtyBodies.clear();
    retired.clear();
}

}  // namespace platform
