#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas_group.h"

namespace platform {

bool Selectable::IsInteractable() const {
    if (!interactable_ || !isActiveAndEnabled()) return false;
    return CanvasGroup::AllowsInteraction(gameObject());
}

Graphic* Selectable::TintTarget() {
    if (targetGraphic) return targetGraphic.get();
    // Components are added after those there, so the first graphic stays the first while it
    // lives; one destroyed reads null and is looked for again (so is the lack of one).
    if (!ownGraphic_) ownGraphic_ = GetComponent<Graphic>();
    return ownGraphic_.get();
}

void Selectable::ApplyTint(bool groupsAllowInteraction) {
    Graphic* g = TintTarget();
    if (!g) return;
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
