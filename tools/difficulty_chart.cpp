/*
 * Turns a list of level runs into a line chart, computing each pixel on the CPU. Draw first folds
 * the runs into one mean per level, picks a round top for each axis from the largest mean, then
 * paints grid, texts, curves and dots in that order, later marks covering earlier ones. Shapes and
 * glyphs reach the texture through Blend, which mixes a colour in by coverage and so gives soft
 * edges. Coordinates are pixels with y growing upwards, and both curves share the plot area while
 * each has its own scale.
 */
#include "tools/difficulty_chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/font.h"
#include "platform/render/texture.h"

namespace tools {
namespace {

// Each of these colours has alpha 1, so the strength of a blend comes from coverage alone.
const glm::vec4 kBackground{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kInk{0.15f, 0.15f, 0.18f, 1.0f};
const glm::vec4 kGrid{0.88f, 0.89f, 0.91f, 1.0f};
const glm::vec4 kSlotColour{0.16f, 0.42f, 0.80f, 1.0f};
const glm::vec4 kMoneyColour{0.93f, 0.55f, 0.13f, 1.0f};
const glm::vec4 kFlagColour{0.85f, 0.15f, 0.15f, 1.0f};

// Plot area in pixels, y up (row 0 is the bottom of the texture).
constexpr int kLeft = 80, kRight = DifficultyChart::kWidth - 90, kBottom = 80,
              kTop = DifficultyChart::kHeight - 60;

// Pixels outside the texture and coverage of zero or less are dropped here, and coverage above 1
// is capped, so Dot and Write can pass raw values. Coverage 0.5 with an opaque colour gives the
// midpoint between old and new.
void Blend(platform::Texture& t, int x, int y, const glm::vec4& c, float coverage) {
    if (x < 0 || y < 0 || x >= t.width() || y >= t.height() || coverage <= 0.0f) return;
    const glm::vec4 under = t.GetPixel(x, y);
    t.SetPixel(x, y, glm::mix(under, c, std::min(coverage, 1.0f) * c.a));
}

// Corners may come in either order and both ends are included, so equal y values give a line one
// pixel high, as the grid uses.
void Rect(platform::Texture& t, int x0, int y0, int x1, int y1, const glm::vec4& c) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
        for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
            Blend(t, x, y, c, 1.0f);
}

// A line about `width` pixels thick, by stamping discs along it.
void Line(platform::Texture& t, glm::vec2 a, glm::vec2 b, const glm::vec4& c, float width) {
    const float length = glm::length(b - a);
    // Two steps per pixel keep the discs overlapping: a length of 10 gives 20 steps and 21 discs.
    // The minimum of 1 avoids dividing by zero when both ends coincide.
    const int steps = std::max(1, static_cast<int>(length * 2.0f));
    const float r = 0.5f * width;
    for (int i = 0; i <= steps; ++i) {
        const glm::vec2 p = glm::mix(a, b, static_cast<float>(i) / static_cast<float>(steps));
        for (int y = static_cast<int>(p.y - r - 1); y <= static_cast<int>(p.y + r + 1); ++y)
            for (int x = static_cast<int>(p.x - r - 1); x <= static_cast<int>(p.x + r + 1); ++x) {
                const float d = glm::length(glm::vec2(x, y) - p);
                // With width 3, r is 1.5: coverage is full up to 1 pixel from the disc's centre
                // and fades to nothing at 2.
                if (d <= r + 0.5f) {
                    const glm::vec4 under = t.GetPixel(x, y);
                    // A pixel that already has the full colour would not change, so it is skipped;
                    // rim pixels gather coverage from several neighbouring discs.
                    if (under != c) Blend(t, x, y, c, r + 0.5f - d);
                }
            }
    }
}

// Radius 5 is solid to a distance of 4.5 and gone at 5.5; beyond that the coverage turns negative
// and Blend ignores it.
void Dot(platform::Texture& t, glm::vec2 p, const glm::vec4& c, float radius) {
    for (int y = static_cast<int>(p.y - radius - 1); y <= static_cast<int>(p.y + radius + 1); ++y)
        for (int x = static_cast<int>(p.x - radius - 1); x <= static_cast<int>(p.x + radius + 1); ++x)
            Blend(t, x, y, c, radius + 0.5f - glm::length(glm::vec2(x, y) - p));
}

enum class Anchor { Left, Centre, Right };

// Text whose baseline starts (or centres, or ends) at `at`, from the font atlas's coverage.
void Write(platform::Texture& t, const std::string& text, glm::vec2 at, float size, const glm::vec4& c,
           Anchor anchor = Anchor::Left) {
    platform::Font& font = platform::Font::Default();
    const std::vector<platform::GlyphQuad> quads = font.Layout(text, size);
    const float width = font.Measure(text, size).x;
    const float shift = anchor == Anchor::Left ? 0.0f : anchor == Anchor::Centre ? -0.5f * width : -width;
    // Layout puts the first line's top at y 0; the baseline is an ascent below.
    const glm::vec2 origin = at + glm::vec2(shift, font.Ascent(size));
    const std::vector<uint8_t>& atlas = font.atlasPixels();
    const int aw = font.atlasWidth(), ah = font.atlasHeight();
    for (const platform::GlyphQuad& q : quads) {
        const glm::vec2 lo = origin + q.min, hi = origin + q.max;
        for (int y = static_cast<int>(std::floor(lo.y)); y < static_cast<int>(std::ceil(hi.y)); ++y)
            for (int x = static_cast<int>(std::floor(lo.x)); x < static_cast<int>(std::ceil(hi.x)); ++x) {
                // Where the pixel's centre lies inside the quad, 0 to 1 on each axis, which then
                // picks the matching point between the glyph's atlas corners.
                const glm::vec2 f = (glm::vec2(x + 0.5f, y + 0.5f) - lo) / (hi - lo);
                const glm::vec2 uv = glm::mix(q.uvMin, q.uvMax, f);
                // The floor and ceil above take in rim pixels whose centres can lie just outside
                // the quad, so the texel index is clamped to stay inside the atlas.
                const int u = std::clamp(static_cast<int>(uv.x * static_cast<float>(aw)), 0, aw - 1);
                const int v = std::clamp(static_cast<int>(uv.y * static_cast<float>(ah)), 0, ah - 1);
                // The atlas holds one byte per texel, row after row; 255 is full coverage.
                Blend(t, x, y, c, atlas[static_cast<size_t>(v * aw + u)] / 255.0f);
            }
    }
}

// A round top for an axis: 1, 2 or 5 times a power of ten, at least `value`.
float NiceTop(float value) {
    // With no positive value there is no logarithm to take; returning 1 also keeps Draw from
    // dividing by a zero axis top.
    if (value <= 0.0f) return 1.0f;
    const float power = std::pow(10.0f, std::floor(std::log10(value)));
    // For 37 the power is 10 and the tries are 10, 20 and 50, so the top is 50; for 7 it is 10. An
    // exact 20 stays 20.
    for (float m : {1.0f, 2.0f, 5.0f, 10.0f})
        if (m * power >= value) return m * power;
    return 10.0f * power;
}

// Holds sums while Draw reads the results and means after it has divided by the run counts.
struct LevelMeans {
    float slot = 0.0f;
    float money = 0.0f;
    bool flagged = false;
};

}  // namespace

std::shared_ptr<platform::Texture> DifficultyChart::Draw(const std::vector<LevelResult>& results) {
    auto picture = std::make_shared<platform::Texture>(kWidth, kHeight, kBackground);
    platform::Texture& t = *picture;
    // Ordered by level number, so the columns run from left to right whatever the order of
    // `results`.
    std::map<int, LevelMeans> levels;
    std::map<int, int> counts;
    for (const LevelResult& r : results) {
        LevelMeans& m = levels[r.level];
        // A run without a slot carries -1; it counts as 0 and still pulls the mean down, since it
        // is included in the count.
        m.slot += static_cast<float>(std::max(r.slot, 0));
        m.money += static_cast<float>(r.money);
        // One flagged seed is enough to mark the whole level.
        m.flagged = m.flagged || !r.flag.empty();
        ++counts[r.level];
    }
    float mostSlot = 0.0f, mostMoney = 0.0f;
    for (auto& [level, m] : levels) {
        m.slot /= static_cast<float>(counts[level]);
        m.money /= static_cast<float>(counts[level]);
        mostSlot = std::max(mostSlot, m.slot);
        mostMoney = std::max(mostMoney, m.money);
    }
    const float slotTop = NiceTop(mostSlot), moneyTop = NiceTop(mostMoney);

    Write(t, "Difficulty curve: slot reached and money earned per level", {kWidth / 2.0f, kHeight - 40.0f},
          22, kInk, Anchor::Centre);
    // Grid and axis numbers: five steps up each axis.
    for (int i = 0; i <= 5; ++i) {
        // The plot is 400 pixels high, so the lines are 80 apart, from y 80 to 480. Both axes
        // share them, each with its own numbers.
        const int y = kBottom + (kTop - kBottom) * i / 5;
        Rect(t, kLeft, y, kRight, y, i == 0 ? kInk : kGrid);
        Write(t, fmt::format("{:g}", slotTop * static_cast<float>(i) / 5.0f), {kLeft - 10.0f, y - 7.0f}, 16,
              kSlotColour, Anchor::Right);
        Write(t, fmt::format("{:g}", moneyTop * static_cast<float>(i) / 5.0f), {kRight + 10.0f, y - 7.0f}, 16,
              kMoneyColour);
    }
    Rect(t, kLeft, kBottom, kLeft, kTop, kInk);
    Rect(t, kRight, kBottom, kRight, kTop, kInk);
    Write(t, "slot", {kLeft - 10.0f, kTop + 14.0f}, 18, kSlotColour, Anchor::Right);
    Write(t, "money", {kRight + 10.0f, kTop + 14.0f}, 18, kMoneyColour);
    Write(t, "level", {(kLeft + kRight) / 2.0f, 18.0f}, 18, kInk, Anchor::Centre);

    const int n = static_cast<int>(levels.size());
    // Columns are spread evenly by position, not by level number, 30 pixels in from each side: two
    // levels land at x 110 and 840. A single level goes to the middle, where the division by n - 1
    // would fail.
    auto columnX = [&](int i) {
        return n <= 1 ? (kLeft + kRight) / 2.0f
                      : kLeft + 30.0f +
                            (kRight - kLeft - 60.0f) * static_cast<float>(i) / static_cast<float>(n - 1);
    };
    // Thins the numbers out when there are many columns: up to 39 levels each gets one, 45 levels
    // give 2 and so every second column.
    const int labelEvery = std::max(1, n / 20);
    std::vector<glm::vec2> slots, money;
    int i = 0;
    for (const auto& [level, m] : levels) {
        const float x = columnX(i);
        // A mean slot of 15 under a top of 20 sits at 80 + 400 * 0.75 = 380.
        slots.push_back({x, kBottom + (kTop - kBottom) * m.slot / slotTop});
        money.push_back({x, kBottom + (kTop - kBottom) * m.money / moneyTop});
        if (i % labelEvery == 0)
            Write(t, fmt::format("{}", level), {x, kBottom - 28.0f}, 16, m.flagged ? kFlagColour : kInk,
                  Anchor::Centre);
        // Outside the label test, so a flagged level keeps its red mark even when its number is
        // left out.
        if (m.flagged)
            Rect(t, static_cast<int>(x) - 5, kBottom - 40, static_cast<int>(x) + 5, kBottom - 34,
                 kFlagColour);
        ++i;
    }
    // Starts at 1 because each segment joins a point to the one before; with one level or none
    // there is nothing to join.
    for (size_t k = 1; k < slots.size(); ++k) {
        Line(t, money[k - 1], money[k], kMoneyColour, 3.0f);
        Line(t, slots[k - 1], slots[k], kSlotColour, 3.0f);
    }
    // A second pass, so that no line crosses a dot; where the curves meet, the slot dot lies on
    // top.
    for (size_t k = 0; k < slots.size(); ++k) {
        Dot(t, money[k], kMoneyColour, 5.0f);
        Dot(t, slots[k], kSlotColour, 5.0f);
    }
    return picture;
}

}  // namespace tools
