/*
 * Lays text out once and keeps the glyphs and block size until an input changes. The getters are
 * const and call Refresh first, so the cached members are mutable. Refresh lays out in pixels,
 * scales back to local units and shifts the block to its alignment; bounds then builds on those
 * glyphs.
 */
#include "platform/render/text_mesh.h"

#include "platform/core/transform.h"

namespace platform {

namespace {
// Layout runs in pixels at this many per local unit, then scales back.
constexpr float kPixelsPerUnit = 64.0f;
}  // namespace

void TextMesh::Refresh() const {
    Font& font = Font::Default();
    // Every input that affects the layout must be compared here and stored below, or a change to
    // it would leave old glyphs in use. Colours and outline width are absent because they don't
    // move glyphs.
    if (laidText_ == text && laidSize_ == fontSize && laidMaxWidth_ == maxWidth &&
        laidSpacing_ == lineSpacing && laidAlign_ == alignment && laidVAlign_ == verticalAlignment &&
        laidAtlas_ == font.atlasVersion())
        return;
    TextLayoutOptions options;
    options.align = alignment;
    options.maxWidth = maxWidth * kPixelsPerUnit;
    options.lineSpacing = lineSpacing;
    const float px = fontSize * kPixelsPerUnit;
    std::vector<GlyphQuad> quads = font.Layout(text, px, options);
    const glm::vec2 measured = font.Measure(text, px, options) / kPixelsPerUnit;
    // Layout may bake glyphs: remember the atlas version after it.
    laidAtlas_ = font.atlasVersion();
    laidText_ = text;
    laidSize_ = fontSize;
    laidMaxWidth_ = maxWidth;
    laidSpacing_ = lineSpacing;
    laidAlign_ = alignment;
    laidVAlign_ = verticalAlignment;
    size_ = measured;

    // The block's top-left is at the layout origin; move it to sit about ours as aligned.
    const float width = maxWidth > 0.0f ? maxWidth : measured.x;
    // With no maxWidth, a centred, middle-aligned block measuring 3 by 1 shifts by (-1.5, 0.5),
    // which puts its middle on the origin.
    glm::vec2 shift(0.0f);
    if (alignment == TextAlign::Center) shift.x = -width * 0.5f;
    if (alignment == TextAlign::Right) shift.x = -width;
    if (verticalAlignment == TextVerticalAlign::Middle) shift.y = measured.y * 0.5f;
    if (verticalAlignment == TextVerticalAlign::Bottom) shift.y = measured.y;
    glyphs_.clear();
    glyphs_.reserve(quads.size());
    for (const GlyphQuad& q : quads)
        glyphs_.push_back({q.min / kPixelsPerUnit + shift, q.max / kPixelsPerUnit + shift, q.uvMin, q.uvMax});
}

const std::vector<TextMesh::Glyph>& TextMesh::glyphs() const {
    Refresh();
    return glyphs_;
}

glm::vec2 TextMesh::size() const {
    Refresh();
    return size_;
}

Bounds TextMesh::bounds() const {
    const auto& g = glyphs();
    // Without glyphs there is no g[0] to start from, so the box is a point at the object's
    // position.
    if (g.empty()) return {transform().position(), glm::vec3(0.0f)};
    glm::vec2 lo = g[0].min, hi = g[0].max;
    for (const Glyph& q : g) {
        lo = glm::min(lo, q.min);
        hi = glm::max(hi, q.max);
    }
    // The outline reaches past the glyph quads on every side, so the box grows by its width.
    lo -= glm::vec2(outlineWidth);
    hi += glm::vec2(outlineWidth);
    Bounds local{glm::vec3((lo + hi) * 0.5f, 0.0f), glm::vec3((hi - lo) * 0.5f, 0.0f)};
    return TransformBounds(local, transform().localToWorldMatrix());
}

}  // namespace platform
