#pragma once
// A scripted component: the engine calls it at creation, activation, start, every frame,
// every fixed step, after the frame's updates, on contacts and pointer events, and at the end.
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
class Collider2D;
struct Collision;

// The per-frame calls a behaviour takes: the scene's update lists hold only the behaviours that
// take each call, so one that has no Update costs nothing a frame.
struct FrameCalls {
    bool fixedUpdate = true;
    bool update = true;
    bool lateUpdate = true;
    bool contacts = true;  // any of the 3D trigger and collision calls
    // The Stay calls in particular, made at every step of every touching pair.
    bool triggerStay = true;
    bool collisionStay = true;
};

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Start has been delivered.
    bool started() const { return started_; }
    // Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the scene delivers it.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Contacts (delivered by the physics world).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}

    // Pointer over this object's collider.
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

    // Timed routines owned by this behaviour: stopped when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Delayed calls of methods registered by name.
    void RegisterInvokable(const std::string& methodName, std::function<void()> method);
    void Invoke(const std::string& methodName, float seconds);
    void InvokeRepeating(const std::string& methodName, float seconds, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking(const std::string& methodName) const;
    // Calls a registered method now; false (with a warning) when no method has that name.
    bool CallInvokable(const std::string& methodName);

    // The calls type T takes: those it (or a base between it and Behaviour) declares. A call
    // declared where it cannot be named from here counts as taken.
    template <typename T>
    static constexpr FrameCalls FrameCallsOf() {
        return {!InheritsFixedUpdate<T>(),  !InheritsUpdate<T>(),      !InheritsLateUpdate<T>(),
                !InheritsContactCalls<T>(), !InheritsTriggerStay<T>(), !InheritsCollisionStay<T>()};
    }
    // Whether the physics world has anything to tell this behaviour about contacts.
    bool hearsContacts() const override { return frameCalls_.contacts; }
    // Whether it takes OnTriggerStay (trigger) or OnCollisionStay.
    bool hearsStay(bool trigger) const {
        return trigger ? frameCalls_.triggerStay : frameCalls_.collisionStay;
    }

  protected:
    Behaviour() = default;

  private:
    friend class Scene;
    friend class GameObject;
    using Call = void (Behaviour::*)();
    template <typename T>
    static constexpr bool InheritsFixedUpdate() {
        if constexpr (requires { &T::FixedUpdate; }) return std::is_same_v<decltype(&T::FixedUpdate), Call>;
        return false;
    }
    template <typename T>
    static constexpr bool InheritsUpdate() {
        if constexpr (requires { &T::Update; }) return std::is_same_v<decltype(&T::Update), Call>;
        return false;
    }
    template <typename T>
    static constexpr bool InheritsContactCalls() {
        using TriggerCall = void (Behaviour::*)(Collider&);
        using CollisionCall = void (Behaviour::*)(Collision&);
        if constexpr (requires {
                          &T::OnTriggerEnter;
                          &T::OnTriggerStay;
                          &T::OnTriggerExit;
                          &T::OnCollisionEnter;
                          &T::OnCollisionStay;
                          &T::OnCollisionExit;
                      })
            return std::is_same_v<decltype(&T::OnTriggerEnter), TriggerCall> &&
                   std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall> &&
                   std::is_same_v<decltype(&T::OnTriggerExit), TriggerCall> &&
                   std::is_same_v<decltype(&T::OnCollisionEnter), CollisionCall> &&
                   std::is_same_v<decltype(&T::OnCollisionStay), CollisionCall> &&
                   std::is_same_v<decltype(&T::OnCollisionExit), CollisionCall>;
        return false;
    }
    template <typename T>
    static constexpr bool InheritsTriggerStay() {
        using TriggerCall = void (Behaviour::*)(Collider&);
        if constexpr (requires { &T::OnTriggerStay; })
            return std::is_same_v<decltype(&T::OnTriggerStay), TriggerCall>;
        return false;
    }
    template <typename T>
    static constexpr bool InheritsCollisionStay() {
        using CollisionCall = void (Behaviour::*)(Collision&);
        if constexpr (requires { &T::OnCollisionStay; })
            return std::is_same_v<decltype(&T::OnCollisionStay), CollisionCall>;
        return false;
    }
    template <typename T>
    static constexpr bool InheritsLateUpdate() {
        if constexpr (requires { &T::LateUpdate; }) return std::is_same_v<decltype(&T::LateUpdate), Call>;
        return false;
    }

    void InternalAwake() override;
    void InternalEnable() override;
    void InternalDisable() override;
    void InternalDestroy() override;
    bool InternalEnabled() const override { return enabled_; }

    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    FrameCalls frameCalls_;  // set by AddComponent from the component's type
    // Slots in the scene's update lists (fixed, frame, late), for the calls taken.
    size_t fixedSlot_ = 0;
    size_t updateSlot_ = 0;
    size_t lateSlot_ = 0;
    std::unordered_map<std::string, std::function<void()>> invokables_;
};

}  // namespace platform
