#pragma once
// Tweens of UI elements, in the same namespace as the other tweens:
//
//   Tweens::Fade(text, 0.0f, 0.4f);
//   Tweens::FillAmount(timerImage, 0.0f, 3.0f).SetEase(Ease::Linear);
//   Tweens::AnchorPos(panel, {150, -600}, 0.3f).SetEase(Ease::OutBack);
//
// Each is owned by the element's component: destroying it ends the tween, and
// Tweens::Kill(component) stops them.
#include <glm/glm.hpp>

#include "platform/motion/tweens.h"

namespace platform {

class Graphic;
class Image;
class RectTransform;
class CanvasGroup;

namespace Tweens {

// Colour and alpha of a Text or an Image (any graphic).
Tween Color(Graphic& target, const glm::vec4& end, float duration);
Tween Fade(Graphic& target, float alpha, float duration);
Tween FillAmount(Image& target, float end, float duration);
// Anchored position in the parent rectangle's units.
Tween AnchorPos(RectTransform& target, const glm::vec2& end, float duration);
Tween AnchorPosX(RectTransform& target, float end, float duration);
Tween AnchorPosY(RectTransform& target, float end, float duration);
Tween SizeDelta(RectTransform& target, const glm::vec2& end, float duration);
Tween Fade(CanvasGroup& target, float alpha, float duration);

}  // namespace Tweens
}  // namespace platform
