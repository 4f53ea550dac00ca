/*
 * Turns a string into glyph quads placed in a rectangle and emits them to the draw list. LayoutIn
 * does the work and caches both the quads and the chosen size, so ResolvedFontSize and Populate
 * get the same answer from one layout. PreferredSize measures again, but at the size that layout
 * chose. Populate asks the atlas for the font's place only after the layout, since baking new
 * glyphs can change what the atlas must hold.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/ui_atlas.h"

namespace platform {
namespace {

TextAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return TextAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return TextAlign::Right;
        default:
            return TextAlign::Center;
    }
}
// 0 top, 1 middle, 2 bottom.
int VerticalOf(TextAnchor a) {
    // Relies on TextAnchor being declared in rows of three, top row first: LowerLeft is 6, and 6 /
    // 3 = 2. Reordering the enum breaks this.
    return static_cast<int>(a) / 3;
}

}  // namespace

float Text::ResolvedFontSize(const UiRect& rect) {
    // Called for its side effect: it leaves cachedSize_ valid for this rectangle.
    LayoutIn(rect);
    return cachedSize_;
}

glm::vec2 Text::PreferredSize(const UiRect& rect) {
    const float size = ResolvedFontSize(rect);
    TextLayoutOptions o;
    o.align = HorizontalOf(alignment);
    o.maxWidth = wrap ? rect.width : 0.0f;
    o.lineSpacing = lineSpacing;
    return UsedFont().Measure(text_, size, o);
}

const std::vector<GlyphQuad>& Text::LayoutIn(const UiRect& rect) {
    Font& f = UsedFont();
    CacheKey key{text_, fontSize, lineSpacing, minSize, maxSize, wrap, bestFit, alignment, rect, &f, 0};
    // The atlas version is read after a layout (which may bake glyphs), so compare without it first.
    key.atlasVersion = cacheKey_.atlasVersion;
    // The key has just been given the cached atlas version, so the comparison covers the other
    // fields and the last test alone detects an atlas that changed since.
    if (cacheValid_ && key == cacheKey_ && f.atlasVersion() == cacheKey_.atlasVersion) return cache_;

    TextLayoutOptions o;
    o.align = HorizontalOf(alignment);
    o.maxWidth = wrap ? std::max(rect.width, 0.0f) : 0.0f;
    o.lineSpacing = lineSpacing;

    float size = fontSize;
    if (bestFit && !text_.empty()) {
        // Largest whole size that fits the rectangle, searched by halving.
        auto fits = [&](float s) {
            const glm::vec2 m = f.Measure(text_, s, o);
            return m.x <= rect.width + 0.01f && m.y <= rect.height + 0.01f;
        };
        // lo is at least 1 and hi at least lo, so a maxSize below minSize collapses to minSize.
        // The loop keeps hi as a size that does not fit. From 10 and 14, if 12 fits and 13 does
        // not, it tries 12, then 13, and ends at 12. The lower limit itself is not tested, so text
        // too big even for it overflows.
        int lo = static_cast<int>(std::floor(std::max(minSize, 1.0f)));
        int hi = static_cast<int>(std::floor(std::max(maxSize, static_cast<float>(lo))));
        if (fits(static_cast<float>(hi))) {
            lo = hi;
        } else {
            while (hi - lo > 1) {
                const int mid = (lo + hi) / 2;
                (fits(static_cast<float>(mid)) ? lo : hi) = mid;
            }
        }
        size = static_cast<float>(lo);
    }

    std::vector<GlyphQuad> quads = f.Layout(text_, size, o);
    const glm::vec2 block = f.Measure(text_, size, o);
    const float blockWidth = o.maxWidth > 0.0f ? o.maxWidth : block.x;
    // Place the block (origin at its top-left) in the rectangle.
    float left = rect.x;
    // With a wrap width the block is as wide as the rectangle and starts at its left edge; only
    // unwrapped text is shifted here.
    if (o.maxWidth <= 0.0f) {
        if (o.align == TextAlign::Center)
            left = rect.x + (rect.width - blockWidth) * 0.5f;
        else if (o.align == TextAlign::Right)
            left = rect.x + rect.width - blockWidth;
    }
    float top = rect.y + rect.height;
    // The y axis points up. In a rectangle from 0 to 100, a block 40 high gets its top at 100, 70
    // or 40 for upper, middle and lower.
    const int v = VerticalOf(alignment);
    if (v == 1)
        top = rect.y + (rect.height + block.y) * 0.5f;
    else if (v == 2)
        top = rect.y + block.y;
    // Whole canvas units keep glyph edges steady when a number changes.
    left = std::round(left);
    top = std::round(top);
    for (GlyphQuad& q : quads) {
        q.min += glm::vec2(left, top);
        q.max += glm::vec2(left, top);
    }
    cache_ = std::move(quads);
    cachedSize_ = size;
    // Stored after the layout and the measuring, which may bake glyphs; an earlier value would
    // make the next call miss the cache.
    key.atlasVersion = f.atlasVersion();
    cacheKey_ = std::move(key);
    cacheValid_ = true;
    return cache_;
}

void Text::Populate(UiDrawContext& context, const UiRect& rect) {
    if (text_.empty()) return;
    const glm::vec4 c = DrawColor(context.alpha);
    if (c.w <= 0.0f) return;
    const std::vector<GlyphQuad>& quads = LayoutIn(rect);
    DrawList& list = context.list;
    // Read after the layout, which may have baked glyphs into the font's atlas.
    const std::optional<UiAtlasPlace> place =
        context.atlas ? context.atlas->FindFont(UsedFont()) : std::optional<UiAtlasPlace>();
    const DrawSource source = place ? DrawSource::Texture : DrawSource::FontAtlas;
    const std::shared_ptr<Texture> texture = place ? place->page : nullptr;
    const auto map = [&](glm::vec2 uv) { return place ? place->Map(uv) : uv; };

    auto emit = [&](glm::vec2 offset, const glm::vec4& colour) {
        for (const GlyphQuad& q : quads) {
            const glm::vec2 corners[4] = {context.ToScreen(glm::vec2(q.min.x, q.min.y) + offset),
                                          context.ToScreen(glm::vec2(q.max.x, q.min.y) + offset),
                                          context.ToScreen(glm::vec2(q.max.x, q.max.y) + offset),
                                          context.ToScreen(glm::vec2(q.min.x, q.max.y) + offset)};
            const glm::vec2 uvs[4] = {map({q.uvMin.x, q.uvMin.y}), map({q.uvMax.x, q.uvMin.y}),
                                      map({q.uvMax.x, q.uvMax.y}), map({q.uvMin.x, q.uvMax.y})};
            list.AddQuad(corners, uvs, colour, source, texture);
        }
    };

    if (outline && outlineWidth > 0.0f) {
        glm::vec4 oc = outlineColor;
        // Scaled by the text's alpha so that the rim fades together with the letters.
        oc.w *= c.w;
        const float w = outlineWidth;
        // About 1/√2, so the diagonal copies lie as far out as the straight ones: a width of 4
        // gives 2.83 on each axis.
        const float d = w * 0.7071f;
        const glm::vec2 offsets[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
        for (const glm::vec2& o : offsets)
            emit(o, oc);
    }
    emit({0, 0}, c);
}

}  // namespace platform
