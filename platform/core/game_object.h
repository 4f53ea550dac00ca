/*
 * Owns a node's transform and components and answers typed lookups over them. Adding a component
 * records which frame calls its type takes, then attaches it, which tells the scene and may wake
 * it at once. Lookups test types at run time, skip destroyed components and, when searching the
 * hierarchy, pass over inactive objects unless told otherwise. The component-side lookup templates
 * are defined at the end, where this class is complete.
 */
#pragma once
// A node of the scene: name, tag, layer, active flag, one transform, and its components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Scene;

class GameObject : public Object {
  public:
    // The tag of an object nobody tagged.
    static constexpr const char* kUntagged = "Untagged";

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    // Layers are 0..31; anything else is clamped into that range.
    void SetLayer(int layer);

    // The object's own switch, which can be on while an inactive ancestor keeps
    // activeInHierarchy() false.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // Adds a component; outside a template build it wakes at once when the object is active.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        // Must be set before Attach, which hands the component to the scene and may run its
        // callbacks. The concrete type T is known only here; afterwards the component is held as a
        // Component.
        if constexpr (std::is_base_of_v<Behaviour, T>)
            static_cast<Behaviour&>(ref).frameCalls_ = Behaviour::FrameCallsOf<T>();
        Attach(std::move(component));
        // Still valid after the move, because the list owns a pointer and growing it does not move
        // the component.
        return ref;
    }

    template <typename T>
    T* GetComponent() const {
        // The transform is a member, not an entry in components_, so it is answered here. This
        // also covers T being a base of Transform, such as Component, for which the transform is
        // the answer.
        if constexpr (std::is_base_of_v<T, Transform>) return const_cast<Transform*>(&transform_);
        // Attachment order decides which of several matches is returned. Destroyed components can
        // still be in the list, hence the check.
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        // Results follow attachment order; the pointers are not owning, so a caller that keeps
        // them must allow for destruction.
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
        return out;
    }
    template <typename T>
    T& GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return *t;
        return AddComponent<T>();
    }
    // This object first, then its ancestors.
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->parent()) {
            const GameObject& go = t->gameObject();
            // Skips only this level and keeps climbing, so an inactive object can still find a
            // component on an active ancestor.
            if (!includeInactive && !go.activeInHierarchy()) continue;
            if (T* c = go.GetComponent<T>()) return c;
        }
        return nullptr;
    }
    // Depth first, this object first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search of its whole branch, since nothing below it can be
        // active in the hierarchy.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* c = GetComponent<T>()) return c;
        // A child's entire branch is searched before the next sibling, so a deep match under the
        // first child beats a shallow one under the second.
        for (Transform* child : transform_.children())
            if (T* c = child->gameObject().GetComponentInChildren<T>(includeInactive)) return c;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    // The raw list, without the transform and without filtering out destroyed components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Scene;
    friend class Transform;
    // Private, so objects are created through the scene, which is a friend.
    GameObject(Scene& scene, std::string name);
    void Attach(std::unique_ptr<Component> component);
    // Recomputes activeInHierarchy below a change and delivers enable/disable calls.
    void RefreshActive(bool parentActive);

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        // One output vector is passed through the recursion, giving parents before children in the
        // same order as the single lookup.
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* c : GetComponents<T>())
            out.push_back(c);
        for (Transform* child : transform_.children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and every ancestor's switch; RefreshActive keeps it current, so
    // reading it needs no walk up the tree.
    bool activeInHierarchy_ = true;
    bool awake_ = false;     // false while its template is still being built
    size_t sceneIndex_ = 0;  // slot in the scene's object list
    // Declared before components_, so it is destroyed after them and component destructors can
    // still reach it.
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentKept(Ref<T>& kept) const {
    // For example, the first call searches and stores the result, and later calls return it
    // without a search until it is destroyed. A failed search stores null, so each call searches
    // again until one is found.
    if (!kept) kept = GetComponent<T>();
    return kept.get();
}

}  // namespace platform
