/*
 * Copies one of two stored sets of rect values onto the element's RectTransform, either when Apply
 * is called or from Start if no call came first.
 */
#include "platform/ui/orientation_layout.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

OrientationLayout::Values OrientationLayout::Of(const RectTransform& rect) {
    return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
}

void OrientationLayout::Apply(bool landscapeScreen) {
    // Set even when there is no RectTransform, so Start won't try again.
    applied_ = true;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const Values& v = landscapeScreen ? landscape : portrait;
    rect->anchorMin = v.anchorMin;
    rect->anchorMax = v.anchorMax;
    rect->pivot = v.pivot;
    rect->anchoredPosition = v.anchoredPosition;
    rect->sizeDelta = v.sizeDelta;
}

void OrientationLayout::Start() {
    if (applied_) return;
    const Canvas* canvas = GetComponentInParent<Canvas>(true);
    // Before the canvas's first layout its orientation isn't settled, so nothing is applied here.
    if (canvas && canvas->laidOut()) Apply(canvas->landscape());
}

}  // namespace platform
