/*
 * Builds the visible shape of an image as convex polygons and appends them to the draw list as
 * triangle fans. BuildPolygons starts from the rectangle's outline, rounded or not, and cuts it
 * with half-planes for a partial fill; the pieces stay in the element's local space. Populate then
 * moves the points to screen space, works out their texture coordinates and chooses between an
 * atlas page, the sprite itself and plain colour.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/ui_atlas.h"

namespace platform {
namespace {

using Polygon = std::vector<glm::vec2>;

// Keeps the part of a convex polygon where dot(p - origin, normal) >= 0.
Polygon ClipHalfPlane(const Polygon& poly, glm::vec2 origin, glm::vec2 normal) {
    Polygon out;
    const size_t n = poly.size();
    if (n == 0) return out;
    out.reserve(n + 2);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = poly[i];
        const glm::vec2 b = poly[(i + 1) % n];
        const float da = glm::dot(a - origin, normal);
        const float db = glm::dot(b - origin, normal);
        if (da >= 0.0f) out.push_back(a);
        // One end is inside and the other outside, so da - db cannot be zero. With da = 3 and db =
        // -1 the cut falls at t = 0.75.
        if ((da >= 0.0f) != (db >= 0.0f)) {
            const float t = da / (da - db);
            out.push_back(a + (b - a) * t);
        }
    }
    return out;
}

// Clipping can leave nothing, or a point or an edge; such pieces have no area and are dropped when
// they have fewer than three points.
void AddPiece(Polygon poly, std::vector<Polygon>& out) {
    if (poly.size() >= 3) out.push_back(std::move(poly));
}

Polygon Outline(const UiRect& r, float radius, int segments) {
    if (radius <= 0.0f)
        return {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    Polygon out;
    out.reserve(static_cast<size_t>(segments + 1) * 4);
    // Corner centres counter-clockwise from the bottom-right, each sweeping its quarter.
    const glm::vec2 centers[4] = {{r.x + r.width - radius, r.y + radius},
                                  {r.x + r.width - radius, r.y + r.height - radius},
                                  {r.x + radius, r.y + r.height - radius},
                                  {r.x + radius, r.y + radius}};
    const float startAngles[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
    for (int c = 0; c < 4; ++c) {
        for (int s = 0; s <= segments; ++s) {
            const float a =
                glm::radians(startAngles[c] + 90.0f * static_cast<float>(s) / static_cast<float>(segments));
            out.push_back(centers[c] + radius * glm::vec2(std::cos(a), std::sin(a)));
        }
    }
    return out;
}

glm::vec2 Direction(float degrees) {
    const float a = glm::radians(degrees);
    return {std::cos(a), std::sin(a)};
}

}  // namespace

std::vector<std::vector<glm::vec2>> Image::BuildPolygons(const UiRect& rect) const {
    std::vector<Polygon> pieces;
    if (rect.width <= 0.0f || rect.height <= 0.0f) return pieces;
    const float radius = std::clamp(cornerRadius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // More steps for larger corners: a radius of 24 gives 8 segments to a quarter turn, 6 gives
    // the minimum of 3 and 60 the maximum of 12.
    const int segments = std::clamp(static_cast<int>(radius / 3.0f), 3, 12);
    const Polygon shape = Outline(rect, radius, segments);

    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (type == Type::Simple || fill >= 1.0f) {
        AddPiece(shape, pieces);
        return pieces;
    }
    if (fill <= 0.0f) return pieces;

    switch (fillMethod) {
        case FillMethod::Horizontal: {
            const bool fromRight = fillOrigin == OriginRight;
            // For x = -50, width 100 and fill 0.3, the left origin keeps what is left of -20 and
            // the right origin what is right of 20.
            const float edge = fromRight ? rect.x + rect.width * (1.0f - fill) : rect.x + rect.width * fill;
            AddPiece(ClipHalfPlane(shape, {edge, 0.0f}, {fromRight ? 1.0f : -1.0f, 0.0f}), pieces);
            break;
        }
        case FillMethod::Vertical: {
            const bool fromTop = fillOrigin == OriginTop;
            const float edge = fromTop ? rect.y + rect.height * (1.0f - fill) : rect.y + rect.height * fill;
            AddPiece(ClipHalfPlane(shape, {0.0f, edge}, {0.0f, fromTop ? 1.0f : -1.0f}), pieces);
            break;
        }
        case FillMethod::Radial360: {
            // Angles are measured in the rectangle normalised to a square around its centre, so a
            // quarter or a half fills that much of the rectangle whatever its aspect ratio.
            const glm::vec2 center = rect.center();
            const glm::vec2 half = rect.size() * 0.5f;
            Polygon unit;
            unit.reserve(shape.size());
            for (const glm::vec2& p : shape)
                unit.push_back((p - center) / half);
            static constexpr float kOrigins[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
            const float origin = kOrigins[std::clamp(fillOrigin, 0, 3)];
            const float span = fill * 360.0f;
            // Angles grow counter-clockwise, so a clockwise fill starts its range at the far end
            // and finishes at the origin: 0.6 from the top covers -126 to 90 degrees. The points
            // keep counter-clockwise order either way.
            const float from = fillClockwise ? origin - span : origin;
            // Convex pieces of at most 90 degrees each.
            const int count = std::max(1, static_cast<int>(std::ceil(span / 90.0f)));
            for (int i = 0; i < count; ++i) {
                const float a0 = from + span * static_cast<float>(i) / static_cast<float>(count);
                const float a1 = from + span * static_cast<float>(i + 1) / static_cast<float>(count);
                const glm::vec2 d0 = Direction(a0), d1 = Direction(a1);
                // Two half-planes through the centre cut out a wedge if it is narrower than 180
                // degrees, which is why the fill is split: 216 degrees become three pieces of 72.
                Polygon piece = ClipHalfPlane(unit, {0, 0}, {-d0.y, d0.x});  // left of the first ray
                piece = ClipHalfPlane(piece, {0, 0}, {d1.y, -d1.x});         // right of the second
                for (glm::vec2& p : piece)
                    p = center + p * half;
                AddPiece(piece, pieces);
            }
            break;
        }
    }
    return pieces;
}

void Image::Populate(UiDrawContext& context, const UiRect& rect) {
    const glm::vec4 c = DrawColor(context.alpha);
    if (c.w <= 0.0f) return;
    // A part of a texture comes from the atlas; one that tiles (uvs past its edges) needs its own.
    const float u0 = std::min(uvRect.x, uvRect.x + uvRect.z), u1 = std::max(uvRect.x, uvRect.x + uvRect.z);
    const float v0 = std::min(uvRect.y, uvRect.y + uvRect.w), v1 = std::max(uvRect.y, uvRect.y + uvRect.w);
    // A negative size in uvRect mirrors the image: {1, 0, -1, 1} runs from u = 1 to 0. The sorted
    // bounds above let that count as inside the texture.
    const bool withinTexture = u0 >= 0.0f && v0 >= 0.0f && u1 <= 1.0f && v1 <= 1.0f;
    std::optional<UiAtlasPlace> place;
    if (context.atlas && (!sprite || withinTexture)) place = context.atlas->Find(sprite);
    // Plain colour can come from the atlas too; White is the fallback when there is neither a
    // place nor a sprite.
    const DrawSource source = place || sprite ? DrawSource::Texture : DrawSource::White;
    const std::shared_ptr<Texture>& texture = place ? place->page : sprite;
    DrawList& list = context.list;
    for (const Polygon& poly : BuildPolygons(rect)) {
        // Indices count from the start of the shared list, so the base is taken before this
        // polygon's points go in.
        const uint32_t base = static_cast<uint32_t>(list.vertices.size());
        for (const glm::vec2& p : poly) {
            const glm::vec2 t = (p - rect.min()) / rect.size();
            const glm::vec2 uv = glm::vec2(uvRect.x, uvRect.y) + t * glm::vec2(uvRect.z, uvRect.w);
            list.vertices.push_back({context.ToScreen(p), place ? place->Map(uv) : uv, c});
        }
        // The fan around the first point is valid because the polygon is convex; four points give
        // 0-1-2 and 0-2-3.
        for (uint32_t i = 1; i + 1 < poly.size(); ++i)
            list.AddIndices({base, base + i, base + i + 1}, source, texture);
    }
}

}  // namespace platform
