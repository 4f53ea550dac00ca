#pragma once
// A phase of a state machine: receives OnStart when it becomes current, OnUpdate every frame
// while current, OnStop when it is left, and whatever other calls its machine forwards.
#include <string_view>

namespace platform {
class Collider;
struct Collision;
}  // namespace platform

namespace Corvane::Tools::States {

class State {
  public:
    virtual ~State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    virtual void OnStart() = 0;
    virtual void OnUpdate() = 0;
    virtual void OnStop() = 0;
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnTriggerEnter(platform::Collider&) {}
    virtual void OnTriggerStay(platform::Collider&) {}
    virtual void OnTriggerExit(platform::Collider&) {}
    virtual void OnCollisionEnter(platform::Collision&) {}
    virtual void OnCollisionStay(platform::Collision&) {}
    virtual void OnCollisionExit(platform::Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseExit() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}

    // The simple name of the state's class, without namespaces ("Move", "Stop", "Dead").
    std::string_view ClassName() const;

  protected:
    State() = default;
};

}  // namespace Corvane::Tools::States
