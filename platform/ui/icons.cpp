/*
 * Turns shapes described as signed distances into RGBA icon textures. Make and Draw return a
 * deferred texture holding a callback; when it runs, PaintIcon or PaintShape walks the pixels,
 * maps each centre into the -1..1 square, evaluates the distance there and lets Coverage turn it
 * into a soft edge. Shape builds the icons from small primitives joined by Union and Subtract,
 * negative meaning inside. Get keeps finished textures in a static cache, while IconShape exposes
 * the same primitives for shapes passed to Draw.
 */
#include "platform/ui/icons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <utility>

#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

using glm::vec2;

// Signed distances in icon units: the icon spans -1..1 on both axes, y up.
float Circle(vec2 p, float r) {
    return glm::length(p) - r;
}
// The half size includes the rounding: the box is shrunk by radius and the distance then reduced
// by it, so a half width of 0.16 with radius 0.04 still ends at 0.16. The first term measures
// outside the box, the second inside.
float Box(vec2 p, vec2 half, float radius = 0.0f) {
    const vec2 q = glm::abs(p) - half + radius;
    return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A capsule: h is the nearest point's place along a-b, clamped so that the ends become round caps.
// a and b must differ, as their squared distance is the divisor.
float Segment(vec2 p, vec2 a, vec2 b, float thickness) {
    const vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - thickness * 0.5f;
}
// Any simple polygon (after the well-known winding-number formulation).
float Polygon(vec2 p, std::initializer_list<vec2> points) {
    // Needs at least one point for v[0], and neighbouring points must differ because each edge's
    // squared length is a divisor. Either winding order works.
    const std::vector<vec2> v(points);
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        // d stays squared through the loop, so one square root at the end is enough.
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge that crosses the point's height on one side of it flips the sign; an odd
        // number of flips leaves s at -1, meaning inside.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// A ring of radius r and thickness t, kept where |angle from +x| <= halfAngle (radians).
float Arc(vec2 p, vec2 center, float r, float t, float halfAngle) {
    // The angle is taken around center, so the arc opens symmetrically about +x; 0.85 radians
    // keeps roughly 49 degrees above and below.
    const vec2 q = p - center;
    const float a = std::atan2(q.y, q.x);
    if (std::abs(a) <= halfAngle) return std::abs(glm::length(q) - r) - t * 0.5f;
    // Round caps at the ends.
    const vec2 end1 = center + r * vec2(std::cos(halfAngle), std::sin(halfAngle));
    const vec2 end2 = center + r * vec2(std::cos(halfAngle), -std::sin(halfAngle));
    return std::min(glm::length(p - end1), glm::length(p - end2)) - t * 0.5f;
}
float Union(float a, float b) {
    return std::min(a, b);
}
// Negating b swaps its inside and outside, so max keeps what is in a but not in b. The order of
// the arguments matters, unlike in Union.
float Subtract(float a, float b) {
    return std::max(a, -b);
}

float Speaker(vec2 p) {
    const float body = Box(p - vec2(-0.5f, 0.0f), {0.16f, 0.22f}, 0.04f);
    // Taking 0.02 off the distance grows the polygon by that much and rounds its corners. Its left
    // edge then lies at -0.40, overlapping the body, which ends at -0.34.
    const float cone =
        Polygon(p, {{-0.38f, 0.22f}, {0.02f, 0.56f}, {0.02f, -0.56f}, {-0.38f, -0.22f}}) - 0.02f;
    return Union(body, cone);
}
float Phone(vec2 p) {
    const float outer = Box(p, {0.3f, 0.56f}, 0.1f);
    // The screen sits 0.03 above centre, leaving a chin: 0.19 below it against 0.13 above.
    const float screen = Box(p - vec2(0.0f, 0.03f), {0.19f, 0.4f}, 0.03f);
    return Subtract(outer, screen);
}
float Buzz(vec2 p) {
    // Starts far outside, so the first segment replaces it in the min.
    float d = 1e9f;
    for (float side : {-1.0f, 1.0f}) {
        // Mirroring x lets one list of points, written for the right side, draw the zigzag on both
        // sides.
        const vec2 q(p.x * side, p.y);
        const vec2 pts[5] = {{0.52f, -0.36f}, {0.68f, -0.18f}, {0.52f, 0.0f}, {0.68f, 0.18f}, {0.52f, 0.36f}};
        for (int i = 0; i < 4; ++i)
            d = std::min(d, Segment(q, pts[i], pts[i + 1], 0.08f));
    }
    return d;
}
float Cross(vec2 p, vec2 center, float half, float thickness) {
    return Union(Segment(p, center + vec2(-half, -half), center + vec2(half, half), thickness),
                 Segment(p, center + vec2(-half, half), center + vec2(half, -half), thickness));
}

float Shape(UiIcon icon, vec2 p) {
    switch (icon) {
        case UiIcon::Gear: {
            constexpr int kTeeth = 8;
            constexpr float kStep = 2.0f * std::numbers::pi_v<float> / kTeeth;
            const float a = std::atan2(p.y, p.x);
            // Folds the angle onto the nearest tooth, so one box on the +x axis serves for all of
            // them. With 45-degree steps, 100 degrees rounds to step 2 and leaves 10.
            const float local = a - std::round(a / kStep) * kStep;
            const vec2 q = glm::length(p) * vec2(std::cos(local), std::sin(local));
            // The tooth runs from 0.56 to 0.92 along the radius, so its root is buried in the 0.66
            // disc and no seam shows.
            const float tooth = Box(q - vec2(0.74f, 0.0f), {0.18f, 0.14f}, 0.04f);
            return Subtract(Union(Circle(p, 0.66f), tooth), Circle(p, 0.27f));
        }
        case UiIcon::SoundOn:
            return Union(Speaker(p), Union(Arc(p, {0.02f, 0.0f}, 0.36f, 0.11f, 0.85f),
                                           Arc(p, {0.02f, 0.0f}, 0.64f, 0.11f, 0.85f)));
        case UiIcon::SoundOff:
            // The speaker moves left by 0.08 to make room for the cross.
            return Union(Speaker(p - vec2(-0.08f, 0.0f)), Cross(p, {0.55f, 0.0f}, 0.2f, 0.12f));
        case UiIcon::Vibration:
            return Union(Phone(p), Buzz(p));
        case UiIcon::VibrationOff: {
            const float slash = Segment(p, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.12f);
            // A gap around the slash keeps it readable over the phone.
            const float gap = Segment(p, {-0.75f, -0.75f}, {0.75f, 0.75f}, 0.3f);
            // The gap is cut before the slash is added; the other way round it would erase the
            // slash too. Widths of 0.3 and 0.12 leave 0.09 clear on each side.
            return Union(Subtract(Union(Phone(p), Buzz(p)), gap), slash);
        }
        case UiIcon::Lock: {
            // Shackle: the upper half of a ring, continued by two legs into the body.
            const vec2 c(0.0f, 0.15f);
            // Below c.y the ring is given a huge distance so that it drops out of the union. Its
            // width, 0.07 either way, matches the 0.14 legs that take over at the same height.
            const float top = p.y >= c.y ? std::abs(Circle(p - c, 0.34f)) - 0.07f : 1e9f;
            const float legs = Union(Segment(p, {-0.34f, 0.15f}, {-0.34f, -0.2f}, 0.14f),
                                     Segment(p, {0.34f, 0.15f}, {0.34f, -0.2f}, 0.14f));
            // The body's top is at 0.04 and the legs reach down to -0.2, so they join inside it.
            const float body = Box(p - vec2(0.0f, -0.38f), {0.56f, 0.42f}, 0.12f);
            const float keyhole =
                Union(Circle(p - vec2(0.0f, -0.3f), 0.1f), Box(p - vec2(0.0f, -0.48f), {0.04f, 0.14f}));
            // The keyhole is subtracted last so that it cuts through the finished union.
            return Subtract(Union(Union(top, legs), body), keyhole);
        }
        case UiIcon::Play:
            return Polygon(p, {{-0.42f, -0.62f}, {0.68f, 0.0f}, {-0.42f, 0.62f}}) - 0.08f;
        case UiIcon::Check:
            // The strokes share the point (-0.18, -0.44), where their round caps make a smooth
            // joint.
            return Union(Segment(p, {-0.62f, 0.02f}, {-0.18f, -0.44f}, 0.2f),
                         Segment(p, {-0.18f, -0.44f}, {0.66f, 0.5f}, 0.2f));
        case UiIcon::Close:
            return Cross(p, {0.0f, 0.0f}, 0.52f, 0.2f);
        case UiIcon::Coin:
            // Gives the outline alone; PaintIcon colours the rim and the sign inside it.
            return Circle(p, 0.94f);
        case UiIcon::Flag: {
            // A pole and a pennant waving to the right.
            const float pole = Box(p - vec2(-0.5f, -0.05f), {0.07f, 0.85f}, 0.04f);
            // The cloth starts at -0.44, just inside the pole's right edge at -0.43, so the two
            // touch without a gap.
            const float cloth = Polygon(p, {{-0.44f, 0.78f},
                                            {0.1f, 0.66f},
                                            {0.7f, 0.74f},
                                            {0.62f, 0.1f},
                                            {0.08f, 0.04f},
                                            {-0.44f, 0.14f}});
            return Union(pole, cloth);
        }
    }
    // A value outside the enum is far outside at each point, which paints a fully clear icon.
    return 1e9f;
}

// Turns a distance into opacity over a ramp one pixel wide, centred on the edge. At 64 pixels per
// unit, distance 0 gives 0.5, and half a pixel inside (-1/128) gives 1.
float Coverage(float distance, float pixelsPerUnit) {
    return std::clamp(0.5f - distance * pixelsPerUnit, 0.0f, 1.0f);
}

// Coverage of a glyph from the font atlas, centred in the icon and `height` units tall.
std::function<float(vec2)> GlyphMask(const char* utf8, float height) {
    Font& font = Font::Default();
    const float pixelSize = font.bakePixelSize();
    const auto quads = font.Layout(utf8, pixelSize);
    // With nothing laid out the mask is zero everywhere, so the coin is painted without its sign.
    if (quads.empty()) return [](vec2) { return 0.0f; };
    const GlyphQuad q = quads.front();
    const vec2 size = q.max - q.min;
    // One scale serves both axes, so the glyph keeps its proportions and its width follows from
    // height.
    const float unitsPerPixel = height / size.y;
    const vec2 halfUnits = size * unitsPerPixel * 0.5f;
    const std::vector<uint8_t>* atlas = &font.atlasPixels();
    const int w = font.atlasWidth(), h = font.atlasHeight();
    // The mask copies the quad and sizes but holds only a pointer to the atlas pixels, so the
    // atlas must stay alive and keep its dimensions while the mask is in use.
    return [=](vec2 p) {
        const vec2 t = (p + halfUnits) / (halfUnits * 2.0f);  // 0..1 over the glyph, y up
        if (t.x < 0 || t.y < 0 || t.x > 1 || t.y > 1) return 0.0f;
        const vec2 uv = glm::mix(q.uvMin, q.uvMax, t);
        // Texel centres lie at half positions; subtracting 0.5 makes whole numbers fall on
        // centres, as the blend below expects.
        const float fx = uv.x * static_cast<float>(w) - 0.5f, fy = uv.y * static_cast<float>(h) - 0.5f;
        // Stopping at w - 2 keeps the neighbour x0 + 1 inside the atlas, which must be at least
        // two texels wide and high.
        const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, w - 2);
        const int y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, h - 2);
        // Where x0 was clamped, the fraction is held to 0..1 so that the edge texel is repeated
        // rather than extrapolated.
        const float ax = std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f);
        const float ay = std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f);
        auto at = [&](int x, int y) {
            return static_cast<float>(
                       (*atlas)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]) /
                   255.0f;
        };
        const float top = at(x0, y0) * (1 - ax) + at(x0 + 1, y0) * ax;
        const float bottom = at(x0, y0 + 1) * (1 - ax) + at(x0 + 1, y0 + 1) * ax;
        return top * (1 - ay) + bottom * ay;
    };
}

uint8_t ToByte(float v) {
    return ColorByte(v);
}

void PaintIcon(Texture& texture, UiIcon icon) {
    // The width serves for both axes, so the texture must be square, as Make creates it.
    const int size = texture.width();
    std::vector<uint8_t>& px = texture.mutablePixels();
    // The icon is two units across, so a unit is half the texture: 64 pixels at size 128.
    const float pixelsPerUnit = static_cast<float>(size) * 0.5f;

    // The coin: a gold disc with a darker rim and a brown dollar sign.
    const glm::vec4 gold(1.0f, 0.788f, 0.235f, 1.0f);   // #FFC93C
    const glm::vec4 rim(0.878f, 0.627f, 0.0f, 1.0f);    // a deeper gold
    const glm::vec4 brown(0.541f, 0.353f, 0.0f, 1.0f);  // #8A5A00
    std::function<float(vec2)> dollar;
    // The mask stays empty for other icons, and calling an empty std::function throws, so its use
    // below repeats this test.
    if (icon == UiIcon::Coin) dollar = GlyphMask("$", 1.05f);

    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Pixel centres; row 0 is the bottom row.
            const vec2 p((static_cast<float>(x) + 0.5f) / pixelsPerUnit - 1.0f,
                         (static_cast<float>(y) + 0.5f) / pixelsPerUnit - 1.0f);
            // Colour stays white even where alpha is 0, so filtering across the edge blends in no
            // other colour.
            glm::vec4 c(1.0f, 1.0f, 1.0f, Coverage(Shape(icon, p), pixelsPerUnit));
            if (icon == UiIcon::Coin) {
                // The rim is a band from 0.75 to 0.85, inside the disc's 0.94 edge, so gold shows
                // on both sides of it.
                const float ring = Coverage(std::abs(Circle(p, 0.8f)) - 0.05f, pixelsPerUnit);
                glm::vec3 rgb = glm::mix(glm::vec3(gold), glm::vec3(rim), ring);
                rgb = glm::mix(rgb, glm::vec3(brown), dollar(p));
                // Alpha still comes from the disc; the rim and sign change colour only.
                c = glm::vec4(rgb, c.w);
            }
            uint8_t* o =
                px.data() + (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            o[0] = ToByte(c.x);
            o[1] = ToByte(c.y);
            o[2] = ToByte(c.z);
            o[3] = ToByte(c.w);
        }
    }
}

void PaintShape(Texture& texture, const std::function<float(vec2)>& shape, const glm::vec4& fill,
                const glm::vec4& outline, float outlineWidth) {
    const int size = texture.width();
    std::vector<uint8_t>& px = texture.mutablePixels();
    const float pixelsPerUnit = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const vec2 p((static_cast<float>(x) + 0.5f) / pixelsPerUnit - 1.0f,
                         (static_cast<float>(y) + 0.5f) / pixelsPerUnit - 1.0f);
            const float d = shape(p);
            const float inner = Coverage(d, pixelsPerUnit);
            // Moving the edge out by outlineWidth covers shape and ring together, so the ring lies
            // wholly outside the shape.
            const float outer = Coverage(d - outlineWidth, pixelsPerUnit);
            // The fill over its ring: the ring shows only where the fill fades out.
            const glm::vec3 rgb = glm::mix(glm::vec3(outline), glm::vec3(fill), inner);
            // Well inside, inner is 1 and alpha is fill.w; in the ring, inner is 0 and outer is 1,
            // giving outline.w; beyond it both are 0. A translucent fill therefore doesn't show
            // the outline beneath it.
            const float alpha = glm::mix(outer * outline.w, fill.w, inner);
            uint8_t* o =
                px.data() + (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
            o[0] = ToByte(rgb.x);
            o[1] = ToByte(rgb.y);
            o[2] = ToByte(rgb.z);
            o[3] = ToByte(alpha);
        }
    }
}

}  // namespace

// Both paint on first use of their pixels: a headless run draws no icon it never shows.
std::shared_ptr<Texture> UiIcons::Make(UiIcon icon, int size) {
    // Zero, negative and tiny sizes become 8 before the texture is created.
    size = std::max(size, 8);
    auto texture = Texture::Deferred(size, size, glm::vec4(1.0f, 1.0f, 1.0f, 0.0f),
                                     [icon](Texture& t) { PaintIcon(t, icon); });
    texture->wrap = TextureWrap::Clamp;
    texture->name = "icon";
    return texture;
}

std::shared_ptr<Texture> UiIcons::Draw(const std::function<float(vec2)>& shape, int size,
                                       const glm::vec4& fill, const glm::vec4& outline, float outlineWidth) {
    size = std::max(size, 8);
    auto texture = Texture::Deferred(size, size, glm::vec4(fill.x, fill.y, fill.z, 0.0f),
                                     [shape, fill, outline, outlineWidth](Texture& t) {
                                         PaintShape(t, shape, fill, outline, outlineWidth);
                                     });
    texture->wrap = TextureWrap::Clamp;
    texture->name = "icon";
    return texture;
}

std::shared_ptr<Texture> UiIcons::Get(UiIcon icon, int size) {
    // Entries are never dropped, and callers asking for the same key share one Texture, so a
    // change to it shows wherever it is used. The map has no lock; call from one thread at a time.
    static std::map<std::pair<UiIcon, int>, std::shared_ptr<Texture>> cache;
    // The key is the requested size, before Make's minimum: 4 and 8 get separate entries though
    // both textures are 8 pixels wide.
    auto& slot = cache[{icon, size}];
    if (!slot) slot = Make(icon, size);
    return slot;
}

namespace IconShape {
float Circle(vec2 p, float r) {
    // The platform:: qualifier matters in these forwarders: unqualified, the name would find this
    // function and recurse.
    return platform::Circle(p, r);
}
float Box(vec2 p, vec2 half, float radius) {
    return platform::Box(p, half, radius);
}
float Segment(vec2 p, vec2 a, vec2 b, float thickness) {
    return platform::Segment(p, a, b, thickness);
}
float Polygon(vec2 p, std::initializer_list<vec2> points) {
    return platform::Polygon(p, points);
}
float Union(float a, float b) {
    return platform::Union(a, b);
}
float Subtract(float a, float b) {
    return platform::Subtract(a, b);
}
}  // namespace IconShape

}  // namespace platform
