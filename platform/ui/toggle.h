#pragma once
// An on/off switch: a tap flips isOn and raises onValueChanged with the new value. `graphic` is
// shown while on and `graphicOff` (optional, e.g. a crossed-out speaker) while off.
#include "platform/core/event_list.h"
#include "platform/ui/selectable.h"

namespace platform {

class Toggle : public Selectable {
  public:
    EventList<bool> onValueChanged;
    Ref<Graphic> graphic;
    Ref<Graphic> graphicOff;

    bool isOn() const { return isOn_; }
    // Raises onValueChanged when the value changes.
    void SetIsOn(bool on);
    // Sets the value and its look without raising anything (for showing stored settings).
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData&) override;
    void OnEnable() override;

  private:
    void ShowState();
    bool isOn_ = true;
};

}  // namespace platform
