#pragma once
// Screen text from the font atlas: a string placed in the element's rectangle by an alignment,
// optionally wrapped, shrunk to fit, and outlined (big bold numbers with a dark rim).
//
// The outline is the text drawn eight times in the outline colour, offset by outlineWidth in the
// eight compass directions, under the text itself.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/render/font.h"
#include "platform/ui/graphic.h"

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    // Labels let the pointer through by default (a score over the track must not block steering);
    // set raycastTarget for text that should catch taps.
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    // Em height in canvas units.
    float fontSize = 48.0f;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    // Break lines at the rectangle's width; off: lines run past it.
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Shrink (or grow) the size to the largest in minSize..maxSize at which the text fits.
    bool bestFit = false;
    float minSize = 10.0f;
    float maxSize = 200.0f;

    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Canvas units.
    float outlineWidth = 4.0f;

    // Null: Font::Default().
    Font* font = nullptr;

    // The size the text is drawn at in this rectangle (fontSize, or the best fit).
    float ResolvedFontSize(const UiRect& rect);
    // Width and height of the laid-out text in canvas units.
    glm::vec2 PreferredSize(const UiRect& rect);
    // Glyph quads in the element's local space (relative to its pivot), as drawn.
    const std::vector<GlyphQuad>& LayoutIn(const UiRect& rect);

    void Populate(UiDrawContext& context, const UiRect& rect) override;

  private:
    Font& UsedFont() { return font ? *font : Font::Default(); }

    std::string text_;
    // Layout cache, rebuilt when anything it depends on changes.
    struct CacheKey {
        std::string text;
        float fontSize, lineSpacing, minSize, maxSize;
        bool wrap, bestFit;
        TextAnchor alignment;
        UiRect rect;
        const Font* font;
        uint32_t atlasVersion;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey cacheKey_{};
    bool cacheValid_ = false;
    std::vector<GlyphQuad> cache_;
    float cachedSize_ = 0.0f;
};

}  // namespace platform
