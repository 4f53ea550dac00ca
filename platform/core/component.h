#pragma once
#include <string>

#include "platform/core/object.h"

namespace platform {

class GameObject;
class Transform;
class Scene;

// Something attached to a game object. Behaviours add the lifecycle calls; engine
// components (transforms, colliders, renderers) use the attach/activation hooks.
class Component : public Object {
  public:
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Scene& scene() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    // GetComponent, its answer kept in `kept` for the next call: components are added after those
    // already there, so the first stays the first while it lives. One destroyed reads null and is
    // looked for again, as is the lack of one.
    template <typename T>
    T* GetComponentKept(Ref<T>& kept) const;

    // Awake has been delivered.
    bool awakened() const { return awakened_; }
    // True only for a Behaviour that takes some trigger or collision call.
    virtual bool hearsContacts() const { return false; }

  protected:
    Component() = default;

    // Engine hooks, in the order the scene delivers them.
    virtual void InternalAwake() {}
    virtual void InternalEnable() {}
    virtual void InternalDisable() {}
    virtual void InternalDestroy() {}
    // Whether the component counts as enabled for enable/disable calls.
    virtual bool InternalEnabled() const { return true; }
    // For components with an enabled switch: after the switch changed, delivers the enable or
    // disable call if the object is awake and active.
    void DeliverEnabledChange(bool enabled);

    bool awakened_ = false;
    bool enabledCalled_ = false;  // InternalEnable delivered and not yet undone

  private:
    friend class GameObject;
    friend class Scene;
    friend class Transform;
    GameObject* gameObject_ = nullptr;
};

}  // namespace platform
