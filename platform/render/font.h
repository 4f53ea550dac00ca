#pragma once
// A font and its glyph atlas (CPU side), and text layout in pixels.
//
// Glyphs are rasterised once at a large size (bakePixelSize, 72 px by default) as plain coverage,
// so big bold numbers stay sharp and smaller text is a linear-filtered shrink of the same atlas.
// The renderer uploads atlasPixels() as a one-channel texture (row 0 of the buffer is row 0 of the
// texture, i.e. v = 0) and samples it as alpha; it re-uploads when atlasVersion() changes, which
// happens when a character outside the pre-baked set (Latin-1 plus a few symbols) is first laid out.
//
// Outlines are not in the atlas: the UI draws outlined text as the glyphs offset in eight
// directions in the outline colour, under the glyphs in the text colour.
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class StbFontBaker;

enum class TextAlign : uint8_t { Left, Center, Right };

// One glyph placed by Layout: its quad in pixels (y up) and the atlas uv at each of its corners.
struct GlyphQuad {
    glm::vec2 min{0, 0};    // bottom-left corner, pixels
    glm::vec2 max{0, 0};    // top-right corner, pixels
    glm::vec2 uvMin{0, 0};  // uv at `min` (the glyph's bottom-left)
    glm::vec2 uvMax{0, 0};  // uv at `max` (the glyph's top-right)
    uint32_t codepoint = 0;
    int line = 0;  // 0-based line index
};

struct TextLayoutOptions {
    TextAlign align = TextAlign::Left;
    // Lines wider than this break at spaces (or inside a word that alone is too wide); 0: only at
    // '\n'. When positive it is also the width the lines are aligned in.
    float maxWidth = 0.0f;
    // Multiplies the font's line height.
    float lineSpacing = 1.0f;
};

class Font {
  public:
    // DejaVu Sans Bold, embedded in the binary.
    static Font& Default();

    // `ttf` is the font file's bytes (copied). Fails loudly (throws std::runtime_error) when the
    // bytes are not a font.
    explicit Font(std::span<const uint8_t> ttf, float bakePixelSize = 72.0f);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // --- atlas ---
    const std::vector<uint8_t>& atlasPixels() const { return atlas_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    uint32_t atlasVersion() const { return atlasVersion_; }
    float bakePixelSize() const { return bakePixelSize_; }

    // --- metrics at a pixel size (the size is the em height: ascent minus descent) ---
    float Ascent(float pixelSize) const;   // above the baseline, positive
    float Descent(float pixelSize) const;  // below the baseline, negative
    float LineHeight(float pixelSize) const;
    float Advance(uint32_t codepoint, float pixelSize);
    bool HasGlyph(uint32_t codepoint) const;

    // Lays out UTF-8 text. The block's top-left corner is the origin: x grows right, lines go down
    // (y negative), the first line's top (ascent) at y = 0. With Left the lines start at x = 0;
    // Center/Right align each line inside the width (maxWidth when set, else the widest line).
    // Characters the font lacks show as '?'. Spaces and line breaks produce no quads.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float pixelSize,
                                  const TextLayoutOptions& options = {});
    // Width (the widest line) and height (lines × line height) of the laid-out block.
    glm::vec2 Measure(std::string_view utf8, float pixelSize, const TextLayoutOptions& options = {});

    // Decodes UTF-8; malformed bytes become U+FFFD.
    static std::vector<uint32_t> DecodeUtf8(std::string_view utf8);

  private:
    struct Glyph {
        glm::vec2 offset{0, 0};  // from the pen position to the bitmap's top-left, bake pixels, y down
        glm::ivec2 size{0, 0};   // bitmap size in bake pixels
        glm::ivec2 atlas{0, 0};  // the bitmap's top-left texel (uvs follow the atlas as it grows)
        float advance = 0.0f;    // bake pixels
    };
    struct Line {
        size_t begin, end;  // into the codepoint array, end exclusive, without the break
        float width;
    };

    const Glyph& GetGlyph(uint32_t codepoint);
    void BakeGlyph(uint32_t codepoint);
    float Kerning(uint32_t left, uint32_t right);
    std::vector<Line> BreakLines(const std::vector<uint32_t>& text, float scale, float maxWidth);
    uint32_t Resolve(uint32_t codepoint) const;

    std::unique_ptr<StbFontBaker> baker_;
    float bakePixelSize_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;  // bake pixels
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, float> kerning_;  // bake pixels, by pair
    std::vector<uint8_t> atlas_;
    int atlasWidth_ = 1024;
    int atlasHeight_ = 512;
    uint32_t atlasVersion_ = 0;
    // Shelf packer state.
    int penX_ = 0, penY_ = 0, shelfHeight_ = 0;
};

}  // namespace platform
