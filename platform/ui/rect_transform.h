#pragma once
// The rectangle of a UI element, placed inside its parent's rectangle by anchors and a pivot.
//
// Units are canvas units (the canvas's reference resolution, 1080×1920 by default). anchorMin and
// anchorMax are fractions of the parent rectangle; when they coincide the element has a fixed size
// (sizeDelta) and anchoredPosition moves its pivot from that anchor point; when they differ the
// element stretches with the parent and sizeDelta is how much larger than the anchored area it is.
//
// The UI system lays rectangles out each frame and writes each element's local position (its
// pivot in the parent's space) into the object's Transform, with the canvas's Transform carrying
// the canvas scale: an element's Transform::position() is therefore its pivot in screen pixels.
// The Transform's local scale and rotation (about z) apply around the pivot, so punches and spins
// work on UI as on anything else. Game code moves elements through anchoredPosition, not through
// the Transform's position.
#include <array>
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace platform {

// x, y of the bottom-left corner and the size, in some 2D space.
struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform : public Component {
  public:
    enum class Axis { Horizontal, Vertical };

    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // Sets both anchors (a fixed-size element anchored at one point of its parent).
    void SetAnchors(glm::vec2 anchor) { anchorMin = anchorMax = anchor; }
    // Stretches over the whole parent, with an inset on every side.
    void Stretch(float inset = 0.0f);
    // Offsets of the rectangle's corners from the anchors (the other way to say position and size).
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
    // Makes the size along `axis` equal `size` with the current anchors (against the last layout
    // of the parent).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // --- results of layout ---
    // The rectangle relative to the pivot, in this element's own canvas units (before its scale).
    UiRect rect() const;
    // The rectangle in the parent's space (unscaled canvas units, pivot of the parent at 0).
    UiRect rectInParent() const;
    // Corners in screen pixels (origin bottom-left), counter-clockwise from the bottom-left, with
    // every scale and rotation of the hierarchy applied.
    std::array<glm::vec2, 4> GetScreenCorners() const;
    // The axis-aligned screen rectangle around those corners.
    UiRect screenRect() const;
    // Pivot in screen pixels.
    glm::vec2 screenPosition() const;
    // A screen point in this element's space (relative to its pivot, canvas units).
    glm::vec2 ScreenToLocal(glm::vec2 screenPoint) const;
    bool ContainsScreenPoint(glm::vec2 screenPoint) const;

    // Lays this element out in a parent rectangle (given relative to the parent's pivot) and writes
    // the Transform's local position. Called by the UI system; returns the new rect.
    UiRect Layout(const UiRect& parentRect);
    // The parent's rectangle used by the last layout.
    const UiRect& parentRect() const { return parentRect_; }

  private:
    UiRect parentRect_{0, 0, 0, 0};
    UiRect rect_{-50, -50, 100, 100};
};

}  // namespace platform
