#pragma once
// A scripted component: the engine calls it at creation, activation, start, every frame,
// every fixed step, after the frame's updates, on contacts and pointer events, and at the end.
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace platform {

class Collider;
class Collider2D;
struct Collision;

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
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

  protected:
    Behaviour() = default;

  private:
    friend class Scene;
    void InternalAwake() override;
    void InternalEnable() override;
    void InternalDisable() override;
    void InternalDestroy() override;
    bool InternalEnabled() const override { return enabled_; }

    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    size_t updateIndex_ = 0;  // slot in the scene's update list
    std::unordered_map<std::string, std::function<void()>> invokables_;
};

}  // namespace platform
