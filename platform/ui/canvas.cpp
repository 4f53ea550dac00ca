/*
 * Fits a UI root to the screen: works out pixels per canvas unit, sizes the root rectangle in
 * those units and scales the object back up to pixels. LayoutRoot does this in order, the scale
 * first because the size and the insets are divided by it. It remembers the last inputs,
 * orientation and insets, and passes changes on to the elements below. Enabling and disabling add
 * the canvas to the UI system and take it out.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/orientation_layout.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/system.h"

namespace platform {

float Canvas::ScaleFor(glm::vec2 screen) const {
    // A factor of zero or less falls back to 1, since LayoutRoot divides by the result.
    if (scaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    if (scaleMode == ScaleMode::FitReference) {
        glm::vec2 reference = referenceResolution;
        // A square screen counts as portrait here, as in LayoutRoot. A 2400×1080 screen turns
        // 1080×1920 into 1920×1080, and the smaller ratio, 1.0 against 1.25, wins.
        if ((screen.x > screen.y) != (reference.x > reference.y)) reference = {reference.y, reference.x};
        return std::min(screen.x / reference.x, screen.y / reference.y);
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // A 2160×1920 screen against 1080×1920 has logs 1 and 0; at match 0.5 the scale is 2^0.5,
    // about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

RectTransform& Canvas::rectTransform() {
    if (RectTransform* rect = GetComponentKept(rect_)) return *rect;
    rect_ = gameObject().AddComponent<RectTransform>();
    return *rect_;
}

void Canvas::LayoutRoot(glm::vec2 screen, glm::vec4 safeInsets) {
    const ScaleInputs inputs{screen, scaleMode, referenceResolution, matchWidthOrHeight, scaleFactor};
    if (!(inputs == scaledFor_)) {
        scale_ = ScaleFor(screen);
        scaledFor_ = inputs;
    }
    size_ = screen / scale_;
    const Orientation orientation = screen.x > screen.y ? Orientation::Landscape : Orientation::Portrait;
    // orientation_ starts as Unknown, so the first layout always applies one.
    if (orientation != orientation_) ApplyOrientation(orientation);
    const glm::vec4 insets = glm::max(safeInsets, glm::vec4(0.0f)) / scale_;
    // The flag makes the first layout reach the safe areas even when the insets are zero, which
    // equals the initial value.
    if (!safeInsetsApplied_ || insets != safeInsets_) {
        safeInsets_ = insets;
        safeInsetsApplied_ = true;
        for (SafeArea* area : gameObject().GetComponentsInChildren<SafeArea>(true))
            area->Apply(insets);
    }
    RectTransform& rt = rectTransform();
    rt.anchorMin = rt.anchorMax = {0, 0};
    rt.pivot = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    rt.sizeDelta = size_;
    // Children's world positions come out in screen pixels: the canvas sits at the screen's
    // centre, scaled by pixels per canvas unit.
    Transform& t = transform();
    const glm::vec3 center(screen * 0.5f, 0.0f);
    // Each value is set only when it differs, so a layout on an unchanged screen leaves the
    // Transform alone.
    if (t.position() != center) t.SetPosition(center);
    if (t.rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 s(scale_, scale_, scale_);
    if (t.localScale() != s) t.SetLocalScale(s);
}

void Canvas::ApplyOrientation(Orientation orientation) {
    // Stored before the loop, so a layout that asks the canvas for landscape() gets the new
    // answer.
    orientation_ = orientation;
    for (OrientationLayout* layout : gameObject().GetComponentsInChildren<OrientationLayout>(true))
        layout->Apply(orientation == Orientation::Landscape);
}

void Canvas::Awake() {
    rectTransform();
}

void Canvas::OnEnable() {
    UiSystem::Of(scene()).Register(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = scene().GetModule<UiSystem>()) ui->Unregister(*this);
}

}  // namespace platform
