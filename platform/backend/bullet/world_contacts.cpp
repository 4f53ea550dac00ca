// Which objects may pair at all, and the pairs of colliders touching after a step.
#include <algorithm>
#include <new>
#include <unordered_map>

#include "platform/backend/bullet/world_impl.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace bullet;

namespace {

// Solid pairs count as touching within this gap (keeps resting contacts from flickering);
// triggers only when they actually touch or overlap.
constexpr btScalar kSolidTouchDistance = 0.01f;
constexpr btScalar kTriggerTouchDistance = 0.0f;

// Which objects may pair at all (the contact rules of physics_world.h, per object).
bool MayPair(const ObjectTag& a, const ObjectTag& b) {
    if (a.body && a.body == b.body) return false;
    if (!a.body && !b.body) return false;
    if (a.kind == ObjectKind::BodyCompound && a.body->solids.empty()) return false;
    if (b.kind == ObjectKind::BodyCompound && b.body->solids.empty()) return false;
    if (a.trigger() || b.trigger()) return true;
    return (a.body && !a.body->kinematic) || (b.body && !b.body->kinematic);
}

// Whether the object stands elsewhere than at the narrow phase's previous look, asked once a step.
bool MovedSinceLastLook(const btCollisionObject& object, uint64_t step) {
    auto* tag = static_cast<ObjectTag*>(object.getUserPointer());
    if (!tag) return true;
    if (tag->lookedAtStep == step) return tag->movedWhenLooked;
    const btTransform& pose = object.getWorldTransform();
    tag->movedWhenLooked = tag->lookedAtStep == 0 || !(pose == tag->poseWhenLooked);
    tag->lookedAtStep = step;
    tag->poseWhenLooked = pose;
    return tag->movedWhenLooked;
}

// Bullet's own near callback, except that a pair tested before whose objects have both kept their
// place keeps the contacts it had: testing it again would find the same ones. Every step in which
// either object moves, the pair is tested, so what it keeps is never older than their places.
void StillPairsNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                            const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (pair.m_algorithm && dispatcher.needsCollision(a, b)) {
        const uint64_t step = static_cast<StillPairsDispatcher&>(dispatcher).step;
        // Both asked, so that each object's look is taken in every step it has a pair.
        const bool movedA = MovedSinceLastLook(*a, step);
        const bool movedB = MovedSinceLastLook(*b, step);
        if (!movedA && !movedB) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

namespace {

// A trigger pair is left untested while the overlap it last measured is deeper than this plus
// what the objects have moved against each other since: it still overlaps, by any test's rounding.
constexpr btScalar kSureOverlap = 0.01f;

// Bullet's result of a test, noting the deepest overlap among the points the test finds.
struct DepthRecorder final : btManifoldResult {
    DepthRecorder(btManifoldResult& result, const btCollisionObjectWrapper* a,
                  const btCollisionObjectWrapper* b)
        : btManifoldResult(a, b) {
        m_manifoldPtr = result.getPersistentManifold();
        m_closestPointDistanceThreshold = result.m_closestPointDistanceThreshold;
    }
    void addContactPoint(const btVector3& normalOnB, const btVector3& point, btScalar distance) override {
        deepest = std::max(deepest, -distance);
        btManifoldResult::addContactPoint(normalOnB, point, distance);
    }
    btScalar deepest = 0.0f;
};

// The algorithm Bullet would use for a pair of single objects of which one is a trigger, left
// alone while an overlap it measured is sure to last. Its manifold then keeps the points it had,
// one of them overlapping, which still say that the two touch; a trigger's points are not read
// for anything else.
class TriggerPairAlgorithm final : public btCollisionAlgorithm {
  public:
    TriggerPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, btCollisionAlgorithm* inner)
        : btCollisionAlgorithm(ci), inner_(inner) {}
    ~TriggerPairAlgorithm() override {
        inner_->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(inner_);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btTransform relative = a->getWorldTransform().inverseTimes(b->getWorldTransform());
        const bool sameShapes = a->getCollisionShape() == shapeA_ && b->getCollisionShape() == shapeB_;
        if (sameShapes && depth_ > kSureOverlap + Drift(relative)) return;
        DepthRecorder recorder(*result, a, b);
        inner_->processCollision(a, b, info, &recorder);
        result->setPersistentManifold(recorder.getPersistentManifold());
        measuredRelative_ = relative;
        depth_ = recorder.deepest;
        if (!sameShapes) {
            shapeA_ = a->getCollisionShape();
            shapeB_ = b->getCollisionShape();
            btVector3 center;
            btScalar radius;
            shapeB_->getBoundingSphere(center, radius);
            reachB_ = center.length() + radius;
        }
    }
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return inner_->calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        inner_->getAllContactManifolds(manifolds);
    }

  private:
    // How far any point of b can have moved in a's frame since the overlap was measured: the
    // shift, and the chord of the turn, 2 sin(angle / 2) times how far b reaches from its origin.
    btScalar Drift(const btTransform& relative) const {
        const btQuaternion turn = measuredRelative_.getRotation().inverse() * relative.getRotation();
        const btScalar sinHalf = btVector3(turn.x(), turn.y(), turn.z()).length();
        return (relative.getOrigin() - measuredRelative_.getOrigin()).length() + 2.0f * sinHalf * reachB_;
    }

    btCollisionAlgorithm* inner_;
    btTransform measuredRelative_ = btTransform::getIdentity();
    btScalar depth_ = 0.0f;  // of the last test's deepest overlap; 0 until a test found one
    // The shapes of that test, and how far b's shape reaches from its origin.
    const btCollisionShape* shapeA_ = nullptr;
    const btCollisionShape* shapeB_ = nullptr;
    btScalar reachB_ = 0.0f;
};

bool SingleObject(const btCollisionObjectWrapper* w) {
    const ObjectTag* tag = TagOf(w->getCollisionObject());
    return tag && tag->kind != ObjectKind::BodyCompound && !w->getCollisionShape()->isCompound();
}

bool TriggerObject(const btCollisionObjectWrapper* w) {
    const ObjectTag* tag = TagOf(w->getCollisionObject());
    return tag && tag->trigger();
}

struct TriggerPairCreateFunc final : btCollisionAlgorithmCreateFunc {
    explicit TriggerPairCreateFunc(btCollisionAlgorithmCreateFunc* inner) : inner(inner) {}
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        btCollisionAlgorithm* algorithm = inner->CreateCollisionAlgorithm(ci, a, b);
        if (!algorithm || !SingleObject(a) || !SingleObject(b) || !(TriggerObject(a) || TriggerObject(b)))
            return algorithm;
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerPairAlgorithm));
        return new (memory) TriggerPairAlgorithm(ci, algorithm);
    }
    btCollisionAlgorithmCreateFunc* inner;
};

}  // namespace

TriggerPairsConfiguration::TriggerPairsConfiguration() = default;
TriggerPairsConfiguration::~TriggerPairsConfiguration() = default;

btCollisionAlgorithmCreateFunc* TriggerPairsConfiguration::getCollisionAlgorithmCreateFunc(int proxyType0,
                                                                                           int proxyType1) {
    auto& func = wrapped_[{proxyType0, proxyType1}];
    if (!func)
        func = std::make_unique<TriggerPairCreateFunc>(
            btDefaultCollisionConfiguration::getCollisionAlgorithmCreateFunc(proxyType0, proxyType1));
    return func.get();
}

StillPairsDispatcher::StillPairsDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
    setNearCallback(StillPairsNearCallback);
}

bool StillPairsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    auto awake = [](const btCollisionObject* o) {
        if (o->isActive()) return true;
        const ObjectTag* tag = TagOf(o);
        return tag && tag->awakeSlot != ObjectTag::kNotAwake;
    };
    if (!awake(a) && !awake(b)) return false;
    return a->checkCollideWith(b) && b->checkCollideWith(a);
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const ObjectTag* a = TagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const ObjectTag* b = TagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return false;
    // A trigger pair does nothing but call; solids that nobody hears still push each other.
    if ((a->trigger() || b->trigger()) && !a->heard && !b->heard) return false;
    return MayPair(*a, *b);
}

void BulletWorld::GatherTouches(std::vector<Touch>& out) {
    out.clear();
    // A pair of single-collider objects has one manifold; the solids of a compound body meet
    // others through one manifold per child pair, gathered by collider pair in `found`.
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
    std::unordered_map<Key, size_t, KeyHash> found;
    constexpr size_t kInvalid = SIZE_MAX;

    // The touch of a collider pair, made on its first close contact; kInvalid when the contact
    // rules turn the pair down.
    auto touchOf = [&](const ColliderProxy* a, const ColliderProxy* b, bool trigger) {
        const BodyProxy* ba = a->owner;
        const BodyProxy* bb = b->owner;
        const bool valid = trigger ? (ba || bb) : ((ba && !ba->kinematic) || (bb && !bb->kinematic));
        if (!valid || (ba && ba == bb)) return kInvalid;
        Touch& t = out.emplace_back();
        t.a = a->collider;
        t.b = b->collider;
        t.bodyA = ba ? ba->rb : nullptr;
        t.bodyB = bb ? bb->rb : nullptr;
        t.trigger = trigger;
        t.velocityA = ba ? ba->stepVelocity : glm::vec3(0.0f);
        t.velocityB = bb ? bb->stepVelocity : glm::vec3(0.0f);
        return out.size() - 1;
    };

    btDispatcher& dispatcher = *impl_->dispatcher;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int contacts = manifold->getNumContacts();
        if (contacts == 0) continue;
        const ObjectTag* t0 = TagOf(manifold->getBody0());
        const ObjectTag* t1 = TagOf(manifold->getBody1());
        const bool single =
            t0 && t1 && t0->kind != ObjectKind::BodyCompound && t1->kind != ObjectKind::BodyCompound;
        size_t singleTouch = kInvalid;
        bool singleSeen = false;
        for (int j = 0; j < contacts; ++j) {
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
            size_t touch;
            if (single) {
                if (!singleSeen) singleTouch = touchOf(a, b, trigger);
                singleSeen = true;
                touch = singleTouch;
            } else {
                auto [it, fresh] = found.try_emplace(Key{a, b}, kInvalid);
                if (fresh) it->second = touchOf(a, b, trigger);
                touch = it->second;
            }
            if (touch == kInvalid) continue;
            Touch& t = out[touch];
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

}  // namespace platform
