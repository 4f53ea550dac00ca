/*
 * Turns a backend's raw list of touching colliders into Enter, Stay and Exit calls on behaviours,
 * and checks and orders the arguments and results of spatial queries. Each fixed step runs the
 * backend, compares its touches with the pair table kept from earlier steps, queues the
 * differences as events and then delivers them. Callbacks may remove colliders in the middle of
 * delivery, so removal, the table and the event queue share flags that void calls no longer due
 * and send the Exits still owed. Queries keep no state here: they reject unusable input, ask the
 * backend and sort multiple hits.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <stdexcept>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace platform {

namespace {

// Calls `call` on every behaviour that hears about `self`'s contact with `other`: those on
// self's object and, when different, on its body's object, while their object is active and
// while `live()` holds (both colliders exist and the pair was not ended by a callback). A Stay
// goes only to those that take it (`stayOf`: of a trigger pair or not; null for Enter and Exit).
template <typename Live, typename F>
void ForEachReceiver(Collider& self, Rigidbody* body, const bool* stayOf, Live&& live, F&& call) {
    // Held weakly, as a call may destroy the ones after it; most objects have a few, kept here
    // without an allocation.
    constexpr size_t kInline = 8;
    std::array<Ref<Behaviour>, kInline> inlineReceivers;
    std::vector<Ref<Behaviour>> moreReceivers;
    size_t count = 0;
    // Receivers are gathered in full before the first call, since a callback may add or remove
    // components and so change the list being walked. The cast relies on hearsContacts() being
    // true for Behaviours only.
    auto collect = [&](const GameObject& go) {
        for (const auto& c : go.components()) {
            if (!c->hearsContacts() || c->IsDestroyed()) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            if (stayOf && !b->hearsStay(*stayOf)) continue;
            if (count < kInline) {
                inlineReceivers[count] = b;
            } else {
                moreReceivers.emplace_back(b);
            }
            ++count;
        }
    };
    const GameObject& own = self.gameObject();
    collect(own);
    // A collider on its body's own object must not be collected twice, or its behaviours would
    // hear each contact twice.
    if (body && !body->IsDestroyed() && &body->gameObject() != &own) collect(body->gameObject());
    for (size_t i = 0; i < count; ++i) {
        if (!live()) return;
        // The first eight sit in the array and the rest in the vector: with ten receivers, i = 8
        // and 9 read moreReceivers[0] and [1]. Existence and activity are tested just before each
        // call, because an earlier call may have changed either.
        Behaviour* b = i < kInline ? inlineReceivers[i].get() : moreReceivers[i - kInline].get();
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        call(*b);
    }
}

// Whether a behaviour on the object takes the Stay call of a trigger pair or of a collision pair.
bool TakesStay(const GameObject& object, bool trigger) {
    for (const auto& c : object.components())
        if (c->hearsContacts() && !c->IsDestroyed() && static_cast<const Behaviour&>(*c).hearsStay(trigger))
            return true;
    return false;
}

// Looks at the same two objects as ForEachReceiver, but not at whether they are active. A true
// answer can therefore queue a Stay that reaches nobody; a false one means no behaviour there
// would take it.
bool TakesStay(const Collider* collider, const Rigidbody* body, bool trigger) {
    if (!collider) return false;
    const GameObject& own = collider->gameObject();
    if (TakesStay(own, trigger)) return true;
    return body && !body->IsDestroyed() && &body->gameObject() != &own &&
           TakesStay(body->gameObject(), trigger);
}

}  // namespace

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

// For a compound body this is the body's transform, not that of the child holding the collider
// that was hit. Null when nothing was hit.
Transform* RaycastHit::transform() const {
    if (!collider) return nullptr;
    Rigidbody* rb = collider->attachedRigidbody();
    return rb ? &rb->transform() : &collider->transform();
}

PhysicsWorld::PhysicsWorld(std::unique_ptr<PhysicsBackend> backend) : backend_(std::move(backend)) {}

PhysicsWorld::~PhysicsWorld() = default;

// The lookup comes first, so a scene has one world and the factory runs only when none exists yet.
// Throws std::logic_error when the services hold no factory.
PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    if (PhysicsWorld* world = scene.GetModule<PhysicsWorld>()) return *world;
    // A scene put together without a physics backend is a mistake of its maker, not of the
    // component that found out.
    const PhysicsBackendFactory make = scene.services().physics;
    if (!make)
        throw std::logic_error("a scene needs physics, but its services name no backend (Services::physics)");
    return scene.AddModule<PhysicsWorld>(make());
}

glm::vec3 PhysicsWorld::gravity() const {
    return backend_->gravity();
}
void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    backend_->SetGravity(gravity);
}
// The queries below don't call this; they count on the backend to take in moved transforms before
// it answers.
void PhysicsWorld::SyncTransforms() {
    backend_->Sync();
}
int PhysicsWorld::bodyCount() const {
    return backend_->bodyCount();
}
int PhysicsWorld::colliderCount() const {
    return backend_->colliderCount();
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers_
                                                          : triggers == QueryTriggerInteraction::Collide;
}

// --- registration ---

void PhysicsWorld::AddCollider(Collider& collider) {
    backend_->AddCollider(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Out of the world first, so that queries made by the Exit calls no longer see it.
    backend_->RemoveCollider(collider);
    EndPairsOf(collider);
}

void PhysicsWorld::ComponentAttached(Scene&, Component& component) {
    if (component.hearsContacts()) backend_->ReceiverAdded(component.gameObject());
}

// Only the backend is emptied. The pair table stays, so a RemoveCollider that follows still ends
// that collider's pairs and sends their Exits.
void PhysicsWorld::TearingDown(Scene&) {
    backend_->Release();
}

void PhysicsWorld::AddBody(Rigidbody& body) {
    backend_->AddBody(body);
}
// Ends no pairs, as those belong to colliders. If the colliders still touch at the next step,
// FixedStep just replaces the body stored in the pair, without an Exit or Enter.
void PhysicsWorld::RemoveBody(Rigidbody& body) {
    backend_->RemoveBody(body);
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    backend_->ColliderChanged(collider);
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    backend_->BodyChanged(body);
}

// Works in two parts: first the queued events of the current step, then the pairs still in the
// table. An Exit for a pair already dropped from the table exists only as an event, so the table
// alone would miss it.
void PhysicsWorld::EndPairsOf(const Collider& collider) {
    auto involves = [&](const Pair& p) { return p.a.get() == &collider || p.b.get() == &collider; };
    // Calls still due this step: a pair that ended before it gets its Exit now, the rest are void.
    if (delivering_) {
        for (size_t i = 0; i < events_.size(); ++i) {
            if (events_[i].ended || !involves(events_[i].pair)) continue;
            // An event already done may be the one being delivered right now. Setting `ended` on
            // it makes Deliver's live() fail, so the remaining receivers are skipped. A voided
            // Stay is followed by the Exit sent from the table below; a voided first Enter gets
            // none, as `entered` is still false.
            const bool due = !events_[i].done;
            events_[i].done = true;
            events_[i].ended = true;
            if (!due) continue;
            if (events_[i].phase == Phase::Exit && events_[i].pair.entered) {
                const Pair pair = events_[i].pair;
                Deliver(pair, Phase::Exit, -1);
            }
        }
    }
    // The index from collider id to pair keys is rebuilt on the first removal after a step, so
    // removing many colliders at once walks the whole table only once.
    if (!pairsByColliderCurrent_) {
        pairsByCollider_.clear();
        for (const auto& [key, p] : pairs_) {
            pairsByCollider_[key.a].push_back(key);
            pairsByCollider_[key.b].push_back(key);
        }
        pairsByColliderCurrent_ = true;
    }
    std::vector<std::pair<PairKey, Pair>> ended;
    if (auto keys = pairsByCollider_.find(collider.GetInstanceID()); keys != pairsByCollider_.end()) {
        for (const PairKey& key : keys->second) {
            auto it = pairs_.find(key);
            // A key can outlive its pair: erasing pair (3, 7) for collider 3 leaves the key listed
            // under 7. The lookup then finds nothing and moves on.
            if (it == pairs_.end() || !involves(it->second)) continue;
            ended.emplace_back(*it);
            pairs_.erase(it);
        }
        pairsByCollider_.erase(keys);
    }
    // Every pair is out of the table and the index before the first Exit goes out, because a
    // callback may remove another collider and enter this function again. Sorting makes the order
    // independent of how the keys were indexed.
    std::sort(ended.begin(), ended.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (const auto& [key, p] : ended)
        if (p.entered) Deliver(p, Phase::Exit, -1);
}

// --- stepping and contacts ---

void PhysicsWorld::FixedStep(Scene& scene) {
    backend_->Step(scene.time().fixedDeltaTime);
    std::vector<PhysicsBackend::Touch>& touches = touches_;
    backend_->GatherTouches(touches);

    // The table is updated in place: a pair found again is marked with this step, a new one is
    // added, and what was not found ends.
    ++step_;
    // Exits gather straight into the event list, which is empty between steps.
    std::vector<Event>& exits = events_;
    std::vector<Event>& enters = enters_;
    std::vector<Event>& stays = stays_;
    exits.clear();
    enters.clear();
    stays.clear();
    for (size_t i = 0; i < touches.size(); ++i) {
        const PhysicsBackend::Touch& t = touches[i];
        const PairKey key{t.a->GetInstanceID(), t.b->GetInstanceID()};
        auto [it, fresh] = pairs_.try_emplace(key);
        Pair& p = it->second;
        // The same two colliders with the same trigger state continue their contact, even if a
        // body was added or removed; the stored references are written only where they differ.
        if (!fresh && p.trigger == t.trigger) {
            if (p.a.get() != t.a) p.a = t.a;
            if (p.b.get() != t.b) p.b = t.b;
            if (p.bodyA.get() != t.bodyA) p.bodyA = t.bodyA;
            if (p.bodyB.get() != t.bodyB) p.bodyB = t.bodyB;
            p.seenStep = step_;
            // A Stay nobody takes is no call: the pair only stays in the table.
            if (p.entered && !TakesStay(t.a, t.bodyA, t.trigger) && !TakesStay(t.b, t.bodyB, t.trigger))
                continue;
            // The event holds a copy of the pair and a pointer to the table entry. Later
            // insertions may rehash the unordered_map, but that doesn't move its elements, so the
            // pointer holds until this entry is erased.
            stays.push_back({Phase::Stay, key, p, static_cast<int>(i), &p});
            continue;
        }
        // The Exit event copies the pair before it is reset, so it goes out as the old kind (say
        // OnCollisionExit) and the Enter that follows as the new one (OnTriggerEnter). The reset
        // also clears `entered`, without which no Enter would be sent.
        if (!fresh)
            exits.push_back(
                {Phase::Exit, key, p, -1, nullptr});  // became a trigger pair or stopped being one
        p = Pair{};
        p.a = t.a;
        p.b = t.b;
        p.bodyA = t.bodyA;
        p.bodyB = t.bodyB;
        p.trigger = t.trigger;
        p.seenStep = step_;
        enters.push_back({Phase::Enter, key, p, static_cast<int>(i), &p});
    }
    // A pair last seen in step 7 when step_ is 8 has stopped touching. It is queued even if its
    // Enter never went out; delivery checks `entered` and drops it then.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->second.seenStep == step_) {
            ++it;
            continue;
        }
        exits.push_back({Phase::Exit, it->first, it->second, -1, nullptr});
        it = pairs_.erase(it);
    }
    // Ended pairs were appended in hash order, so they are sorted by key. Enters and Stays need no
    // sort, as they follow the touches, which the backend returns in that order.
    std::sort(exits.begin(), exits.end(), [](const Event& x, const Event& y) {
        return x.key.a != y.key.a ? x.key.a < y.key.a : x.key.b < y.key.b;
    });
    pairsByColliderCurrent_ = false;

    // Delivery order is all Exits, then Enters, then Stays: an object sliding from one collider to
    // another hears that it left the first before it hears of the second.
    events_.insert(events_.end(), enters.begin(), enters.end());
    events_.insert(events_.end(), stays.begin(), stays.end());
    delivering_ = true;
    // events_ must not grow or be cleared inside this loop, since Deliver holds a pointer to the
    // event's `ended` flag while callbacks run.
    for (size_t i = 0; i < events_.size(); ++i) {
        if (events_[i].done) continue;
        events_[i].done = true;
        if (events_[i].phase == Phase::Exit) {
            if (events_[i].pair.entered) {
                const Pair pair = events_[i].pair;
                Deliver(pair, Phase::Exit, -1);
            }
            continue;
        }
        // A pair ended by a callback has its event marked (EndPairsOf), so this one is still in
        // the table, where the event points.
        Pair& current = *events_[i].current;
        if (!current.a || !current.b) continue;
        // The phase comes from the pair, not from the queued event, so a pair that has not yet had
        // its Enter gets it before any Stay. `entered` is set before the calls: if one of them
        // removes a collider, EndPairsOf sees that an Exit is owed.
        const Phase phase = current.entered ? Phase::Stay : Phase::Enter;
        current.entered = true;
        // A callback may erase the table entry through EndPairsOf, so Deliver works on a copy.
        const Pair pair = current;
        Deliver(pair, phase, events_[i].touch, &events_[i].ended);
    }
    delivering_ = false;
    events_.clear();
}

// `pair` must outlive the callbacks, so callers pass their own copy and not the table's entry.
// `touch` indexes touches_ and is -1 for an Exit, which leaves the contacts empty and the velocity
// zero. Does nothing once either collider is gone.
void PhysicsWorld::Deliver(const Pair& pair, Phase phase, int touch, const bool* ended) {
    Collider* a = pair.a.get();
    Collider* b = pair.b.get();
    if (!a || !b) return;
    Rigidbody* bodyA = pair.bodyA.get();
    Rigidbody* bodyB = pair.bodyB.get();
    // Enter and Stay stop once a callback ends the pair (its Exit has been delivered then).
    auto live = [&] { return pair.a && pair.b && !(ended && *ended); };
    const bool stay = phase == Phase::Stay;
    const bool* stayOf = stay ? &pair.trigger : nullptr;
    if (pair.trigger) {
        auto send = [phase](Behaviour& receiver, Collider& other) {
            switch (phase) {
                case Phase::Enter:
                    receiver.OnTriggerEnter(other);
                    break;
                case Phase::Stay:
                    receiver.OnTriggerStay(other);
                    break;
                case Phase::Exit:
                    receiver.OnTriggerExit(other);
                    break;
            }
        };
        ForEachReceiver(*a, bodyA, stayOf, live, [&](Behaviour& r) { send(r, *b); });
        ForEachReceiver(*b, bodyB, stayOf, live, [&](Behaviour& r) { send(r, *a); });
        return;
    }

    Collision forA, forB;
    forA.collider = b;
    forA.rigidbody = bodyB;
    forB.collider = a;
    forB.rigidbody = bodyA;
    if (touch >= 0) {
        // The backend reports each touch from a's side, with normals from b towards a, so b's copy
        // is mirrored. If a moves at (1, 0, 0) and b rests, a receives (-1, 0, 0) as relative
        // velocity and b receives (1, 0, 0).
        const PhysicsBackend::Touch& t = touches_[static_cast<size_t>(touch)];
        forA.relativeVelocity = t.velocityB - t.velocityA;
        forB.relativeVelocity = t.velocityA - t.velocityB;
        forA.contacts = t.points;
        forB.contacts = t.points;
        for (ContactPoint& cp : forB.contacts) {
            cp.normal = -cp.normal;
            std::swap(cp.thisCollider, cp.otherCollider);
        }
    }
    auto send = [phase](Behaviour& receiver, Collision& c) {
        switch (phase) {
            case Phase::Enter:
                receiver.OnCollisionEnter(c);
                break;
            case Phase::Stay:
                receiver.OnCollisionStay(c);
                break;
            case Phase::Exit:
                receiver.OnCollisionExit(c);
                break;
        }
    };
    ForEachReceiver(*a, bodyA, stayOf, live, [&](Behaviour& r) { send(r, forA); });
    ForEachReceiver(*b, bodyB, stayOf, live, [&](Behaviour& r) { send(r, forB); });
}

// --- queries ---

namespace {

// Scales the direction to unit length, so that maxDistance counts in world units: (0, 3, 4) has
// length 5 and becomes (0, 0.6, 0.8). The negated comparisons also turn away NaN; an infinite
// maxDistance passes. `unit` is not written on failure.
bool Direction(const glm::vec3& direction, float maxDistance, glm::vec3& unit) {
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return false;
    unit = direction / len;
    return true;
}

// Hits at equal distance are ordered by instance id, so the result doesn't depend on the order in
// which the backend found them. Each hit must have a collider.
void SortByDistance(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& x, const RaycastHit& y) {
        return x.distance != y.distance ? x.distance < y.distance
                                        : x.collider->GetInstanceID() < y.collider->GetInstanceID();
    });
}

}  // namespace

bool PhysicsWorld::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                              float maxDistance, RaycastHit& hit, uint32_t layerMask,
                              QueryTriggerInteraction triggers) {
    glm::vec3 dir;
    if (!Direction(direction, maxDistance, dir)) return false;
    // The backend fills a local hit, so the caller's `hit` keeps its old contents when nothing is
    // found.
    RaycastHit found;
    if (!backend_->SphereCast(origin, radius, dir, maxDistance, layerMask, HitsTriggers(triggers), &found,
                              nullptr))
        return false;
    hit = found;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const glm::vec3& origin, float radius,
                                                    const glm::vec3& direction, float maxDistance,
                                                    uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!Direction(direction, maxDistance, dir)) return hits;
    // Passing the list and no nearest hit asks the backend for every hit; it appends them in its
    // own order, hence the sort.
    backend_->SphereCast(origin, radius, dir, maxDistance, layerMask, HitsTriggers(triggers), nullptr, &hits);
    SortByDistance(hits);
    return hits;
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RaycastHit& hit, uint32_t layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 dir;
    if (!Direction(direction, maxDistance, dir)) return false;
    RaycastHit found;
    if (!backend_->Raycast(origin, dir, maxDistance, layerMask, HitsTriggers(triggers), &found, nullptr))
        return false;
    hit = found;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!Direction(direction, maxDistance, dir)) return hits;
    backend_->Raycast(origin, dir, maxDistance, layerMask, HitsTriggers(triggers), nullptr, &hits);
    SortByDistance(hits);
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    // Turns away negative and NaN radii with an empty result; a radius of zero still goes to the
    // backend. The order of the result is the backend's own.
    if (!(radius >= 0.0f)) return out;
    backend_->OverlapSphere(center, radius, layerMask, HitsTriggers(triggers), out);
    return out;
}

}  // namespace platform
