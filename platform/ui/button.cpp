/*
 * Pointer clicks go through Press, so both routes share one interactable check.
 */
#include "platform/ui/button.h"

namespace platform {

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace platform
