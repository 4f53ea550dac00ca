/*
 * Holds the transitions between states and passes engine calls to whichever state is current. A
 * transition runs the old state's OnStop, then swaps the pointers, then runs the new state's
 * OnStart, so OnStop still sees the old state as current and OnStart already sees the new one.
 * States may change the machine from inside their own calls, which is why local shared pointers
 * hold them while they run.
 */
#include "states/state_machine.h"

namespace Corvane::Tools::States {

void StateMachine::ChangeState(std::shared_ptr<State> newState) {
    // This also covers null to null. Because of it, a state cannot be restarted by changing to
    // itself.
    if (newState == currentState) return;
    if (currentState) {
        // Keep the leaving state alive through its own OnStop, which may change state again.
        std::shared_ptr<State> leaving = currentState;
        leaving->OnStop();
    }
    previousState = currentState;
    currentState = newState;
    // The by-value parameter keeps the new state alive even if its OnStart moves the machine on.
    if (newState) newState->OnStart();
}

// Unlike ChangeState, this has no check for the same state. After A then B, a revert makes A both
// current and previous, so a second revert stops and starts A again.
void StateMachine::RevertState() {
    if (currentState) {
        std::shared_ptr<State> leaving = currentState;
        leaving->OnStop();
    }
    // With no previous state the machine ends up with no current one, and nothing is started.
    currentState = previousState;
    if (std::shared_ptr<State> entering = currentState) entering->OnStart();
}

std::optional<std::string_view> StateMachine::StateName() const {
    if (!currentState) return std::nullopt;
    return currentState->ClassName();
}

std::string_view StateMachine::CurrentStateName() const {
    return currentState ? currentState->ClassName() : std::string_view("Empty");
}

std::string_view StateMachine::PrevStateName() const {
    return previousState ? previousState->ClassName() : std::string_view("Empty");
}

namespace {

// Calls `f` on the current state, holding it alive for the call, or does nothing without one.
template <typename F>
void Forward(const std::shared_ptr<State>& current, F&& f) {
    // `current` refers to the machine's own member, which a change of state inside `f` can
    // reassign; the copy keeps the running state from being destroyed under it.
    if (std::shared_ptr<State> s = current) f(*s);
}

}  // namespace

// If OnUpdate changes the state, the new one gets OnStart at once but its first OnUpdate only on
// the next call.
void StateMachine::Update() {
    Forward(currentState, [](State& s) { s.OnUpdate(); });
}
void StateMachine::FixedUpdate() {
    Forward(currentState, [](State& s) { s.OnFixedUpdate(); });
}
void StateMachine::LateUpdate() {
    Forward(currentState, [](State& s) { s.OnLateUpdate(); });
}
void StateMachine::OnTriggerEnter(platform::Collider& other) {
    Forward(currentState, [&](State& s) { s.OnTriggerEnter(other); });
}
void StateMachine::OnTriggerStay(platform::Collider& other) {
    Forward(currentState, [&](State& s) { s.OnTriggerStay(other); });
}
void StateMachine::OnTriggerExit(platform::Collider& other) {
    Forward(currentState, [&](State& s) { s.OnTriggerExit(other); });
}
void StateMachine::OnCollisionEnter(platform::Collision& c) {
    Forward(currentState, [&](State& s) { s.OnCollisionEnter(c); });
}
void StateMachine::OnCollisionStay(platform::Collision& c) {
    Forward(currentState, [&](State& s) { s.OnCollisionStay(c); });
}
void StateMachine::OnCollisionExit(platform::Collision& c) {
    Forward(currentState, [&](State& s) { s.OnCollisionExit(c); });
}
// Disabling only notifies the state: it stays current and gets no OnStop.
void StateMachine::OnDisable() {
    Forward(currentState, [](State& s) { s.OnDisable(); });
}
// Destruction does not run OnStop either, so a state that must clean up here needs its own
// OnDestroy.
void StateMachine::OnDestroy() {
    Forward(currentState, [](State& s) { s.OnDestroy(); });
}
void StateMachine::OnMouseDown() {
    Forward(currentState, [](State& s) { s.OnMouseDown(); });
}
void StateMachine::OnMouseDrag() {
    Forward(currentState, [](State& s) { s.OnMouseDrag(); });
}
void StateMachine::OnMouseEnter() {
    Forward(currentState, [](State& s) { s.OnMouseEnter(); });
}
void StateMachine::OnMouseExit() {
    Forward(currentState, [](State& s) { s.OnMouseExit(); });
}
void StateMachine::OnMouseOver() {
    Forward(currentState, [](State& s) { s.OnMouseOver(); });
}
void StateMachine::OnMouseUp() {
    Forward(currentState, [](State& s) { s.OnMouseUp(); });
}
void StateMachine::OnMouseUpAsButton() {
    Forward(currentState, [](State& s) { s.OnMouseUpAsButton(); });
}

}  // namespace Corvane::Tools::States
