#pragma once
// A push button: raises onClick when released over itself after a press, while interactable.
#include "platform/event_list.h"
#include "platform/ui_selectable.h"

namespace platform {

class Button : public Selectable {
  public:
    EventList<> onClick;

    // Clicks it as a tap would (does nothing when not interactable): for automation and keys.
    void Press();

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace platform
