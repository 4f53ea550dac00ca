// How many pixels the browser's canvas draws, and how that falls when frames come late.
#include "platform/backend/sdl/render_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using platform::RenderScale;

namespace {

TEST(RenderScale, DrawsAtMostTheBudgetOfPixelsEitherWayUp) {
    struct Case {
        const char* what;
        glm::vec2 css;
        float ratio;
        glm::ivec2 expected;
    };
    // 390 x 844 at 3x has 1170 x 2532 pixels; the budget is 540 x 960 = 518,400 of them.
    const std::vector<Case> cases = {
        {"a phone upright at 3x: cut to the budget", {390, 844}, 3.0f, {489, 1059}},
        {"the same phone on its side: the same pixels", {844, 390}, 3.0f, {1059, 489}},
        {"a small page at 1x: the pixels it has", {360, 640}, 1.0f, {360, 640}},
        {"a page of the budget's size at 1x: as it is", {540, 960}, 1.0f, {540, 960}},
        {"a tablet at 2x: cut to the budget", {820, 1180}, 2.0f, {600, 864}},
    };
    const RenderScale scale;
    for (const Case& c : cases) {
        const glm::ivec2 size = scale.PixelSize(c.css, c.ratio);
        EXPECT_EQ(size, c.expected) << c.what << ": got " << size.x << " x " << size.y;
        EXPECT_LE(size.x * size.y, 540 * 960 + 1100) << c.what;
    }
    EXPECT_EQ(scale.PixelSize({0, 0}, 0.0f), glm::ivec2(1, 1)) << "a page not laid out yet";
}

TEST(RenderScale, LateFramesLowerTheQualityDownToTheFloor) {
    RenderScale::Settings settings;
    settings.frames = 10;
    RenderScale scale(settings);
    const glm::ivec2 full = scale.PixelSize({390, 844}, 3.0f);

    // On time, with a few hitches among them (a tab coming back): nothing changes.
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(scale.AddFrame(i % 5 == 0 ? 0.5f : 1.0f / 60.0f));
    EXPECT_FLOAT_EQ(scale.quality(), 1.0f);

    // A little late (40 a second against 45): one step down after the judged batch.
    int drops = 0;
    for (int i = 0; i < 10; ++i)
        drops += scale.AddFrame(1.0f / 40.0f);
    EXPECT_EQ(drops, 1);
    EXPECT_FLOAT_EQ(scale.quality(), settings.step);
    const glm::ivec2 lower = scale.PixelSize({390, 844}, 3.0f);
    EXPECT_LT(lower.x, full.x);
    EXPECT_LT(lower.y, full.y);
    EXPECT_NEAR(static_cast<float>(lower.y) / static_cast<float>(lower.x), 844.0f / 390.0f, 0.01f);
    EXPECT_EQ(scale.MostPixels({390, 844}, 3.0f), full) << "the canvas keeps its size";

    // Thirty a second: the pixels shrink as much as the frames are late (45 / 30), in one drop.
    for (int i = 0; i < 10; ++i)
        scale.AddFrame(1.0f / 30.0f);
    EXPECT_NEAR(scale.quality(), settings.step * std::sqrt(30.0f / 45.0f), 1e-4f);

    // Far too slow: straight to the floor, and no further.
    drops = 0;
    for (int i = 0; i < 1000; ++i)
        drops += scale.AddFrame(0.2f);
    EXPECT_EQ(drops, 1);
    EXPECT_FLOAT_EQ(scale.quality(), settings.minimumQuality);

    // Fast frames again: it stays where it fell.
    for (int i = 0; i < 100; ++i)
        scale.AddFrame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(scale.quality(), settings.minimumQuality);
}

TEST(RenderScale, AFixedQualityNeverDrops) {
    RenderScale::Settings settings;
    settings.quality = settings.minimumQuality = 0.8f;
    settings.frames = 10;
    RenderScale scale(settings);
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(scale.AddFrame(0.1f));
    EXPECT_FLOAT_EQ(scale.quality(), 0.8f);
    EXPECT_EQ(scale.PixelSize({540, 960}, 1.0f), glm::ivec2(432, 768));
}

}  // namespace
