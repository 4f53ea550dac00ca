/*
 * Lays out and measures short strings with the default font and checks the resulting quads, sizes
 * and atlas pixels directly, without drawing anything. The layout tests compare one measurement
 * with another, so they hold no glyph widths of their own. Atlas growth is followed through a
 * version number, and that check needs the Greek letter to be absent from the atlas when it runs.
 * UTF-8 decoding is tested apart from the font, on valid, broken and overlong bytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "platform/render/font.h"

namespace {

using namespace platform;

// Left edge of each line's first quad and right edge of its last, by line index.
std::map<int, std::pair<float, float>> LineExtents(const std::vector<GlyphQuad>& quads) {
    // A line without glyphs brings no quads and so gets no entry. Taking the minimum and maximum
    // makes the result independent of the order of the quads.
    std::map<int, std::pair<float, float>> out;
    for (const GlyphQuad& q : quads) {
        auto [it, fresh] = out.try_emplace(q.line, q.min.x, q.max.x);
        if (!fresh) {
            it->second.first = std::min(it->second.first, q.min.x);
            it->second.second = std::max(it->second.second, q.max.x);
        }
    }
    return out;
}

TEST(FontTest, AtlasHoldsTheGameCharactersAndGrowsOnlyForNewOnes) {
    Font& font = Font::Default();
    ASSERT_GT(font.atlasWidth(), 0);
    ASSERT_EQ(font.atlasPixels().size(), static_cast<size_t>(font.atlasWidth()) * font.atlasHeight());
    for (const char* s : {"$", "×", "…", "é", "9"}) {
        const auto quads = font.Layout(s, 64);
        ASSERT_EQ(quads.size(), 1u) << s;
        EXPECT_NE(quads[0].codepoint, static_cast<uint32_t>('?')) << s;
        // Some ink in the glyph's atlas cell.
        const auto& q = quads[0];
        // Samples the one pixel column through the middle of the cell, summed over the glyph's
        // height.
        const int x = static_cast<int>((q.uvMin.x + q.uvMax.x) * 0.5f * font.atlasWidth());
        int ink = 0;
        // Atlas rows run downwards while layout y runs upwards, so the top of the glyph, uvMax,
        // gives the smaller row.
        const int y0 = static_cast<int>(q.uvMax.y * font.atlasHeight()),
                  y1 = static_cast<int>(q.uvMin.y * font.atlasHeight());
        EXPECT_LT(y0, y1) << "the glyph's top is the earlier atlas row";
        for (int y = y0; y < y1; ++y)
            ink += font.atlasPixels()[static_cast<size_t>(y) * font.atlasWidth() + x];
        EXPECT_GT(ink, 0) << s;
    }
    // Read after the loop, so that anything baked there does not count as growth below.
    const uint32_t version = font.atlasVersion();
    font.Layout("Level 12 ×3", 40);
    EXPECT_EQ(font.atlasVersion(), version) << "pre-baked characters";
    font.Layout("Ω", 40);  // Greek: baked on first use
    EXPECT_GT(font.atlasVersion(), version);
    const uint32_t after = font.atlasVersion();
    font.Layout("ΩΩ", 40);
    EXPECT_EQ(font.atlasVersion(), after);
    // A character the font lacks shows as '?'.
    const auto missing = font.Layout("\xe4\xb8\x80", 40);  // U+4E00
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].max - missing[0].min, font.Layout("?", 40)[0].max - font.Layout("?", 40)[0].min);
}

TEST(FontTest, MeasureScalesWithSizeAndCountsLines) {
    Font& font = Font::Default();
    // Empty text has no height either, unlike the empty line after a trailing newline, which
    // counts below.
    EXPECT_EQ(font.Measure("", 50), glm::vec2(0, 0));
    const glm::vec2 one = font.Measure("Money", 50);
    EXPECT_NEAR(one.y, 50.0f, 1e-3f) << "a line is as tall as its size";
    const glm::vec2 two = font.Measure("Money", 100);
    EXPECT_NEAR(two.x, one.x * 2.0f, 1e-2f);
    EXPECT_GT(font.Measure("WWW", 50).x, font.Measure("iii", 50).x);
    EXPECT_NEAR(font.Measure("   ", 50).x, 0.0f, 1e-3f) << "trailing spaces take no width";

    const glm::vec2 lines = font.Measure("Level\n12\n", 50);
    EXPECT_NEAR(lines.y, 2 * font.LineHeight(50) + 50.0f, 1e-3f) << "three lines, the last empty";
    EXPECT_NEAR(lines.x, font.Measure("Level", 50).x, 1e-3f);
}

TEST(FontTest, LayoutAlignsEachLineAndWrapsAtSpaces) {
    Font& font = Font::Default();
    const char* text = "12\n1250";
    const float w12 = font.Measure("12", 60).x, w1250 = font.Measure("1250", 60).x;

    struct Case {
        TextAlign align;
        float maxWidth;
        float firstLineShift;  // of "12" against its left-aligned place
        float secondLineShift;
    };
    // With no maximum width, lines align within the widest one, so "1250" stays put. If the widths
    // were 60 and 120, centring would move "12" by 30; within 400 the two lines would move by 170
    // and 140.
    const Case cases[] = {
        {TextAlign::Left, 0, 0, 0},
        {TextAlign::Center, 0, (w1250 - w12) * 0.5f, 0},
        {TextAlign::Right, 0, w1250 - w12, 0},
        {TextAlign::Center, 400, (400 - w12) * 0.5f, (400 - w1250) * 0.5f},
        {TextAlign::Right, 400, 400 - w12, 400 - w1250},
    };
    // Shifts are taken against this left-aligned layout, which cancels the gap between a glyph's
    // quad and its pen position.
    const auto left = LineExtents(font.Layout(text, 60));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.align) * 1000 + c.maxWidth);
        TextLayoutOptions o;
        o.align = c.align;
        o.maxWidth = c.maxWidth;
        const auto quads = font.Layout(text, 60, o);
        const auto lines = LineExtents(quads);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NEAR(lines.at(0).first - left.at(0).first, c.firstLineShift, 1e-2f);
        EXPECT_NEAR(lines.at(1).first - left.at(1).first, c.secondLineShift, 1e-2f);
    }
    // The second line sits a line height below the first.
    const auto quads = font.Layout(text, 60);
    EXPECT_NEAR(quads.front().min.y - quads.back().min.y, font.LineHeight(60), 1.0f);
    EXPECT_LE(quads.front().max.y, 0.5f) << "the block hangs below y = 0";

    // Wrapping: words move down whole; a word too long for the width is split.
    TextLayoutOptions wrap;
    wrap.maxWidth = font.Measure("one two", 40).x + 1.0f;
    const auto wrapped = font.Layout("one two three", 40, wrap);
    EXPECT_EQ(wrapped.back().line, 1);
    EXPECT_EQ(std::count_if(wrapped.begin(), wrapped.end(), [](const GlyphQuad& q) { return q.line == 0; }),
              6);
    EXPECT_LE(font.Measure("one two three", 40, wrap).x, wrap.maxWidth);
    wrap.maxWidth = font.Measure("abc", 40).x + 1.0f;
    const auto split = font.Layout("abcdefghi", 40, wrap);
    EXPECT_EQ(split.back().line, 2);
}

TEST(FontTest, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(Font::DecodeUtf8("a\xc3\x97\xe2\x80\xa6"), (std::vector<uint32_t>{'a', 0xD7, 0x2026}));
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(Font::DecodeUtf8("\xff"
                               "b"),
              (std::vector<uint32_t>{0xFFFD, 'b'}));
    // A sequence cut short gives one replacement for each of its bytes, whereas the complete but
    // overlong pair below gives a single one.
    EXPECT_EQ(Font::DecodeUtf8("\xe2\x80"), (std::vector<uint32_t>{0xFFFD, 0xFFFD}));
    EXPECT_EQ(Font::DecodeUtf8("\xc0\xaf"), (std::vector<uint32_t>{0xFFFD})) << "overlong form";
}

}  // namespace
