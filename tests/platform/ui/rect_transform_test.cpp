#include <gtest/gtest.h>

#include "fixtures/ui_fixture.h"
#include "platform/ui/orientation_layout.h"
#include "platform/ui/safe_area.h"

namespace {

using namespace platform;
using ui_test::UiScene;

// Takes the measured rectangle first and the expected one second, and allows a hundredth of a
// pixel for rounding. Failures are reported at these lines, so callers that loop over cases need a
// trace naming the case.
void ExpectRect(const UiRect& r, const UiRect& e) {
    EXPECT_NEAR(r.x, e.x, 1e-2f);
    EXPECT_NEAR(r.y, e.y, 1e-2f);
    EXPECT_NEAR(r.width, e.width, 1e-2f);
    EXPECT_NEAR(r.height, e.height, 1e-2f);
}

TEST(RectTransformTest, AnchorsAndPivotPlaceElementsOnTwoScreenSizes) {
    struct Case {
        const char* name;
        // `position` runs from the anchor to the pivot, and `size` is added to the span between
        // the anchors, so it may be negative. The bottom bar is 1080 - 100 = 980 wide; its pivot
        // is at x = 540, so its left edge is at 540 - 490 = 50.
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect atReference;  // 1080×1920, scale 1
        UiRect atHalf;       // 540×960, scale 0.5
    };
    const Case cases[] = {
        {"top-right corner",
         {1, 1},
         {1, 1},
         {1, 1},
         {-20, -30},
         {200, 100},
         {860, 1790, 200, 100},
         {430, 895, 100, 50}},
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 100},
         {300, 120},
         {390, 1000, 300, 120},
         {195, 500, 150, 60}},
        {"bottom bar stretched",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 40},
         {-100, 150},
         {50, 40, 980, 150},
         {25, 20, 490, 75}},
        {"full screen inset",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {20, 20, 1040, 1880},
         {10, 10, 520, 940}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, because the resize below would otherwise leave the next
        // case starting at half size.
        UiScene ui(1080, 1920);
        RectTransform& rt = ui.Element("E", c.position, c.size);
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        ui.Frame();
        ExpectRect(rt.screenRect(), c.atReference);
        ui.Resize(540, 960);
        ui.Frame();
        ExpectRect(rt.screenRect(), c.atHalf);
        // The Transform carries the pivot's screen position.
        const glm::vec2 pivotPx = c.atHalf.min() + c.pivot * c.atHalf.size();
        // For the top-right case the pivot is the rectangle's far corner: 430 + 100 = 530 and 895
        // + 50 = 945.
        EXPECT_NEAR(rt.transform().position().x, pivotPx.x, 1e-2f);
        EXPECT_NEAR(rt.transform().position().y, pivotPx.y, 1e-2f);
    }
}

TEST(RectTransformTest, CanvasScaleMatchesWidthHeightOrABlend) {
    UiScene ui(1080, 2400);  // a taller phone
    struct Case {
        float match;
        float scale;
    };
    // The width ratio is 1080 / 1080 = 1 and the height ratio 2400 / 1920 = 1.25. Halfway between
    // them is their geometric mean, about 1.118; a plain average would give 1.125 and fail the
    // tolerance.
    for (const Case c : {Case{0.0f, 1.0f}, Case{1.0f, 1.25f}, Case{0.5f, std::sqrt(1.25f)}}) {
        ui.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(ui.canvas->ScaleFor({1080, 2400}), c.scale, 1e-4f) << c.match;
    }
    // Landscape at 0.5 keeps the reference scale: twice as wide in ratio, half as tall.
    ui.canvas->matchWidthOrHeight = 0.5f;
    // The ratios are 1920 / 1080 and 1080 / 1920, whose product is 1, so the geometric mean is
    // exactly 1.
    EXPECT_NEAR(ui.canvas->ScaleFor({1920, 1080}), 1.0f, 1e-4f);
    ui.Frame();
    // The canvas size is in canvas units, the screen divided by the scale: about 966 by 2147.
    EXPECT_NEAR(ui.canvas->size().x, 1080.0f / std::sqrt(1.25f), 1e-2f);
    EXPECT_NEAR(ui.canvas->size().y, 2400.0f / std::sqrt(1.25f), 1e-2f);
}

// Fitting the reference keeps all of it on screen whichever way the screen is turned: the canvas
// is at least 1080×1920 on a portrait screen and 1920×1080 on a landscape one.
TEST(RectTransformTest, CanvasFittingTheReferenceKeepsItWholeInBothOrientations) {
    UiScene ui(390, 844);
    ui.canvas->scaleMode = Canvas::ScaleMode::FitReference;
    struct Case {
        glm::vec2 screen;
        float scale;
        bool landscape;
    };
    for (const Case c : {Case{{390, 844}, 390.0f / 1080, false}, Case{{844, 390}, 390.0f / 1080, true},
                         Case{{360, 640}, 1.0f / 3, false}, Case{{1366, 1024}, 1366.0f / 1920, true},
                         Case{{1024, 1366}, 1366.0f / 1920, false}, Case{{800, 800}, 800.0f / 1920, false}}) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        ui.Resize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        ui.Frame();
        EXPECT_NEAR(ui.canvas->scale(), c.scale, 1e-4f);
        EXPECT_EQ(ui.canvas->landscape(), c.landscape);
        const glm::vec2 reference = c.landscape ? glm::vec2(1920, 1080) : glm::vec2(1080, 1920);
        EXPECT_GE(ui.canvas->size().x, reference.x - 1e-2f);
        EXPECT_GE(ui.canvas->size().y, reference.y - 1e-2f);
    }
}

// An element with a place for each orientation takes the right one when the screen turns, also
// while hidden, and keeps what code moved it to until the next turn.
TEST(RectTransformTest, OrientationLayoutFollowsTheScreenAsItTurns) {
    UiScene ui(1080, 1920);
    ui.canvas->scaleMode = Canvas::ScaleMode::FitReference;
    RectTransform& card = ui.Element("Card", {0, 200}, {600, 400});
    auto& shape = card.gameObject().AddComponent<OrientationLayout>();
    shape.portrait = OrientationLayout::Of(card);
    shape.landscape = shape.portrait;
    shape.landscape.anchorMin = shape.landscape.anchorMax = {0, 0.5f};
    shape.landscape.pivot = {0, 0.5f};
    shape.landscape.anchoredPosition = {40, 0};
    card.gameObject().SetActive(false);
    ui.Frame();
    ExpectRect(card.screenRect(), {240, 960, 600, 400});

    ui.Resize(1920, 1080);
    ui.Frame();
    card.gameObject().SetActive(true);
    ui.Frame();
    ExpectRect(card.screenRect(), {40, 340, 600, 400});

    card.anchoredPosition.x = 100;  // a slide
    ui.Frame();
    ExpectRect(card.screenRect(), {100, 340, 600, 400});
    ui.Resize(1080, 1920);
    ui.Frame();
    ExpectRect(card.screenRect(), {240, 960, 600, 400});
}

// A safe area keeps its element clear of what covers the screen's edges, in pixels whatever the
// canvas scale, and follows the insets as they change; one added later takes them at its start.
TEST(RectTransformTest, SafeAreaKeepsClearOfWhatCoversTheEdges) {
    UiScene ui(540, 960);  // canvas scale 0.5
    RectTransform& area = ui.Element("Safe", {0, 0}, {10, 10});
    area.gameObject().AddComponent<SafeArea>();
    ui.ui().SetSafeAreaInsets({0, 34, 0, 47});
    ui.Frame();
    ExpectRect(area.screenRect(), {0, 34, 540, 960 - 34 - 47});

    ui.ui().SetSafeAreaInsets({47, 21, 47, 0});  // turned, the notch on the left
    ui.Frame();
    ExpectRect(area.screenRect(), {47, 21, 540 - 94, 960 - 21});

    RectTransform& late = ui.Element("Late", {0, 0}, {10, 10});
    late.gameObject().AddComponent<SafeArea>();
    ui.Frame();
    ui.Frame();
    ExpectRect(late.screenRect(), {47, 21, 540 - 94, 960 - 21});
}

TEST(RectTransformTest, NestedElementsScaleAndResizeWithTheirParent) {
    UiScene ui;
    RectTransform& panel = ui.Element("Panel", {0, 0}, {400, 400});
    RectTransform& inner = ui.Element("Inner", {0, 0}, {0, 0}, &panel.transform());
    inner.Stretch(10);
    ui.Frame();
    // The panel covers 340 to 740 across and 760 to 1160 up; an inset of 10 on each side leaves
    // 380 by 380 from (350, 770).
    ExpectRect(inner.screenRect(), {350, 770, 380, 380});

    // The parent's scale applies around its pivot.
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    ui.Frame();
    // Halved about its centre the panel starts at (440, 860), and the inset shrinks with it from
    // 10 to 5.
    ExpectRect(inner.screenRect(), {445, 865, 190, 190});
    EXPECT_TRUE(inner.ContainsScreenPoint({540, 960}));
    // x = 400 lay inside the unscaled rectangle, so this fails if the hit test ignores the
    // parent's scale.
    EXPECT_FALSE(inner.ContainsScreenPoint({400, 960}));

    // Width with stretched anchors.
    inner.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    // `rect` is in the element's own units and is already right before the next frame; the screen
    // rectangle shows the parent's half scale, 50 pixels, once the layout has run.
    EXPECT_NEAR(inner.rect().width, 100.0f, 1e-3f);
    ui.Frame();
    EXPECT_NEAR(inner.screenRect().width, 50.0f, 1e-2f);
}

}  // namespace

namespace {

// The layout keeps a plan of the canvas's tree: elements moved to another parent, reordered,
// added or given a rectangle later must be laid out where they now belong.
TEST(RectTransformTest, LayoutFollowsTheTreeAsItChanges) {
    UiScene ui;
    RectTransform& left = ui.Element("Left", {-300, 0}, {200, 200});
    RectTransform& right = ui.Element("Right", {300, 0}, {200, 200});
    RectTransform& item = ui.Element("Item", {0, 50}, {50, 50}, &left.transform());
    ui.Frame();
    EXPECT_EQ(item.transform().position().x, 540.0f - 300.0f);
    // With false the item keeps its local placement instead of its place on the screen, so it
    // moves over with its new parent, from x = 240 to 840.
    item.transform().SetParent(&right.transform(), false);
    ui.Frame();
    EXPECT_EQ(item.transform().position().x, 540.0f + 300.0f);
    EXPECT_EQ(item.transform().position().y, 960.0f + 50.0f);

    GameObject& late = ui.scene.CreateGameObject("Late", &right.transform());
    // This frame lays out the tree while the object still has no rectangle, so adding one
    // afterwards has to be noticed.
    ui.Frame();
    RectTransform& lateRect = late.AddComponent<RectTransform>();
    lateRect.anchoredPosition = {10, 0};
    ui.Frame();
    EXPECT_EQ(late.transform().position().x, 540.0f + 300.0f + 10.0f);

    // Hidden elements stand in place when first laid out; moved while hidden, they are in
    // their new place by the end of the frame that shows them.
    GameObject& hidden = ui.Element("Hidden", {0, -500}, {100, 100}, &left.transform()).gameObject();
    hidden.SetActive(false);
    ui.Frame();
    EXPECT_EQ(hidden.transform().position().y, 960.0f - 500.0f);
    hidden.GetComponent<RectTransform>()->anchoredPosition = {0, -600};
    // A frame passes while the element is hidden and already moved, so the move must not be lost
    // before it is shown.
    ui.Frame();
    hidden.SetActive(true);
    ui.Frame();
    EXPECT_EQ(hidden.transform().position().y, 960.0f - 600.0f);

    // `right` is a dangling reference from here on; the rest of the test uses only `left`.
    ui.scene.DestroyImmediate(right.gameObject());
    left.anchoredPosition = {-100, 0};
    ui.Frame();
    EXPECT_EQ(left.transform().position().x, 540.0f - 100.0f) << "what is left is still laid out";
}

}  // namespace
