// The world's lifetime: construction, adding and removing bodies and colliders, and the step
// with its write-back to the engine components.
#include "platform/backend/bullet/world.h"

#include <algorithm>

#include "platform/backend/bullet/world_impl.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace platform {

using namespace bullet;

namespace {

constexpr btScalar kRestingOverlap = 0.005f;

// Removes entry `i` by moving the last one into its place; entries know their own index.
template <typename Proxy>
void SwapRemove(std::vector<std::unique_ptr<Proxy>>& list, size_t i) {
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent())
        ++d;
    return d;
}

}  // namespace

// --- Impl: lifetime and watching ---

BulletWorld::Impl::Impl() {
    world->setGravity(gravity);
    // Resting contacts keep a few millimetres of overlap instead of balancing on the exact
    // boundary, where Bullet drops a compound child's contact every so often.
    world->getSolverInfo().m_linearSlop = kRestingOverlap;
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(&filter);
}

BulletWorld::Impl::~Impl() {
    for (auto& [t, w] : watched)
        t->SetChangeList(nullptr);
    for (auto& c : colliders)
        c->collider->proxy_ = nullptr;
    for (auto& b : bodies) {
        b->rb->proxy_ = nullptr;
        b->rb->SetInputList(nullptr);
    }
    // The world goes as a whole. Taking its objects out one by one would cost a scan of every
    // pair for each (Bullet's pair cache finds a proxy's pairs by walking them all, and its body
    // list by a linear search): quadratic in a level of many overlapping objects. So every pair
    // goes first, in one pass, then each proxy leaves a broadphase with no pairs left, and the
    // world is destroyed before the objects it still lists.
    struct EveryPair : btOverlapCallback {
        bool processOverlap(btBroadphasePair&) override { return true; }
    } everyPair;
    btBroadphaseInterface& phase = *world->getBroadphase();
    phase.getOverlappingPairCache()->processAllOverlappingPairs(&everyPair, dispatcher.get());
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        if (btBroadphaseProxy* proxy = objects[i]->getBroadphaseHandle()) {
            phase.destroyProxy(proxy, dispatcher.get());
            objects[i]->setBroadphaseHandle(nullptr);
        }
    }
    world.reset();
}

void BulletWorld::Impl::Watch(Transform& t, BodyProxy* body, ColliderProxy* collider) {
    Watchers& w = watched[&t];  // the map's entries stay where they are while it grows
    t.SetChangeList(&changed, &w);
    if (body) w.body = body;
    if (collider) w.colliders.push_back(collider);
}

void BulletWorld::Impl::Unwatch(Transform& t, const BodyProxy* body, const ColliderProxy* collider) {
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

// --- Impl: resting objects ---

namespace {

btCollisionObject& ObjectOf(ObjectTag& tag) {
    if (tag.kind == ObjectKind::BodyCompound) return *tag.body->body;
    return *tag.collider->object;
}

bool IsDynamicBody(const ObjectTag& tag) {
    return tag.kind == ObjectKind::BodyCompound && !tag.body->kinematic;
}

bool IsStatic(const ObjectTag& tag) {
    return tag.kind == ObjectKind::StaticSolid || tag.kind == ObjectKind::StaticTrigger;
}

}  // namespace

void BulletWorld::Impl::Wake(ObjectTag& tag) {
    if (IsDynamicBody(tag)) return;
    tag.movedAtStep = dispatcher->step + 1;
    if (tag.awakeSlot != ObjectTag::kNotAwake) return;
    tag.awakeSlot = awake.size();
    awake.push_back(&tag);
    // A static object stays asleep for Bullet, whose broadphase it leaves where it was: being on
    // the list is what makes its pairs tested (StillPairsDispatcher::needsCollision).
    if (!IsStatic(tag)) ObjectOf(tag).forceActivationState(DISABLE_DEACTIVATION);
}

void BulletWorld::Impl::Unlist(ObjectTag& tag) {
    if (tag.awakeSlot == ObjectTag::kNotAwake) return;
    awake[tag.awakeSlot] = nullptr;
    tag.awakeSlot = ObjectTag::kNotAwake;
}

void BulletWorld::Impl::LetStillObjectsRest() {
    const uint64_t step = dispatcher->step;
    size_t kept = 0;
    for (ObjectTag* tag : awake) {
        if (!tag) continue;
        if (IsDynamicBody(*tag)) {  // turned dynamic since it moved: always awake
            tag->awakeSlot = ObjectTag::kNotAwake;
            continue;
        }
        const uint64_t stepsAwake = tag->kind == ObjectKind::BodyCompound ? 2 : 1;
        if (step >= tag->movedAtStep + stepsAwake) {
            if (!IsStatic(*tag)) ObjectOf(*tag).forceActivationState(ISLAND_SLEEPING);
            tag->awakeSlot = ObjectTag::kNotAwake;
            continue;
        }
        tag->awakeSlot = kept;
        awake[kept++] = tag;
    }
    awake.resize(kept);
}

void BulletWorld::Impl::Hear(ObjectTag& tag) {
    if (tag.heard) return;
    tag.heard = true;
    if (tag.kind == ObjectKind::BodyCompound && (!tag.body->inWorld || tag.body->free)) return;
    btCollisionObject& object = ObjectOf(tag);
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!proxy) return;
    // The broadphase makes a pair only when two bounds start to overlap: those that already do
    // are offered to the pair cache, whose filter now lets them through.
    struct Offer final : btBroadphaseAabbCallback {
        btBroadphaseProxy* self = nullptr;
        btOverlappingPairCache* cache = nullptr;
        bool process(const btBroadphaseProxy* other) override {
            if (other != self) cache->addOverlappingPair(self, const_cast<btBroadphaseProxy*>(other));
            return true;
        }
    } offer;
    offer.self = proxy;
    offer.cache = broadphase->getOverlappingPairCache();
    broadphase->aabbTest(proxy->m_aabbMin, proxy->m_aabbMax, offer);
    Wake(tag);
}

// --- the bounds before a collision pass ---

// Bullet refreshes the bounds of every active object. Static objects never are (they stay asleep
// for Bullet, and are placed by Repose), bodies and triggers of bodies are while on the awake
// list, and dynamic bodies always.
void AwakeBoundsWorld::updateAabbs() {
    active_.clear();
    auto add = [&](btCollisionObject& o) {
        const int i = o.getWorldArrayIndex();
        if (o.isActive() && i >= 0 && i < m_collisionObjects.size() && m_collisionObjects[i] == &o)
            active_.push_back(&o);
    };
    for (ObjectTag* tag : awake_)
        if (tag && !IsStatic(*tag)) add(ObjectOf(*tag));
    for (BodyProxy* b : dynamic_)
        if (b && !b->free && b->inWorld) add(*b->body);
    std::sort(active_.begin(), active_.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
        return x->getWorldArrayIndex() < y->getWorldArrayIndex();
    });
    active_.erase(std::unique(active_.begin(), active_.end()), active_.end());
    for (btCollisionObject* o : active_)
        updateSingleAabb(o);
}

// --- Impl: stepping ---

void BulletWorld::Impl::ApplyPending(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        if (rb.movePosition_ || rb.moveRotation_) {
            const glm::vec3 p = rb.movePosition_.value_or(b.transform->position());
            const glm::quat q = rb.moveRotation_.value_or(b.transform->rotation());
            body.setWorldTransform(btTransform(ToBt(q), ToBt(p)) * b.principal);
            b.moving = true;
            Wake(b.tag);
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
    rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = rb.angularVelocityDelta_ = glm::vec3(0.0f);
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
}

void BulletWorld::Impl::WriteBack() {
    // Parents before children, so that a body under another body lands where it belongs.
    // A kinematic body that was not moved this step has only its velocity to report, and one at
    // rest not even that: Bullet has left its velocity alone since the last report.
    writeOrder.clear();
    for (BodyProxy* bp : stepBodies) {
        BodyProxy& b = *bp;
        if (!b.inWorld) continue;
        if (b.kinematic && !b.moving) {
            b.rb->velocity_ = ToGlm(b.body->getLinearVelocity());
            b.rb->angularVelocity_ = ToGlm(b.body->getAngularVelocity());
            continue;
        }
        writeOrder.push_back(&b);
    }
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
        b.transform->SetPositionAndRotation(ToGlm(objectPose.getOrigin()), ToGlm(objectPose.getRotation()));
        if (!b.free) world->updateSingleAabb(&body);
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
            Wake(c->tag);
        }
    }
}

void BulletWorld::Impl::SaveKinematicStates(float dt, bool all) {
    for (ObjectTag* tag : awake)
        if (tag && tag->kind == ObjectKind::BodyCompound && tag->body->inWorld && (all || tag->body->free))
            tag->body->body->saveKinematicState(dt);
}

void BulletWorld::Impl::CollideOnly(float dt) {
    SaveKinematicStates(dt, true);
    btDispatcherInfo& info = world->getDispatchInfo();
    info.m_timeStep = dt;
    info.m_stepCount = 0;
    info.m_debugDraw = world->getDebugDrawer();
    world->performDiscreteCollisionDetection();
}

void BulletWorld::Impl::IntegrateFree(float dt) {
    const btVector3 none(0.0f, 0.0f, 0.0f);
    for (BodyProxy* bp : stepBodies) {
        if (!bp->free || bp->kinematic || !bp->inWorld) continue;
        btRigidBody& body = *bp->body;
        body.applyGravity();
        body.applyDamping(dt);
        // The solver's update with no impulse to add: the outside force and torque over the step
        // (and the gyroscopic term Bullet adds by default), the same expressions as the solver's,
        // down to its adding a zero impulse (`none`, which makes a -0 velocity +0).
        const btVector3 push = body.getTotalForce() * body.getInvMass() * dt;
        btVector3 turn = body.getTotalTorque() * body.getInvInertiaTensorWorld() * dt;
        if (body.getInvMass() != 0.0f && (body.getFlags() & BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY))
            turn += body.computeGyroscopicImpulseImplicit_Body(dt);
        body.setLinearVelocity((body.getLinearVelocity() + none) + push);
        body.setAngularVelocity((body.getAngularVelocity() + none) + turn);
        body.setHitFraction(1.0f);
        btTransform next;
        body.predictIntegratedTransform(dt, next);
        body.proceedToTransform(next);
        body.clearForces();
    }
}

void BulletWorld::Impl::ListDynamic(BodyProxy& b) {
    if (b.dynamicSlot != SIZE_MAX) return;
    b.dynamicSlot = dynamicBodies.size();
    dynamicBodies.push_back(&b);
    if (b.free) ++freeBodies;
}

void BulletWorld::Impl::UnlistDynamic(BodyProxy& b) {
    if (b.dynamicSlot == SIZE_MAX) return;
    if (b.free) --freeBodies;
    BodyProxy* last = dynamicBodies.back();
    dynamicBodies[b.dynamicSlot] = last;
    last->dynamicSlot = b.dynamicSlot;
    dynamicBodies.pop_back();
    b.dynamicSlot = SIZE_MAX;
}

void BulletWorld::Impl::RebuildChangedTrees() {
    const uint64_t step = dispatcher->step;
    for (size_t s = 0; s < balancedLeaves.size(); ++s) {
        btDbvt& tree = broadphase->m_sets[s];
        const int leaves = tree.m_leaves;
        const int balanced = balancedLeaves[s];
        const bool large = leaves >= kLargeTree || balanced >= kLargeTree;
        if (!large || (leaves < 2 * balanced && 2 * leaves > balanced)) {
            changedAtStep[s] = kUnchanged;
            continue;
        }
        // Objects that came in together pass from the moved tree to the resting one over the
        // next steps: the trees are rebuilt once that is done, not on the way.
        if (changedAtStep[s] == kUnchanged) changedAtStep[s] = step;
        if (step < changedAtStep[s] + kSettleSteps) continue;
        tree.optimizeTopDown(kBottomUpLeaves);
        balancedLeaves[s] = leaves;
        changedAtStep[s] = kUnchanged;
    }
}

void BulletWorld::Impl::Step(float dt) {
    Sync();
    RebuildChangedTrees();
    // The bodies with something to do this step, in the order of the body list: the awake
    // kinematic ones (those coming to rest now included), the dynamic ones, and those given
    // input. A kinematic body at rest has nothing to apply or report.
    stepBodies.clear();
    for (ObjectTag* tag : awake)
        if (tag && tag->kind == ObjectKind::BodyCompound) stepBodies.push_back(tag->body);
    stepBodies.insert(stepBodies.end(), dynamicBodies.begin(), dynamicBodies.end());
    for (Rigidbody* rb : bodyInput) {
        if (!rb) continue;
        rb->ClearInput();
        if (rb->proxy_) stepBodies.push_back(rb->proxy_);
    }
    bodyInput.clear();
    std::sort(stepBodies.begin(), stepBodies.end(), ByIndex);
    stepBodies.erase(std::unique(stepBodies.begin(), stepBodies.end()), stepBodies.end());
    for (BodyProxy* bp : stepBodies)
        if (bp->inWorld) ApplyPending(*bp, dt);
    ++dispatcher->step;
    LetStillObjectsRest();
    if (dynamicBodies.size() > freeBodies) {
        SaveKinematicStates(dt, false);  // Bullet's step sees to those in its world
        world->stepSimulation(dt, 0, dt);
    } else {
        CollideOnly(dt);
    }
    if (freeBodies > 0) IntegrateFree(dt);
    WriteBack();
}

// --- BulletWorld ---

BulletWorld::BulletWorld() : impl_(std::make_unique<Impl>()) {}
BulletWorld::~BulletWorld() = default;

void BulletWorld::Release() {
    impl_ = std::make_unique<Impl>();
}

glm::vec3 BulletWorld::gravity() const {
    return ToGlm(impl_->gravity);
}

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
    // A null in its place: removing many colliders at once searches nothing.
    if (c->pending && c->pendingSlot < impl_->pending.size() && impl_->pending[c->pendingSlot] == c)
        impl_->pending[c->pendingSlot] = nullptr;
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
    rb.SetInputList(&impl_->bodyInput);
    // What was set before it came in counts as input.
    rb.NoteInput();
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
    impl_->Unlist(b->tag);
    impl_->UnlistDynamic(*b);
    rb.SetInputList(nullptr);
    if (b->inWorld && !b->free) impl_->world->removeRigidBody(b->body.get());
    for (ColliderProxy* c : b->triggers) {
        impl_->Unlist(c->tag);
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
    if (b->queuedSlot != SIZE_MAX) impl_->dirtyBodies[b->queuedSlot] = nullptr;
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

void BulletWorld::ReceiverAdded(GameObject& object) {
    // Every object whose contacts reach `object`: its colliders' objects (or, for a body's solid,
    // the body's), and its body's with all of that body's triggers.
    for (Collider* c : object.GetComponents<Collider>()) {
        ColliderProxy* proxy = c->proxy_;
        if (!proxy || !proxy->attached || !proxy->shape) continue;
        if (proxy->object) {
            impl_->Hear(proxy->tag);
        } else if (proxy->owner) {
            impl_->Hear(proxy->owner->tag);
        }
    }
    if (Rigidbody* rb = object.GetComponent<Rigidbody>(); rb && rb->proxy_) {
        BodyProxy& b = *rb->proxy_;
        impl_->Hear(b.tag);
        for (ColliderProxy* c : b.triggers)
            if (c->object) impl_->Hear(c->tag);
    }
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

}  // namespace platform
