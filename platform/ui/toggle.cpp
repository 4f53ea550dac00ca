/*
 * Keeps a flag and two optional graphics in step; SetIsOn ignores an unchanged value and updates
 * the graphics before raising the event, so listeners see the new look.
 */
#include "platform/ui/toggle.h"

namespace platform {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
    if (Graphic* g = graphicOff.get()) g->SetEnabled(!isOn_);
}

}  // namespace platform
