/*
 * Checks the generated icons by reading their pixels, and the UI tweens by stepping a scene's
 * frames until the animated fields hold their end values.
 */
#include <gtest/gtest.h>

#include "fixtures/ui_fixture.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/icons.h"
#include "platform/ui/text.h"
#include "platform/ui/tweens.h"

namespace {

using namespace platform;
using ui_test::UiScene;

TEST(UiIconsTest, EveryIconIsAShapeOnAClearBackground) {
    // The loop runs up to and including Flag, so an icon is covered only if its enumerator does
    // not come after it.
    for (int i = 0; i <= static_cast<int>(UiIcon::Flag); ++i) {
        SCOPED_TRACE(i);
        const auto icon = UiIcons::Make(static_cast<UiIcon>(i), 64);
        ASSERT_EQ(icon->width(), 64);
        int inked = 0;
        // Counts pixels more than half opaque. Of 4096, more than 409 and fewer than 3276 have to
        // be inked.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                inked += icon->GetPixel(x, y).w > 0.5f;
        EXPECT_GT(inked, 64 * 64 / 10) << "a visible shape";
        EXPECT_LT(inked, 64 * 64 * 8 / 10) << "not a filled square";
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
            EXPECT_EQ(icon->GetPixel(x, y).w, 0.0f) << "corner " << x << "," << y;
    }
    // The coin carries its colours: gold at the edge, the brown dollar at the centre.
    const auto coin = UiIcons::Get(UiIcon::Coin, 64);
    EXPECT_EQ(coin, UiIcons::Get(UiIcon::Coin, 64)) << "shared";
    // This has to stay ahead of the GetPixel calls, which need the painted pixels.
    EXPECT_FALSE(coin->painted()) << "painted when first drawn, not when asked for";
    // Halfway along x and three pixels in from the border, which lies on the coin's rim.
    const glm::vec4 edge = coin->GetPixel(32, 3);
    EXPECT_GT(edge.x, 0.9f);
    EXPECT_GT(edge.y, 0.7f);
    EXPECT_LT(edge.z, 0.4f);
    const glm::vec4 middle = coin->GetPixel(32, 32);
    EXPECT_LT(middle.y, 0.5f) << "the dollar's stroke crosses the centre";
}

TEST(UiTweensTest, TextImageAndLayoutTweensReachTheirEndsAndStopWithTheirElement) {
    UiScene ui;
    RectTransform& rt = ui.Element("Label", {0, 0}, {200, 100});
    Text& text = rt.gameObject().AddComponent<Text>();
    Image& bar = ui.Panel("Bar", {0, 0}, {400, 40});
    auto& group = bar.gameObject().AddComponent<CanvasGroup>();

    Tweens::Fade(text, 0.0f, 0.5f);
    Tweens::Color(bar, {1, 0, 0, 1}, 0.5f);
    Tweens::FillAmount(bar, 0.25f, 0.5f).SetEase(Ease::Linear);
    Tweens::AnchorPos(rt, {150, -600}, 0.5f).SetEase(Ease::OutBack);
    Tweens::Fade(group, 0.5f, 0.5f);
    ui.Frames(15);
    // Partway through, the value has to lie strictly between its ends, which rules out a tween
    // that jumps straight to its target.
    EXPECT_GT(bar.fillAmount, 0.25f);
    EXPECT_LT(bar.fillAmount, 1.0f);
    ui.Frames(20);
    EXPECT_EQ(text.color.w, 0.0f);
    EXPECT_EQ(bar.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(bar.fillAmount, 0.25f);
    // OutBack overshoots its target before settling, so exact equality shows that the last step
    // lands on the end value itself.
    EXPECT_EQ(rt.anchoredPosition, glm::vec2(150, -600));
    EXPECT_EQ(group.alpha, 0.5f);

    // A tween on a destroyed element ends quietly.
    Tweens::FillAmount(bar, 1.0f, 0.5f);
    ui.scene.Destroy(bar.gameObject());
    ui.Frames(40);
    // The count is for the whole scene, so the finished tweens from above must be gone too. The
    // bar is not touched after its destruction; only the manager is asked.
    EXPECT_EQ(TweenManager::Of(ui.scene).activeCount(), 0);
}

}  // namespace
