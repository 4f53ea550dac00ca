/*
 * Keeps an object's identity, components and activity in step with its scene. A change of the
 * active flag is combined with the parent's state, delivered to this object's components, then
 * passed down to the children. Callbacks can re-enter this code, so flags are updated before calls
 * go out and lists are copied before they are walked.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <utility>

#include "platform/core/behaviour.h"
#include "platform/core/scene.h"

namespace platform {

// An object made while the scene is building starts asleep, so attaching components to it does not
// wake them.
GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), awake_(!scene.building()), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    // The old name is kept so that the scene hears of the change with both names at hand.
    std::string old = std::exchange(name_, std::move(name));
    if (!IsDestroyed()) scene_->OnRenamed(*this, old);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    if (!IsDestroyed()) scene_->OnRetagged(*this, old);
}

void GameObject::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    // A root has no parent to hold it back, so it counts as having an active one.
    RefreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Taken before the pointer is moved into the list; the component itself stays at the same
    // address.
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    scene_->OnComponentAttached(c);
    if (awake_ && activeInHierarchy_) scene_->Wake(c);
}

void GameObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // With no net change the whole subtree is skipped: switching on a child under an inactive
    // parent delivers nothing until the parent becomes active.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (awake_) {
        // Callbacks may add or remove components: walk a snapshot and skip the departed.
        std::vector<Ref<Component>> snapshot;
        snapshot.reserve(components_.size());
        for (auto& c : components_)
            snapshot.emplace_back(c.get());
        for (auto& ref : snapshot) {
            Component* c = ref.get();
            if (!c) continue;
            if (now) {
                scene_->Wake(*c);
            } else {
                // Only components whose enable call went out get a disable call.
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->InternalDisable();
                }
                // Routines end with their object's deactivation, even on a disabled behaviour.
                if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopAllRoutines();
            }
            if (activeInHierarchy_ != now) return;  // a callback flipped us back; it has done the rest
        }
    }
    // Children come after this object's own components, and are copied because callbacks may
    // reparent or destroy them.
    std::vector<Ref<Transform>> children(transform_.children().begin(), transform_.children().end());
    for (auto& child : children)
        if (child) child->gameObject().RefreshActive(activeInHierarchy_);
}

}  // namespace platform
