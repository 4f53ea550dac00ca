#pragma once
// Base of the UI elements that draw (Image, Text): a colour, whether pointer ray-casts hit it, and
// the hook that turns it into screen-space triangles.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/render/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Font;
class UiAtlas;

// What a graphic needs to emit its triangles.
struct UiDrawContext {
    DrawList& list;
    glm::mat4 matrix{1.0f};  // the element's local (pivot-relative canvas units) to screen pixels
    float alpha = 1.0f;      // canvas groups' alpha, multiplied down the hierarchy
    float canvasScale = 1.0f;
    Font* font = nullptr;
    // Where textures, glyphs and solid colour are drawn from so that they batch (null: their own
    // textures).
    UiAtlas* atlas = nullptr;

    glm::vec2 ToScreen(glm::vec2 local) const { return glm::vec2(matrix * glm::vec4(local, 0.0f, 1.0f)); }
};

class Graphic : public Behaviour {
  public:
    // Straight RGBA 0..1.
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    // Whether the pointer ray-cast sees this graphic (and so whether it blocks what is behind it).
    bool raycastTarget = true;

    RectTransform& rectTransform() { return gameObject().GetOrAddComponent<RectTransform>(); }
    void SetAlpha(float alpha) { color.w = alpha; }

    // A multiplier set by buttons and toggles for their pressed/disabled look; it leaves `color`
    // (what game code and tweens write) alone.
    const glm::vec4& tint() const { return tint_; }
    void SetTint(const glm::vec4& tint) { tint_ = tint; }
    // Colour as drawn: colour × tint, alpha × the canvas groups' alpha.
    glm::vec4 DrawColor(float groupAlpha) const {
        glm::vec4 c = color * tint_;
        c.w *= groupAlpha;
        return c;
    }

    // Appends this graphic's triangles (rect is the element's rectangle relative to its pivot).
    virtual void Populate(UiDrawContext& context, const UiRect& rect) = 0;
    // Whether a point (local, relative to the pivot) hits this graphic: by default its rectangle.
    virtual bool HitTest(glm::vec2 localPoint, const UiRect& rect) const { return rect.Contains(localPoint); }

  private:
    glm::vec4 tint_{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace platform
