#pragma once
// The root of a screen-space UI: everything under its object is drawn over the 3D scene.
//
// Scaling works as a mobile UI expects: the layout is authored for a reference resolution
// (1080×1920, portrait) and the canvas scale makes it fit the real screen. With matchWidthOrHeight
// 0 the width decides, with 1 the height, in between a blend (in log space, so a screen twice as
// wide and half as tall at 0.5 keeps scale 1). ConstantPixelSize uses scaleFactor as given.
// FitReference makes the whole reference area fit the screen, turned to the screen's orientation
// (1920×1080 on a screen wider than tall): the canvas is then at least the reference in both
// directions, so a layout authored inside the reference (or inside its turned form, for a screen
// held sideways) is never cut off, whatever the screen's shape. Elements that take another place
// when the phone is turned carry an OrientationLayout; the canvas applies them as its orientation
// changes, and SafeArea elements the screen's safe-area insets.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Canvas : public Behaviour {
  public:
    enum class ScaleMode { ScaleWithScreenSize, ConstantPixelSize, FitReference };

    ScaleMode scaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
    // ConstantPixelSize: canvas units per pixel.
    float scaleFactor = 1.0f;
    // Canvases draw in increasing order (ties: creation order); the higher one is hit first.
    int sortingOrder = 0;

    // Pixels per canvas unit for a screen of this size.
    float ScaleFor(glm::vec2 screenSize) const;
    // The scale of the last layout.
    float scale() const { return scale_; }
    // The canvas's size in canvas units at the last layout.
    glm::vec2 size() const { return size_; }
    // Whether the last layout was for a screen wider than tall.
    bool landscape() const { return orientation_ == Orientation::Landscape; }
    bool laidOut() const { return orientation_ != Orientation::Unknown; }
    // The screen's safe-area insets at the last layout, in canvas units: left, bottom, right, top.
    glm::vec4 safeInsets() const { return safeInsets_; }
    RectTransform& rectTransform();

    // Sizes the canvas's rectangle to the screen and places its Transform so that its children's
    // world positions are screen pixels; `safeInsets` (pixels: left, bottom, right, top) is the
    // part of each edge something covers. Called by the UI system.
    void LayoutRoot(glm::vec2 screenSize, glm::vec4 safeInsets = glm::vec4(0.0f));

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // What the last layout's scale was worked out from, so that a layout on an unchanged screen
    // need not work it out again.
    struct ScaleInputs {
        glm::vec2 screen{0.0f};
        ScaleMode mode = ScaleMode::ScaleWithScreenSize;
        glm::vec2 reference{0.0f};
        float match = -1.0f;
        float factor = 0.0f;
        bool operator==(const ScaleInputs&) const = default;
    };

    enum class Orientation { Unknown, Portrait, Landscape };
    // Gives every OrientationLayout under the canvas (inactive ones too) its place for the new
    // orientation.
    void ApplyOrientation(Orientation orientation);

    Orientation orientation_ = Orientation::Unknown;
    glm::vec4 safeInsets_{0.0f};
    bool safeInsetsApplied_ = false;
    float scale_ = 1.0f;
    glm::vec2 size_{1080.0f, 1920.0f};
    ScaleInputs scaledFor_;
    Ref<RectTransform> rect_;  // the object's first RectTransform (GetComponentKept)
};

}  // namespace platform
