#pragma once
// A behaviour that holds one current state and forwards every engine call to it.
// A machine starts with no state; a derived machine sets its first one in its own start-up code.
#include <memory>
#include <optional>
#include <string_view>

#include "platform/core/behaviour.h"
#include "states/state.h"

namespace Corvane::Tools::States {

class StateMachine : public platform::Behaviour {
  public:
    // The state receiving the forwarded calls, and the one current before the last change.
    std::shared_ptr<State> currentState;
    std::shared_ptr<State> previousState;

    // Leaves the current state for `newState` (which may be null). Changing to the state that is
    // already current does nothing at all.
    void ChangeState(std::shared_ptr<State> newState);
    // Returns to the previous state; the previous state itself is kept.
    void RevertState();

    // Simple class name of the current state; empty when there is none.
    std::optional<std::string_view> StateName() const;
    // For inspection: the current or previous state's name, or "Empty".
    std::string_view CurrentStateName() const;
    std::string_view PrevStateName() const;

    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    void OnCollisionEnter(platform::Collision& collision) override;
    void OnCollisionStay(platform::Collision& collision) override;
    void OnCollisionExit(platform::Collision& collision) override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseEnter() override;
    void OnMouseExit() override;
    void OnMouseOver() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;
};

}  // namespace Corvane::Tools::States
