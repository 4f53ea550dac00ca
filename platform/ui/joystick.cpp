/*
 * Turns a held pointer into a stick value whose length is at most 1. A press marks the stick held,
 * moves a floating ring under the finger and goes on to OnDrag, which computes the value; release
 * or disabling resets the state through Release. Start must record the ring's home position before
 * a press moves it.
 */
#include "platform/ui/joystick.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace platform {

RectTransform& Joystick::Ring() {
    return background ? *background : gameObject().GetOrAddComponent<RectTransform>();
}

void Joystick::Start() {
    ringHome_ = Ring().anchoredPosition;
    if (mode == Mode::Floating && hideWhenReleased && background) background->gameObject().SetActive(false);
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (!IsInteractable()) return;
    held_ = true;
    if (mode == Mode::Floating && background) {
        RectTransform& ring = *background;
        RectTransform& area = gameObject().GetOrAddComponent<RectTransform>();
        // Both in the area's space: the finger, and the ring's current centre.
        const glm::vec2 finger = area.ScreenToLocal(e.position);
        ring.anchoredPosition += finger - ring.rectInParent().center();
        if (hideWhenReleased) ring.gameObject().SetActive(true);
    }
    OnDrag(e);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (!held_) return;
    RectTransform& ring = Ring();
    const UiRect r = ring.rect();
    const glm::vec2 radius = r.size() * 0.5f;
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    glm::vec2 v = (ring.ScreenToLocal(e.position) - r.center()) / radius;
    // Dropped before the length is taken, so movement across the axis counts neither towards the
    // dead zone nor the limit: (0.6, 0.8) has length 0.6 here.
    if (axisOptions == AxisOptions::Horizontal) v.y = 0.0f;
    if (axisOptions == AxisOptions::Vertical) v.x = 0.0f;
    const float length = glm::length(v);
    // With a radius of 100, a finger 150 to the right gives 1.5, cut to 1. Past the dead zone the
    // value is not rescaled: 0.25 stays 0.25 with a dead zone of 0.2.
    if (length <= deadZone || length == 0.0f)
        v = {0, 0};
    else if (length > 1.0f)
        v /= length;
    input_ = v;
    if (handle) handle->anchoredPosition = v * radius * handleRange;
}

void Joystick::OnPointerUp(const PointerEventData&) {
    Release(true);
}

void Joystick::OnDisable() {
    Selectable::OnDisable();
    // No activation changes from inside a deactivation.
    Release(false);
}

void Joystick::Release(bool hideRing) {
    held_ = false;
    input_ = {0, 0};
    if (handle) handle->anchoredPosition = {0, 0};
    if (mode == Mode::Floating && background) {
        background->anchoredPosition = ringHome_;
        if (hideRing && hideWhenReleased) background->gameObject().SetActive(false);
    }
}

}  // namespace platform
