#pragma once
// An image: a texture (or plain colour) over the element's rectangle, optionally with rounded
// corners, optionally only partly filled (a progress bar, a radial timer).
#include <glm/glm.hpp>
#include <memory>

#include "platform/ui/graphic.h"

namespace platform {

class Texture;

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left, Right. Vertical: Bottom, Top. Radial360: Bottom, Right, Top, Left.
    enum OriginHorizontal { OriginLeft = 0, OriginRight = 1 };
    enum OriginVertical { OriginBottom = 0, OriginTop = 1 };
    enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

    // Null: a solid colour.
    std::shared_ptr<Texture> sprite;
    // The part of the texture shown: u, v of the corner at the rectangle's bottom-left, then the
    // size in u and v (a Texture's v = 0 is its bottom row).
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // 0..1.
    float fillAmount = 1.0f;
    // Rounded corners, in canvas units (clamped to half the shorter side).
    float cornerRadius = 0.0f;

    void Populate(UiDrawContext& context, const UiRect& rect) override;

    // The image's shape after filling, as convex polygons (counter-clockwise) in the element's
    // local space: what Populate draws, each as a triangle fan.
    std::vector<std::vector<glm::vec2>> BuildPolygons(const UiRect& rect) const;
};

}  // namespace platform
