#pragma once
// An on-screen joystick: a drag that starts inside its area deflects it; Horizontal() and
// Vertical() read the deflection in −1…1 (length at most 1) and the handle follows the finger.
//
// Shape: this component sits on the touch area (which needs a graphic with raycastTarget to be
// hit, e.g. a transparent Image); `background` is the ring (a child, or the area itself when null)
// and `handle` the knob, a child of the ring anchored and pivoted at its centre. Floating: the
// ring jumps to where the finger went down and comes back on release. Hide it with its object.
#include <glm/glm.hpp>

#include "platform/ui/selectable.h"

namespace platform {

class Joystick : public Selectable {
  public:
    enum class Mode { Fixed, Floating };
    enum class AxisOptions { Both, Horizontal, Vertical };

    Mode mode = Mode::Fixed;
    AxisOptions axisOptions = AxisOptions::Both;
    // How far the handle travels, as a fraction of the ring's radius.
    float handleRange = 1.0f;
    // Deflections shorter than this read as zero.
    float deadZone = 0.0f;
    // Floating: keep the ring hidden while no finger is on it.
    bool hideWhenReleased = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const { return input_.x; }
    float Vertical() const { return input_.y; }
    glm::vec2 Direction() const { return input_; }
    bool held() const { return held_; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

  private:
    RectTransform& Ring();
    void Release(bool hideRing);

    glm::vec2 input_{0, 0};
    bool held_ = false;
    glm::vec2 ringHome_{0, 0};
};

}  // namespace platform
