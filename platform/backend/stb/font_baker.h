#pragma once
// Glyph rasterising for Font, over stb_truetype (kept out of the engine's headers).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform {

class StbFontBaker {
  public:
    struct GlyphBitmap {
        int width = 0, height = 0;
        int offsetX = 0, offsetY = 0;   // pen position to the bitmap's top-left, pixels, y down
        float advance = 0.0f;           // pixels
        std::vector<uint8_t> coverage;  // width × height, row 0 at the top
    };
    struct VerticalMetrics {
        float ascent, descent, lineGap;  // pixels; descent negative
    };

    // Copies the bytes; throws std::runtime_error when they are not a TrueType font.
    explicit StbFontBaker(std::span<const uint8_t> ttf);
    ~StbFontBaker();
    StbFontBaker(const StbFontBaker&) = delete;
    StbFontBaker& operator=(const StbFontBaker&) = delete;

    // At `pixelHeight` = ascent − descent.
    VerticalMetrics Metrics(float pixelHeight) const;
    bool HasGlyph(uint32_t codepoint) const;
    GlyphBitmap Rasterize(uint32_t codepoint, float pixelHeight) const;
    float Kerning(uint32_t left, uint32_t right, float pixelHeight) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
