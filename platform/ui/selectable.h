#pragma once
// Base of the UI controls that take the pointer (Button, Toggle, Joystick): an interactable flag,
// a colour tint on the target graphic for the normal/pressed/disabled looks, and the pointer calls
// the UI system makes.
//
// A press goes to the first selectable found from the topmost hit graphic up through its parents;
// a click is a release over the same selectable that was pressed.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/graphic.h"

namespace platform {

struct PointerEventData {
    int64_t pointerId = 0;     // a touch's finger id, or -1 for the mouse
    glm::vec2 position{0, 0};  // screen pixels
    glm::vec2 delta{0, 0};     // since the previous frame
    glm::vec2 pressPosition{0, 0};
};

class Selectable : public Behaviour {
  public:
    // Null: the Graphic on this object, if any.
    Ref<Graphic> targetGraphic;
    glm::vec4 normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }
    // Interactable, enabled, active, and no canvas group above it turns interaction off.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }

    // Pointer calls from the UI system.
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

    // Writes the tint for the current state into the target graphic; the UI system calls it
    // every frame before drawing, saying whether the canvas groups above let it be used.
    void ApplyTint(bool groupsAllowInteraction);

    void OnDisable() override;

  private:
    friend class UiSystem;
    // The graphic the tint goes to: targetGraphic, else the first Graphic on this object.
    Graphic* TintTarget();

    bool interactable_ = true;
    bool pressed_ = false;
    Ref<Graphic> ownGraphic_;  // the first Graphic on this object (GetComponentKept)
};

}  // namespace platform
