#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::ApplyTint() {
    Graphic* g = targetGraphic ? targetGraphic.get() : GetComponent<Graphic>();
    if (!g) return;
    if (!IsInteractable())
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
