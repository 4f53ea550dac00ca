/*
 * Stretches an element over its parent less the given insets, on Apply or, failing an earlier
 * call, at Start.
 */
#include "platform/ui/safe_area.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace platform {

void SafeArea::Apply(const glm::vec4& insets) {
    applied_ = true;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    // Right and top are negated because they are offsets from the top-right anchor: 80 becomes
    // -80.
    rect->SetOffsets({insets.x, insets.y}, {-insets.z, -insets.w});
}

void SafeArea::Start() {
    if (applied_) return;
    const Canvas* canvas = GetComponentInParent<Canvas>(true);
    if (canvas && canvas->laidOut()) Apply(canvas->safeInsets());
}

}  // namespace platform
