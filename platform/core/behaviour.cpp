/*
 * Turns engine hooks into the overridable lifecycle calls and hands timed work to the scene. The
 * behaviour itself holds only the table of named methods; running routines and pending delayed
 * calls live in the scene, keyed by this behaviour, which is how destruction can cancel them
 * together.
 */
#include "platform/core/behaviour.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled || IsDestroyed()) return;
    enabled_ = enabled;
    DeliverEnabledChange(enabled);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && awakened_ && !IsDestroyed() && gameObject().activeInHierarchy();
}

void Behaviour::InternalAwake() {
    Awake();
}

void Behaviour::InternalEnable() {
    OnEnable();
    // Start is queued rather than called here, and a behaviour that has already started is not
    // queued again when re-enabled.
    if (!started_) scene().QueueStart(*this);
}

void Behaviour::InternalDisable() {
    OnDisable();
}

void Behaviour::InternalDestroy() {
    OnDestroy();
    // Cleanup follows OnDestroy, so routines still running when that callback is entered are
    // stopped only after it returns.
    StopAllRoutines();
    CancelInvoke();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    // Only the object's activity counts: a disabled behaviour on an active object can still start
    // routines.
    if (IsDestroyed() || !gameObject().activeInHierarchy()) {
        Log::Warning("routine not started: \"{}\" is inactive", gameObject().name());
        return {};
    }
    return scene().routines().Start(this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    scene().routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    scene().routines().StopAllOwnedBy(this);
}

void Behaviour::RegisterInvokable(const std::string& methodName, std::function<void()> method) {
    // Registering a name again replaces its earlier method.
    invokables_[methodName] = std::move(method);
}

void Behaviour::Invoke(const std::string& methodName, float seconds) {
    // A repeat rate of 0 stands for a single call.
    InvokeRepeating(methodName, seconds, 0.0f);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float seconds, float repeatRate) {
    if (IsDestroyed()) return;
    // The name is checked when scheduling, so a method must be registered before it is invoked by
    // name.
    if (!invokables_.count(methodName)) {
        Log::Warning("delayed call of \"{}\" on \"{}\": no method has that name", methodName,
                     gameObject().name());
        return;
    }
    scene().ScheduleInvoke(*this, methodName, seconds, repeatRate);
}

void Behaviour::CancelInvoke() {
    // A null name selects this behaviour's delayed calls whatever their name.
    scene().CancelInvokes(*this, nullptr);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    scene().CancelInvokes(*this, &methodName);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    return scene().IsInvoking(*this, methodName);
}

bool Behaviour::CallInvokable(const std::string& methodName) {
    auto it = invokables_.find(methodName);
    if (it == invokables_.end()) {
        Log::Warning("call of \"{}\" on \"{}\": no method has that name", methodName, gameObject().name());
        return false;
    }
    // Copy: the method may re-register itself.
    auto method = it->second;
    method();
    return true;
}

}  // namespace platform
