/*
 * Finds overlapping 2D colliders at each fixed step and sends trigger callbacks when a pair starts
 * or stops touching. FixedStep places the colliders, tests every two of them, compares the result
 * with pairs_ from the step before, and replaces that table before it calls Deliver. Callbacks may
 * disable or destroy colliders, which re-enters RemoveCollider and changes pairs_ in mid-delivery;
 * the copies, Refs and repeated lookups below exist for that.
 */
#include "platform/physics/physics_2d_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"

namespace platform {

namespace {

glm::vec2 Axis(float angle) {
    return {std::cos(angle), std::sin(angle)};
}
glm::vec2 Perp(const glm::vec2& v) {
    return {-v.y, v.x};
}

bool CircleBox(const Shape2D& circle, const Shape2D& box) {
    const glm::vec2 u = Axis(box.angle), v = Perp(u);
    const glm::vec2 d = circle.center - box.center;
    // The circle's centre in the box's own frame, where the box is axis-aligned.
    const glm::vec2 local(glm::dot(d, u), glm::dot(d, v));
    const glm::vec2 closest = glm::clamp(local, -box.halfSize, box.halfSize);
    // Zero when the centre lies inside the box, so even a circle of radius 0 overlaps there. For
    // half size (1, 1) and a centre at (2, 0) the gap is (1, 0), which radius 1 just touches.
    const glm::vec2 gap = local - closest;
    return glm::dot(gap, gap) <= circle.radius * circle.radius;
}

// Separating axes: the two boxes' own axes.
bool BoxBox(const Shape2D& a, const Shape2D& b) {
    const glm::vec2 axes[4] = {Axis(a.angle), Perp(Axis(a.angle)), Axis(b.angle), Perp(Axis(b.angle))};
    const glm::vec2 d = b.center - a.center;
    for (const glm::vec2& n : axes) {
        // How far each box reaches from its centre along n. One axis on which the centres are
        // further apart than both reaches together proves the boxes apart.
        const float ra =
            std::abs(glm::dot(n, axes[0])) * a.halfSize.x + std::abs(glm::dot(n, axes[1])) * a.halfSize.y;
        const float rb =
            std::abs(glm::dot(n, axes[2])) * b.halfSize.x + std::abs(glm::dot(n, axes[3])) * b.halfSize.y;
        // The small margin lets boxes that exactly touch count as overlapping despite rounding.
        if (std::abs(glm::dot(n, d)) > ra + rb + 1e-6f) return false;
    }
    return true;
}

}  // namespace

bool ShapesOverlap(const Shape2D& a, const Shape2D& b) {
    if (a.circle && b.circle) {
        const glm::vec2 d = a.center - b.center;
        const float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.circle) return CircleBox(a, b);
    if (b.circle) return CircleBox(b, a);
    return BoxBox(a, b);
}

Physics2DWorld& Physics2DWorld::Of(Scene& scene) {
    if (Physics2DWorld* world = scene.GetModule<Physics2DWorld>()) return *world;
    return scene.AddModule<Physics2DWorld>();
}

void Physics2DWorld::AddCollider(Collider2D& collider) {
    // A second entry for the same collider would be paired with the first in FixedStep.
    if (collider.registered_) return;
    collider.registered_ = true;
    colliders_.emplace_back(collider);
}

void Physics2DWorld::RemoveCollider(Collider2D& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    std::erase_if(colliders_, [&](const Ref<Collider2D>& r) { return !r || r.get() == &collider; });
    // The pairs leave the table before any callback runs, so an Enter still being delivered for
    // one of them sees that it has ended.
    const auto ended =
        TakePairs(pairs_, [&](const Pair& p) { return p.a.get() == &collider || p.b.get() == &collider; });
    for (const auto& [key, pair] : ended)
        if (pair.entered) Deliver(pair, false);
}

void Physics2DWorld::FixedStep(Scene&) {
    std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r; });
    struct Placed {
        Collider2D* collider;
        Shape2D shape;
        bool hasBody;
    };
    // Each shape and body lookup is done once per step, not once per pair.
    std::vector<Placed> placed;
    placed.reserve(colliders_.size());
    for (const auto& r : colliders_)
        placed.push_back({r.get(), r->worldShape(), r->attachedRigidbody() != nullptr});

    std::unordered_map<PairKey, Pair, PairKeyHash> now;
    std::vector<PairKey> entered;
    for (size_t i = 0; i < placed.size(); ++i) {
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Placed& x = placed[i];
            const Placed& y = placed[j];
            if (!(x.collider->isTrigger() || y.collider->isTrigger()) || !(x.hasBody || y.hasBody)) continue;
            if (!ShapesOverlap(x.shape, y.shape)) continue;
            // The lower instance id goes first, so ids 7 and 3 give the key {3, 7} whatever the
            // order in colliders_.
            const bool swap = y.collider->GetInstanceID() < x.collider->GetInstanceID();
            Collider2D* a = swap ? y.collider : x.collider;
            Collider2D* b = swap ? x.collider : y.collider;
            const PairKey key{a->GetInstanceID(), b->GetInstanceID()};
            auto old = pairs_.find(key);
            now.emplace(key, Pair{Ref<Collider2D>(a), Ref<Collider2D>(b),
                                  old != pairs_.end() && old->second.entered});
            if (old == pairs_.end()) entered.push_back(key);
        }
    }
    std::vector<std::pair<PairKey, Pair>> exited;
    for (const auto& [key, pair] : pairs_)
        if (!now.count(key)) exited.emplace_back(key, pair);
    auto byKey = [](const PairKey& x, const PairKey& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; };
    std::sort(exited.begin(), exited.end(),
              [&](const auto& x, const auto& y) { return byKey(x.first, y.first); });
    std::sort(entered.begin(), entered.end(), byKey);
    // The new table is in place before the first callback, so a RemoveCollider from inside one
    // works on current pairs.
    pairs_ = std::move(now);

    for (const auto& [key, pair] : exited)
        if (pair.entered) Deliver(pair, false);
    for (const PairKey& key : entered) {
        // A callback may have ended the pair already.
        auto it = pairs_.find(key);
        if (it == pairs_.end()) continue;
        // Set before delivery, so that a callback removing one of the colliders still triggers the
        // matching Exit.
        it->second.entered = true;
        // Copied because a callback may erase the table entry while Deliver is using it.
        const Pair pair = it->second;
        Deliver(pair, true, &key);
    }
}

// Calls the behaviours of both sides, first a's and then b's. key is given for an Enter only; an
// Exit passes null, as its pair has already left the table.
void Physics2DWorld::Deliver(const Pair& pair, bool enter, const PairKey* key) {
    auto side = [&](Collider2D& self, Collider2D& other) {
        // Receivers are gathered first and held by Ref, since a callback may add or destroy
        // components.
        std::vector<Ref<Behaviour>> receivers;
        auto collect = [&](const GameObject& go) {
            for (const auto& c : go.components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->IsDestroyed())
                    receivers.emplace_back(b);
        };
        collect(self.gameObject());
        // Skipped when the body sits on the collider's own object, whose behaviours would
        // otherwise be called twice.
        if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
            collect(rb->gameObject());
        for (auto& r : receivers) {
            // An Enter stops once a callback ends the pair (its Exit has been delivered then).
            if (!pair.a || !pair.b || (key && !pairs_.count(*key))) return;
            Behaviour* b = r.get();
            if (!b || !b->gameObject().activeInHierarchy()) continue;
            if (enter) {
                b->OnTriggerEnter2D(other);
            } else {
                b->OnTriggerExit2D(other);
            }
        }
    };
    if (!pair.a || !pair.b) return;
    side(*pair.a, *pair.b);
    // The first side's callbacks may have destroyed either collider.
    if (!pair.a || !pair.b) return;
    side(*pair.b, *pair.a);
}

}  // namespace platform
