#pragma once
// A push button: raises onClick when released over itself after a press, while interactable.
#include "platform/core/event_list.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable {
  public:
    EventList<> onClick;

    // Clicks it as a tap would (does nothing when not interactable): for automation and keys.
    void Press();

    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace platform
