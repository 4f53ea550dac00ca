/*
 * Bakes glyphs into a growing one-channel atlas and lays out UTF-8 text against it. Text is
 * decoded to codepoints, split into lines by BreakLines, then turned into quads by Layout or a
 * size by Measure. Glyph metrics and kerning are kept in pixels of the single bake size and scaled
 * on the way out, so one cached glyph serves every text size. Looking up a character that is not
 * yet baked goes through GetGlyph, which may enlarge the atlas and raises its version, so methods
 * that only seem to measure can still change the atlas.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/backend/stb/font_baker.h"

namespace platform {

// Generated at build time from the font file (see platform/CMakeLists.txt).
extern const unsigned char kEmbeddedFontDejaVuSansBold[];
extern const size_t kEmbeddedFontDejaVuSansBoldSize;

namespace {

constexpr int kPadding = 2;  // empty texels around each glyph so filtering never bleeds
// Resolve substitutes this for characters the font lacks. The constructor bakes it with the ASCII
// range, so the substitute is already in glyphs_ before any text is laid out.
constexpr uint32_t kReplacement = '?';

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t' || c == 0xA0;
}
bool IsBreak(uint32_t c) {
    return c == '\n';
}
// Characters that take part in layout but draw nothing and have no advance.
bool IsIgnored(uint32_t c) {
    // Carriage return falls in the first range, so "\r\n" ends a line exactly as "\n" does. U+0000
    // falls there too, which lets the layout code use 0 for "no previous character".
    return (c < 0x20 && c != '\t' && c != '\n') || c == 0x200B || c == 0xFEFF;
}

}  // namespace

Font& Font::Default() {
    // Built on the first call and kept until the program exits; callers share its atlas, so a
    // glyph baked for one is there for the others.
    static Font font(std::span<const uint8_t>(kEmbeddedFontDejaVuSansBold, kEmbeddedFontDejaVuSansBoldSize));
    return font;
}

// The size is raised to at least 4, which also keeps every later division by bakePixelSize_ away
// from zero.
Font::Font(std::span<const uint8_t> ttf, float bakePixelSize)
    : baker_(std::make_unique<StbFontBaker>(ttf)), bakePixelSize_(std::max(bakePixelSize, 4.0f)) {
    const auto m = baker_->Metrics(bakePixelSize_);
    ascent_ = m.ascent;
    descent_ = m.descent;
    lineGap_ = m.lineGap;
    atlas_.assign(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
    // Pre-bake what the game writes, so the atlas is complete before the first upload.
    for (uint32_t c = 0x21; c < 0x7F; ++c)
        BakeGlyph(c);
    // Resolve treats anything in glyphs_ as present, so baking a character the font lacks would
    // stop it from falling back to '?'. Hence the HasGlyph test here and below.
    for (uint32_t c = 0xA1; c <= 0xFF; ++c)
        if (baker_->HasGlyph(c)) BakeGlyph(c);
    for (uint32_t c : {0x2026u, 0x20ACu, 0x2022u, 0x2013u, 0x2014u, 0x2713u, 0x2190u, 0x2192u})
        if (baker_->HasGlyph(c)) BakeGlyph(c);
    BakeGlyph(' ');
    // BakeGlyph does not touch the version, so the whole pre-baked set counts as one version.
    atlasVersion_ = 1;
}

// Defined here because the header only forward-declares StbFontBaker, and unique_ptr needs the
// complete type to delete it.
Font::~Font() = default;

float Font::Ascent(float pixelSize) const {
    return ascent_ * pixelSize / bakePixelSize_;
}
float Font::Descent(float pixelSize) const {
    return descent_ * pixelSize / bakePixelSize_;
}
float Font::LineHeight(float pixelSize) const {
    // Descent is negative, so subtracting it adds to the height: ascent 56, descent -16 and gap 4
    // give 76 bake pixels, or 38 when the text is half the bake size.
    return (ascent_ - descent_ + lineGap_) * pixelSize / bakePixelSize_;
}
// Kerning is not included, so summing advances can differ from the width Measure returns.
float Font::Advance(uint32_t codepoint, float pixelSize) {
    if (IsIgnored(codepoint) || IsBreak(codepoint)) return 0.0f;
    return GetGlyph(codepoint).advance * pixelSize / bakePixelSize_;
}
bool Font::HasGlyph(uint32_t codepoint) const {
    return glyphs_.contains(codepoint) || baker_->HasGlyph(codepoint);
}

uint32_t Font::Resolve(uint32_t codepoint) const {
    // A tab is therefore exactly as wide as one space; there are no tab stops.
    if (codepoint == '\t' || codepoint == 0xA0) return ' ';
    if (glyphs_.contains(codepoint) || baker_->HasGlyph(codepoint)) return codepoint;
    return kReplacement;
}

// The returned reference stays valid while more glyphs are baked, because unordered_map does not
// move its elements when it grows.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint) {
    const uint32_t c = Resolve(codepoint);
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    BakeGlyph(c);
    ++atlasVersion_;
    return glyphs_.at(c);
}

// Packs glyphs left to right on shelves; a shelf is as tall as its tallest glyph and the next one
// starts below it. A codepoint already baked is left alone, so its texels never move.
void Font::BakeGlyph(uint32_t codepoint) {
    if (glyphs_.contains(codepoint)) return;
    StbFontBaker::GlyphBitmap bmp = baker_->Rasterize(codepoint, bakePixelSize_);
    Glyph g;
    g.advance = bmp.advance;
    g.offset = {static_cast<float>(bmp.offsetX), static_cast<float>(bmp.offsetY)};
    g.size = {bmp.width, bmp.height};
    if (bmp.width > 0 && bmp.height > 0) {
        const int w = bmp.width + kPadding, h = bmp.height + kPadding;
        // With the pen at 1000, a glyph 40 wide needs 42 texels; 1042 exceeds 1024, so it opens a
        // new shelf.
        if (penX_ + w > atlasWidth_) {
            penX_ = 0;
            penY_ += shelfHeight_;
            shelfHeight_ = 0;
        }
        // The extra kPadding keeps empty rows under the lowest shelf. Only the height grows: the
        // width fixes the row stride, and changing it would scramble the texels already stored.
        while (penY_ + kPadding + h > atlasHeight_) {
            // Rows keep their place when the atlas grows downwards; only v of every glyph changes.
            atlasHeight_ *= 2;
            atlas_.resize(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(atlasHeight_), 0);
        }
        // The padding goes to the left of and above the bitmap; the next glyph's own padding
        // separates it on the other sides.
        g.atlas = {penX_ + kPadding, penY_ + kPadding};
        for (int y = 0; y < bmp.height; ++y) {
            const uint8_t* src =
                bmp.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(bmp.width);
            uint8_t* dst = atlas_.data() +
                           static_cast<size_t>(g.atlas.y + y) * static_cast<size_t>(atlasWidth_) +
                           static_cast<size_t>(g.atlas.x);
            std::copy(src, src + bmp.width, dst);
        }
        penX_ += w;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    // Glyphs without a bitmap, such as the space, are stored too, because their advance is still
    // needed and they should not be rasterised again.
    glyphs_.emplace(codepoint, g);
}

float Font::Kerning(uint32_t left, uint32_t right) {
    // The left codepoint fills the high 32 bits, so "AV" and "VA" get separate entries.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    auto it = kerning_.find(key);
    if (it != kerning_.end()) return it->second;
    const float k = baker_->Kerning(left, right, bakePixelSize_);
    kerning_.emplace(key, k);
    return k;
}

// Greedy line breaking in bake pixels; only `finish` scales widths to the requested size. `scale`
// must be positive, which Layout and Measure ensure by returning early. Empty text gives no lines.
std::vector<Font::Line> Font::BreakLines(const std::vector<uint32_t>& text, float scale, float maxWidth) {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    // At half the bake size, a maxWidth of 100 becomes a limit of 200 bake pixels. Zero means
    // unlimited.
    const float limit = maxWidth > 0.0f ? maxWidth / scale : 0.0f;  // in bake pixels

    size_t begin = 0;
    float pen = 0.0f;             // bake pixels from the line start
    float inkEnd = 0.0f;          // pen after the last non-space character
    size_t lastSpace = SIZE_MAX;  // index of the last space in the line
    // 0 means there is nothing to kern against; it cannot clash with a real character because
    // U+0000 is ignored.
    uint32_t prev = 0;

    auto finish = [&](size_t end, float width) { lines.push_back({begin, end, width * scale}); };

    for (size_t i = 0; i < text.size(); ++i) {
        const uint32_t c = text[i];
        if (IsBreak(c)) {
            finish(i, inkEnd);
            begin = i + 1;
            pen = inkEnd = 0.0f;
            lastSpace = SIZE_MAX;
            prev = 0;
            continue;
        }
        if (IsIgnored(c)) continue;
        const uint32_t r = Resolve(c);
        const float kern = prev ? Kerning(prev, r) : 0.0f;
        const float advance = GetGlyph(r).advance;
        // Spaces advance the pen but neither trigger a break nor move inkEnd, so trailing spaces
        // do not count towards a line's width.
        if (IsSpace(c) || r == ' ') {
            lastSpace = i;
            pen += kern + advance;
            prev = r;
            continue;
        }
        const float next = pen + kern + advance;
        // Requiring inkEnd to be positive means a line already holds something visible before it
        // breaks. Without it, a single character wider than the limit would break before itself
        // and emit an empty line.
        if (limit > 0.0f && next > limit && inkEnd > 0.0f) {
            if (lastSpace != SIZE_MAX && lastSpace > begin) {
                // Break at the last space: it is dropped, the word moves down.
                size_t end = lastSpace;
                // Drops the rest of a run of spaces before the break, so the stored range ends at
                // the last word.
                while (end > begin && IsSpace(text[end - 1]))
                    --end;
                // Width of [begin, end).
                float w = 0.0f;
                // inkEnd already includes the part of the word that moves down, so the shortened
                // line has to be measured afresh.
                uint32_t p = 0;
                for (size_t j = begin; j < end; ++j) {
                    if (IsIgnored(text[j])) continue;
                    const uint32_t rj = Resolve(text[j]);
                    w += (p ? Kerning(p, rj) : 0.0f) + GetGlyph(rj).advance;
                    p = rj;
                }
                finish(end, w);
                begin = lastSpace + 1;
            } else {
                // A word too long for the width breaks where it overflows.
                finish(i, inkEnd);
                begin = i;
            }
            lastSpace = SIZE_MAX;
            // Re-measure the carried-over part of the line.
            pen = inkEnd = 0.0f;
            prev = 0;
            // After a break inside a word `begin` equals `i` and this loop does nothing. After a
            // break at a space it measures the start of the word that moved down, without kerning
            // against the dropped space.
            for (size_t j = begin; j < i; ++j) {
                if (IsIgnored(text[j])) continue;
                const uint32_t rj = Resolve(text[j]);
                pen += (prev ? Kerning(prev, rj) : 0.0f) + GetGlyph(rj).advance;
                if (IsSpace(text[j]) || rj == ' ')
                    lastSpace = j;
                else
                    inkEnd = pen;
                prev = rj;
            }
            const float k2 = prev ? Kerning(prev, r) : 0.0f;
            pen += k2 + advance;
            inkEnd = pen;
            prev = r;
            continue;
        }
        pen = next;
        inkEnd = pen;
        prev = r;
    }
    // Closes the last line even when it is empty, so "a\n" yields two lines.
    finish(text.size(), inkEnd);
    return lines;
}

// The uvs fit the atlas height at the time of return. Quads kept from an earlier call need laying
// out again once atlasHeight() has changed.
std::vector<GlyphQuad> Font::Layout(std::string_view utf8, float pixelSize,
                                    const TextLayoutOptions& options) {
    std::vector<GlyphQuad> quads;
    if (pixelSize <= 0.0f) return quads;
    const std::vector<uint32_t> text = DecodeUtf8(utf8);
    const float scale = pixelSize / bakePixelSize_;
    // Measuring already bakes the characters it meets, so this call can enlarge the atlas.
    const std::vector<Line> lines = BreakLines(text, scale, options.maxWidth);
    float widest = 0.0f;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    const float boxWidth = options.maxWidth > 0.0f ? options.maxWidth : widest;
    const float lineStep = LineHeight(pixelSize) * options.lineSpacing;
    const float invW = 1.0f / static_cast<float>(atlasWidth_);

    quads.reserve(text.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = 0.0f;
        // In a box 200 wide, a line of 120 starts at 40 when centred and at 80 when right-aligned.
        if (options.align == TextAlign::Center)
            x = (boxWidth - line.width) * 0.5f;
        else if (options.align == TextAlign::Right)
            x = boxWidth - line.width;
        const float baseline = -Ascent(pixelSize) - static_cast<float>(li) * lineStep;
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const uint32_t c = text[i];
            if (IsIgnored(c) || IsBreak(c)) continue;
            const uint32_t r = Resolve(c);
            if (prev) x += Kerning(prev, r) * scale;
            const Glyph& g = GetGlyph(r);
            if (g.size.x > 0 && r != ' ') {
                // Atlas height may have grown while baking this glyph: read it now.
                const float invH = 1.0f / static_cast<float>(atlasHeight_);
                GlyphQuad q;
                q.codepoint = c;
                q.line = static_cast<int>(li);
                const float left = x + g.offset.x * scale;
                // Bake offsets count downwards while the output counts upwards, hence the minus:
                // an offset of -50 at scale 0.5 puts the top 25 pixels above the baseline.
                const float top = baseline - g.offset.y * scale;
                q.min = {left, top - static_cast<float>(g.size.y) * scale};
                q.max = {left + static_cast<float>(g.size.x) * scale, top};
                const float u0 = static_cast<float>(g.atlas.x) * invW;
                const float u1 = static_cast<float>(g.atlas.x + g.size.x) * invW;
                const float v0 = static_cast<float>(g.atlas.y) * invH;  // bitmap's top row
                const float v1 = static_cast<float>(g.atlas.y + g.size.y) * invH;
                // v is swapped because the quad's minimum is its bottom edge, while the atlas
                // stores the glyph's top row first.
                q.uvMin = {u0, v1};
                q.uvMax = {u1, v0};
                quads.push_back(q);
            }
            x += g.advance * scale;
            prev = r;
        }
    }
    // A glyph baked late may have doubled the atlas after earlier quads took their v: redo them.
    if (!quads.empty()) {
        const float invH = 1.0f / static_cast<float>(atlasHeight_);
        for (GlyphQuad& q : quads) {
            // The quad keeps the original character, so it is resolved again to reach the glyph
            // drawn, which may be '?'.
            const Glyph& g = glyphs_.at(Resolve(q.codepoint));
            q.uvMin.y = static_cast<float>(g.atlas.y + g.size.y) * invH;
            q.uvMax.y = static_cast<float>(g.atlas.y) * invH;
        }
    }
    return quads;
}

glm::vec2 Font::Measure(std::string_view utf8, float pixelSize, const TextLayoutOptions& options) {
    if (pixelSize <= 0.0f) return {0, 0};
    const std::vector<uint32_t> text = DecodeUtf8(utf8);
    const std::vector<Line> lines = BreakLines(text, pixelSize / bakePixelSize_, options.maxWidth);
    if (lines.empty()) return {0, 0};
    float widest = 0.0f;
    for (const Line& l : lines)
        widest = std::max(widest, l.width);
    // Line spacing applies only between baselines: three lines with line height 20, spacing 1.5
    // and ascent minus descent 18 measure 2 * 20 * 1.5 + 18 = 78.
    const float height = static_cast<float>(lines.size() - 1) * LineHeight(pixelSize) * options.lineSpacing +
                         (Ascent(pixelSize) - Descent(pixelSize));
    return {widest, height};
}

// The lead byte gives the sequence length and top bits, and each continuation byte adds six more.
// E2 82 AC starts with 2, becomes 0x82, then 0x20AC.
std::vector<uint32_t> Font::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<uint8_t>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (b0 < 0x80) {
            cp = b0;
        } else if ((b0 & 0xE0) == 0xC0) {
            cp = b0 & 0x1F;
            extra = 1;
        } else if ((b0 & 0xF0) == 0xE0) {
            cp = b0 & 0x0F;
            extra = 2;
        } else if ((b0 & 0xF8) == 0xF0) {
            cp = b0 & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const size_t j = i + static_cast<size_t>(k);
            if (j >= s.size() || (static_cast<uint8_t>(s[j]) & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (static_cast<uint8_t>(s[j]) & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips only the lead byte, so a valid character right after a truncated sequence is
            // still decoded.
            ++i;
            continue;
        }
        // Overlong forms and surrogates are malformed.
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // C1 81 decodes to 0x41, below the two-byte minimum of 0x80, so it becomes U+FFFD rather
        // than 'A'. The whole sequence is consumed as one character.
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace platform
