/*
 * Forwards common queries to the owning object and pairs enable with disable calls. The forwarders
 * dereference gameObject_, which is set on attachment, so a component's constructor cannot use
 * them.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"

namespace platform {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Scene& Component::scene() const {
    return gameObject_->scene();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->CompareTag(t);
}

void Component::DeliverEnabledChange(bool enabled) {
    if (!awakened_ || !gameObject().activeInHierarchy()) return;
    // enabledCalled_ stops repeated delivery, and changes before the hook runs so that a nested
    // switch sees the new state.
    if (enabled && !enabledCalled_) {
        enabledCalled_ = true;
        InternalEnable();
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        InternalDisable();
    }
}

}  // namespace platform
