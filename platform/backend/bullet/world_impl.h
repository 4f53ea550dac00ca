#pragma once
// The inside of BulletWorld, shared by the files of this folder: the proxies that tie engine
// components to Bullet objects and the state of the world. What each file does:
//   world.cpp          construction, adding and removing, the step and the write-back
//   world_sync.cpp     the pass that brings Bullet up to date: shapes, placement, body rebuilds
//   world_queries.cpp  casts and overlaps, and the geometry they need
//   world_contacts.cpp which objects may pair, and the touching pairs after a step
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/backend/bullet/world.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"

namespace platform {

struct BodyProxy;
struct ColliderProxy;

namespace bullet {

inline btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

inline bool Near(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

inline uint32_t LayerBit(int layer) {
    return 1u << static_cast<unsigned>(layer & 31);
}

enum class ObjectKind { StaticSolid, StaticTrigger, BodyCompound, BodyTrigger };

// Orders proxies as their lists hold them, so that Bullet sees its objects in one order.
inline constexpr auto ByIndex = [](const auto* x, const auto* y) { return x->index < y->index; };

}  // namespace bullet

// What every Bullet collision object points back to (its user pointer).
struct ObjectTag {
    bullet::ObjectKind kind = bullet::ObjectKind::StaticSolid;
    BodyProxy* body = nullptr;          // owner, for body objects
    ColliderProxy* collider = nullptr;  // the collider, for single-collider objects
    bool trigger() const {
        return kind == bullet::ObjectKind::StaticTrigger || kind == bullet::ObjectKind::BodyTrigger;
    }
    // Whether a behaviour that takes contact calls is on an object the object's contacts go to
    // (its colliders' objects and its body's): a trigger pair of two objects that are not heard
    // can never give a call, so it is never made (PairFilter). Set when the object enters the world, and
    // again when such a behaviour is added later (BulletWorld::ReceiverAdded).
    bool heard = true;
    // The narrow phase's last look at the object (StillPairs in world_contacts.cpp).
    uint64_t lookedAtStep = 0;  // 0: never
    bool movedWhenLooked = true;
    btTransform poseWhenLooked = btTransform::getIdentity();
    // The first step to see the object's latest move, and its place on Impl::awake (kNotAwake:
    // resting, or a dynamic body, which never rests).
    static constexpr size_t kNotAwake = SIZE_MAX;
    uint64_t movedAtStep = 0;
    size_t awakeSlot = kNotAwake;
};

struct ColliderProxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    size_t index = 0;  // in Impl::colliders
    uint64_t seenVersion = ~0ull;
    bool pending = false;    // on Impl::pending: changed, not placed, or its owner to find again
    size_t pendingSlot = 0;  // where on Impl::pending
    BodyProxy* owner = nullptr;
    bool ownerKnown = false;               // resolved since it came in or a body came or went above it
    const Transform* ownerRoot = nullptr;  // the root of its tree and that tree's version then
    uint64_t ownerRootVersion = 0;
    bool attached = false;  // placed in the world as its owner requires
    glm::vec3 builtScale{0.0f};
    bool trigger = false;
    bool changed = true;                              // shape or trigger flag to rebuild
    std::shared_ptr<btCollisionShape> shape;          // null: collides with nothing (a hull of no points)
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
    bool dirty = false;            // shape or settings to rebuild (set through Impl::Dirty)
    size_t queuedSlot = SIZE_MAX;  // place on Impl::dirtyBodies
    bool inWorld = false;          // built and taking part in steps
    // A body with no solid of its own touches nothing, so it stays out of Bullet's world: a
    // dynamic one is moved by IntegrateFree as Bullet would move it, a kinematic one has its
    // velocity worked out by the step as Bullet would (SaveKinematicStates).
    bool free = false;
    bool kinematic = false;
    bool moving = false;            // a kinematic MovePosition/MoveRotation this step
    size_t dynamicSlot = SIZE_MAX;  // on Impl::dynamicBodies while it is built and dynamic
    uint64_t seenVersion = ~0ull;
    btTransform principal = btTransform::getIdentity();  // centre-of-mass frame in the object's frame
    btVector3 unitInertia{0.1f, 0.1f, 0.1f};             // principal inertia per unit mass
    btVector3 linearFactor{1, 1, 1}, angularFactor{1, 1, 1};
    glm::vec3 stepVelocity{0.0f};
    btVector3 stepOrigin{0, 0, 0};
    btMatrix3x3 stepBasis = btMatrix3x3::getIdentity();
};

namespace bullet {

inline ColliderProxy* ColliderAt(const ObjectTag* tag, int index) {
    if (!tag) return nullptr;
    if (tag->kind != ObjectKind::BodyCompound) return tag->collider;
    const auto& solids = tag->body->solids;
    if (index >= 0 && static_cast<size_t>(index) < solids.size()) return solids[static_cast<size_t>(index)];
    return solids.size() == 1 ? solids[0] : nullptr;
}

// Layers are read where they are used, so that a layer change needs no sync.
inline uint32_t LayerOf(const ColliderProxy& c) {
    return LayerBit(c.collider->gameObject().layer());
}

inline uint32_t LayersOf(const ObjectTag& tag) {
    if (tag.kind != ObjectKind::BodyCompound) return LayerOf(*tag.collider);
    uint32_t bits = 0;
    for (const ColliderProxy* c : tag.body->solids)
        bits |= LayerOf(*c);
    return bits;
}

inline const ObjectTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const ObjectTag*>(o->getUserPointer()) : nullptr;
}

// Lets through only the object pairs the contact rules allow (world_contacts.cpp).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet's collision configuration, except that a pair of single objects of which one is a
// trigger gets its algorithm wrapped in one that leaves a deep overlap alone (world_contacts.cpp):
// a trigger pair tells only whether the two touch, and an overlap deeper than the two objects
// have moved against each other since it was measured cannot have ended.
struct TriggerPairsConfiguration : btDefaultCollisionConfiguration {
    TriggerPairsConfiguration();
    ~TriggerPairsConfiguration() override;
    btCollisionAlgorithmCreateFunc* getCollisionAlgorithmCreateFunc(int proxyType0, int proxyType1) override;

  private:
    std::map<std::pair<int, int>, std::unique_ptr<btCollisionAlgorithmCreateFunc>> wrapped_;
};

// Bullet's dispatcher, counting steps, with a narrow phase that leaves alone a pair of objects
// that have both stayed where they were (world_contacts.cpp): a level is mostly still objects
// overlapping still objects, and testing them again every step would cost in proportion to the
// whole level rather than to what moves.
struct StillPairsDispatcher : btCollisionDispatcher {
    explicit StillPairsDispatcher(btCollisionConfiguration* config);
    // Bullet's test, except that a static object on the awake list (moved, or new) counts as awake.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    uint64_t step = 0;
};

// Bullet's world, except that the bounds refreshed before each collision pass are found from
// the awake objects and the dynamic bodies (world.cpp), where Bullet walks every object it holds
// to find the active ones. The same objects are refreshed, in the same order.
struct AwakeBoundsWorld : btDiscreteDynamicsWorld {
    AwakeBoundsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                     btCollisionConfiguration* config, const std::vector<ObjectTag*>& awake,
                     const std::vector<BodyProxy*>& dynamicBodies)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config),
          awake_(awake),
          dynamic_(dynamicBodies) {}
    void updateAabbs() override;

  private:
    const std::vector<ObjectTag*>& awake_;
    const std::vector<BodyProxy*>& dynamic_;
    std::vector<btCollisionObject*> active_;  // scratch
};

}  // namespace bullet

struct BulletWorld::Impl {
    bullet::PairFilter filter;  // outlives the world that points at it
    std::unique_ptr<bullet::TriggerPairsConfiguration> config =
        std::make_unique<bullet::TriggerPairsConfiguration>();
    std::unique_ptr<bullet::StillPairsDispatcher> dispatcher =
        std::make_unique<bullet::StillPairsDispatcher>(config.get());
    std::unique_ptr<btDbvtBroadphase> broadphase = std::make_unique<btDbvtBroadphase>();
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver =
        std::make_unique<btSequentialImpulseConstraintSolver>();
    std::unique_ptr<bullet::AwakeBoundsWorld> world = std::make_unique<bullet::AwakeBoundsWorld>(
        dispatcher.get(), broadphase.get(), solver.get(), config.get(), awake, dynamicBodies);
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
    std::vector<BodyProxy*> dirtyBodies;  // null where a queued body was removed
    // Scratch of Sync.
    std::vector<Transform*> changedNow;
    std::vector<BodyProxy*> bodyVisit;
    std::vector<ColliderProxy*> colliderVisit;
    std::unordered_map<const Transform*, BodyProxy*> bodyAt;
    // Shapes no longer in use, kept until no compound or pair can still point at them.
    std::vector<std::shared_ptr<btCollisionShape>> retired;
    // Boxes shared by every collider of one size and kind (half extents, solid or trigger), kept
    // for the world's life: a level of many equal blocks holds one shape.
    std::map<std::array<float, 4>, std::shared_ptr<btBoxShape>> boxShapes;
    std::vector<BodyProxy*> writeOrder;
    // Objects that moved lately (nulls where one left). Bullet spends time on every active object
    // each step (bounds, a kinematic body's velocity from its last two places, pairs to test);
    // everything else is put to sleep, which it leaves alone. A moved object stays awake for the
    // step that sees the move, a kinematic body one more, so that the velocity Bullet reports
    // for it is the one it would have worked out again: it rests once that stops changing.
    std::vector<ObjectTag*> awake;
    // What a step visits besides the awake kinematic bodies: every dynamic body, and the bodies
    // given velocities, forces or moves by code since the last step (nulls where one left).
    std::vector<BodyProxy*> dynamicBodies;
    size_t freeBodies = 0;  // how many of the dynamic bodies are free
    std::vector<Rigidbody*> bodyInput;
    std::vector<BodyProxy*> stepBodies;  // scratch of Step, in list order

    Impl();
    ~Impl();

    // The object of a tag is heard from now on: the pairs its bounds already overlap, turned down
    // while it was not, are made, and tested in the coming step.
    void Hear(ObjectTag& tag);

    void Touch(ColliderProxy& c) {
        if (c.pending) return;
        c.pending = true;
        c.pendingSlot = pending.size();
        pending.push_back(&c);
    }
    void Dirty(BodyProxy& b) {
        b.dirty = true;
        if (b.queuedSlot != SIZE_MAX) return;
        b.queuedSlot = dirtyBodies.size();
        dirtyBodies.push_back(&b);
    }
    // The object of a tag has moved, or is new to Bullet: awake until its move has been seen.
    void Wake(ObjectTag& tag);
    // Off the awake list, before the object leaves the world.
    void Unlist(ObjectTag& tag);
    // Before a step: what has stayed still long enough goes to sleep.
    void LetStillObjectsRest();
    void Watch(Transform& t, BodyProxy* body, ColliderProxy* collider);
    void Unwatch(Transform& t, const BodyProxy* body, const ColliderProxy* collider);

    // --- ownership and shapes (world_sync.cpp) ---
    BodyProxy* FindOwner(const ColliderProxy& c) const;
    void Detach(ColliderProxy& c);
    void BuildShape(ColliderProxy& c);
    std::shared_ptr<btBoxShape> BoxShape(const btVector3& half, bool trigger);
    // The collider's frame in its body's, from the body object's pose (PoseOf its transform).
    void ComputeInBody(ColliderProxy& c, const btTransform& ownerPose);
    void MakeObject(ColliderProxy& c, bullet::ObjectKind kind);
    void Attach(ColliderProxy& c);
    // A collider's transform moved (and it stays where it is attached).
    void Repose(ColliderProxy& c);

    // --- bodies (world_sync.cpp) ---
    void ApplyFactors(BodyProxy& b);
    void SetMass(BodyProxy& b);
    // Rebuilds the compound, the mass and the settings of a body, and puts it back in the world.
    void Rebuild(BodyProxy& b);
    void Teleport(BodyProxy& b, const btTransform& objectPose);

    // --- the pass before a step or query (world_sync.cpp) ---
    // New colliders past this many in one pass are added to Bullet in a spread order.
    static constexpr size_t kLargeBatch = 256;
    void Sync();

    // --- stepping (world.cpp) ---
    // Bullet's broadphase keeps two trees, of the objects that moved lately and of those that
    // rest, and takes leaves into them one at a time, balancing them only a little each step:
    // after a level of many objects comes in, or its objects come to rest together, a tree is a
    // tangle that every move and query walks a large part of. A tree of this many leaves or more
    // is rebuilt whole when its size has doubled or halved since its last rebuild.
    static constexpr int kLargeTree = 4096;
    // Bullet joins subtrees of up to this many leaves bottom-up, in time square in their count:
    // split all the way down instead, in n log n.
    static constexpr int kBottomUpLeaves = 4;
    static constexpr uint64_t kSettleSteps = 3;
    static constexpr uint64_t kUnchanged = UINT64_MAX;
    std::array<int, 2> balancedLeaves{0, 0};  // of each tree (moved, resting) at its last rebuild
    std::array<uint64_t, 2> changedAtStep{kUnchanged, kUnchanged};  // when its size left that band
    void RebuildChangedTrees();
    void ApplyPending(BodyProxy& b, float dt);
    // The step of a world whose only dynamic bodies are free ones, so that Bullet has nothing to
    // integrate or solve: the kinematic bodies' velocities and the collision pass, as Bullet's
    // own step would do them, without its island, solver and sleeping passes over every object.
    void CollideOnly(float dt);
    // Bullet's working out of the awake kinematic bodies' velocities from their last two places;
    // `all` for those in its world too (a step without Bullet's own).
    void SaveKinematicStates(float dt, bool all);
    // One step of the free bodies (stepBodies holds them), in the order of Bullet's own step
    // for a body without contacts: gravity, damping, the solver's velocity update, integration.
    void IntegrateFree(float dt);
    // Keeps Impl::dynamicBodies in step with a body's kind and presence in the world.
    void ListDynamic(BodyProxy& b);
    void UnlistDynamic(BodyProxy& b);
    void WriteBack();
    void Step(float dt);

    // --- geometry and queries (world_queries.cpp) ---
    btTransform WorldFrame(const ColliderProxy& c) const;
    // Distance between a sphere's surface and a collider's (negative while they overlap).
    btScalar SphereSeparation(const ColliderProxy& c, const btVector3& center, btScalar radius) const;
    bool StartsInside(const ColliderProxy& c, const btVector3& origin, btScalar radius) const;
    struct SweepCallback;
    struct RayCallback;
};

}  // namespace platform
