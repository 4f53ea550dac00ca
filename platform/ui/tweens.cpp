/*
 * Adapts fields of UI components to the generic tweens: each function wraps a field in a getter
 * and a setter and passes the component along as the tween's target. The lambdas hold a bare
 * pointer to that component, so they depend on the tween ending when its target is destroyed.
 */
#include "platform/ui/tweens.h"

#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace platform::Tweens {

Tween Color(Graphic& target, const glm::vec4& end, float duration) {
    Graphic* g = &target;
    return Color(
        target, [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, end, duration);
}

// The accessors carry the whole colour although only an alpha is given as the end value.
Tween Fade(Graphic& target, float alpha, float duration) {
    Graphic* g = &target;
    return Fade(
        target, [g] { return g->color; }, [g](const glm::vec4& c) { g->color = c; }, alpha, duration);
}

Tween FillAmount(Image& target, float end, float duration) {
    Image* image = &target;
    return Float(
        target, [image] { return image->fillAmount; }, [image](float v) { image->fillAmount = v; }, end,
        duration);
}

Tween AnchorPos(RectTransform& target, const glm::vec2& end, float duration) {
    RectTransform* r = &target;
    return Vector2(
        target, [r] { return r->anchoredPosition; }, [r](const glm::vec2& v) { r->anchoredPosition = v; },
        end, duration);
}

// Writes x alone, so it can run beside an AnchorPosY tween on the same element; AnchorPos writes
// both axes and would fight with either.
Tween AnchorPosX(RectTransform& target, float end, float duration) {
    RectTransform* r = &target;
    return Float(
        target, [r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, end,
        duration);
}

Tween AnchorPosY(RectTransform& target, float end, float duration) {
    RectTransform* r = &target;
    return Float(
        target, [r] { return r->anchoredPosition.y; }, [r](float v) { r->anchoredPosition.y = v; }, end,
        duration);
}

Tween SizeDelta(RectTransform& target, const glm::vec2& end, float duration) {
    RectTransform* r = &target;
    return Vector2(
        target, [r] { return r->sizeDelta; }, [r](const glm::vec2& v) { r->sizeDelta = v; }, end, duration);
}

// A canvas group's alpha is a plain float, so this needs no colour accessors.
Tween Fade(CanvasGroup& target, float alpha, float duration) {
    CanvasGroup* g = &target;
    return Float(
        target, [g] { return g->alpha; }, [g](float v) { g->alpha = v; }, alpha, duration);
}

}  // namespace platform::Tweens
