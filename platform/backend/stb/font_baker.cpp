/*
 * Keeps one font in memory and answers size, coverage and kerning queries about it through
 * stb_truetype. The constructor parses the font once into Impl, and the const methods then read
 * that parsed state. None of them stores a size: each query derives its scale from the pixelHeight
 * it is given.
 */
#include "platform/backend/stb/font_baker.h"

#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform {

struct StbFontBaker::Impl {
    // stbtt_InitFont leaves info pointing into this buffer, so it must not be resized or replaced
    // while info is in use.
    std::vector<uint8_t> bytes;
    stbtt_fontinfo info{};
};

StbFontBaker::StbFontBaker(std::span<const uint8_t> ttf) : impl_(std::make_unique<Impl>()) {
    impl_->bytes.assign(ttf.begin(), ttf.end());
    // stb_truetype takes no buffer length, so the size test has to come first to keep the header
    // reads within the data.
    if (impl_->bytes.size() < 12 || stbtt_GetNumberOfFonts(impl_->bytes.data()) <= 0)
        throw std::runtime_error("font: the data is not a TrueType/OpenType font");
    const int offset = stbtt_GetFontOffsetForIndex(impl_->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl_->info, impl_->bytes.data(), offset))
        throw std::runtime_error("font: the font's tables could not be read");
}

StbFontBaker::~StbFontBaker() = default;

StbFontBaker::VerticalMetrics StbFontBaker::Metrics(float pixelHeight) const {
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &lineGap);
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
    // Ascent 800 and descent -200 at pixelHeight 20 give a scale of 20 / 1000 = 0.02, so 16 and
    // -4.
    return {ascent * scale, descent * scale, lineGap * scale};
}

bool StbFontBaker::HasGlyph(uint32_t codepoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) != 0;
}

StbFontBaker::GlyphBitmap StbFontBaker::Rasterize(uint32_t codepoint, float pixelHeight) const {
    GlyphBitmap out;
    // A codepoint the font lacks gives index 0, so its missing-glyph shape is drawn instead of an
    // error; HasGlyph tells the two apart.
    const int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint));
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &lsb);
    out.advance = advance * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    out.width = x1 - x0;
    out.height = y1 - y0;
    out.offsetX = x0;
    out.offsetY = y0;
    // A space has an empty box: it returns no coverage, but the advance set above still moves the
    // pen.
    if (out.width <= 0 || out.height <= 0) {
        out.width = out.height = 0;
        return out;
    }
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    stbtt_MakeGlyphBitmap(&impl_->info, out.coverage.data(), out.width, out.height, out.width, scale, scale,
                          glyph);
    return out;
}

float StbFontBaker::Kerning(uint32_t left, uint32_t right, float pixelHeight) const {
    const float scale = stbtt_ScaleForPixelHeight(&impl_->info, pixelHeight);
    return stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right)) *
           scale;
}

}  // namespace platform
