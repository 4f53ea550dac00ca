/*
 * Decides whether a control can be used and which of its three colours its graphic gets, from its
 * own flags and the canvas groups above it.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::TintTarget() {
    return targetGraphic ? targetGraphic.get() : GetComponentKept(ownGraphic_);
}

void Selectable::ApplyTint(bool groupsAllowInteraction) {
    Graphic* g = TintTarget();
    if (!g) return;
    // Disabled is tested before pressed, so a control switched off under a finger shows the
    // disabled colour at once.
    if (!interactable_ || !isActiveAndEnabled() || !groupsAllowInteraction)
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

void Selectable::OnDisable() {
    pressed_ = false;
}

}  // namespace platform
