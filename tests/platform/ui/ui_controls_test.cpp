#include <gtest/gtest.h>

#include <vector>

#include "fixtures/ui_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/joystick.h"
#include "platform/ui/toggle.h"

namespace {

using namespace platform;
using ui_test::kCenter;
using ui_test::UiScene;

class UiControlsTest : public ::testing::Test {
  protected:
    UiControlsTest() {
        Image& face = ui.Panel("Button", {0, 0}, {300, 120});
        button = &face.gameObject().AddComponent<Button>();
        button->onClick.AddListener([this] { ++clicks; });
        ui.Frame();
    }

    UiScene ui;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(UiControlsTest, ButtonClicksOnReleaseOverItselfWhileInteractable) {
    ui.input.PointerButton(0, true, kCenter);
    ui.Frame();
    EXPECT_EQ(clicks, 0) << "a press alone is not a click";
    EXPECT_TRUE(button->pressed());
    ui.input.PointerButton(0, false, kCenter + glm::vec2(100, 0));  // still on the button
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed());

    // Released elsewhere: no click.
    ui.input.PointerButton(0, true, kCenter);
    ui.Frame();
    ui.input.PointerButton(0, false, {50, 50});
    ui.Frame();
    EXPECT_EQ(clicks, 1);

    // Pressed elsewhere and released over it: no click either.
    ui.input.PointerButton(0, true, {50, 50});
    ui.Frame();
    ui.input.PointerButton(0, false, kCenter);
    ui.Frame();
    EXPECT_EQ(clicks, 1);

    // Not interactable: nothing, and it shows greyed.
    button->SetInteractable(false);
    ui.Tap(kCenter);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->disabledColor);

    // A canvas group above it turning interaction off counts as well.
    button->SetInteractable(true);
    auto& group = ui.canvas->gameObject().AddComponent<CanvasGroup>();
    group.interactable = false;
    ui.Tap(kCenter);
    EXPECT_EQ(clicks, 1);
    group.interactable = true;
    ui.Tap(kCenter);
    EXPECT_EQ(clicks, 2);

    // A touch works as the mouse does.
    ui.input.TouchDown(4, kCenter);
    ui.Frame();
    ui.input.TouchUp(4, kCenter);
    ui.Frame();
    EXPECT_EQ(clicks, 3);
}

TEST_F(UiControlsTest, TheNearestDecidingCanvasGroupSetsTheTint) {
    // Groups on a panel between the canvas and a button, changed while the tree stays as it is.
    Image& panel = ui.Panel("Panel", {0, -400}, {600, 300});
    Image& face = ui.Panel("Inner", {0, 0}, {300, 120}, &panel.transform());
    Button& inner = face.gameObject().AddComponent<Button>();
    auto& outer = ui.canvas->gameObject().AddComponent<CanvasGroup>();
    auto& middle = panel.gameObject().AddComponent<CanvasGroup>();
    struct Case {
        bool outer, middle, middleIgnoresParents, middleEnabled, usable;
    };
    for (const Case c : {Case{true, true, false, true, true}, Case{false, true, false, true, false},
                         Case{true, false, false, true, false}, Case{false, true, true, true, true},
                         Case{false, false, true, true, false}, Case{false, false, true, false, false},
                         Case{true, false, false, false, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.outer << c.middle << c.middleIgnoresParents << c.middleEnabled);
        outer.interactable = c.outer;
        middle.interactable = c.middle;
        middle.ignoreParentGroups = c.middleIgnoresParents;
        middle.SetEnabled(c.middleEnabled);
        ui.Frame();
        EXPECT_EQ(face.tint(), c.usable ? inner.normalColor : inner.disabledColor);
        EXPECT_EQ(inner.IsInteractable(), c.usable);
    }
}

// The layout re-plans only the trees that changed and takes the rest over: groups and buttons
// of the panels it takes over must keep deciding the tints they did, wherever the panels now
// stand in the plan.
TEST_F(UiControlsTest, PanelsTakenOverByANewPlanKeepTheirGroupsAndButtons) {
    struct Panel {
        CanvasGroup* group;
        std::vector<Button*> buttons;
    };
    auto makePanel = [&](const std::string& name, bool usable, int buttons) {
        Image& panel = ui.Panel(name, {0, 0}, {600, 300});
        Panel p{&panel.gameObject().AddComponent<CanvasGroup>(), {}};
        p.group->interactable = usable;
        for (int i = 0; i < buttons; ++i) {
            Image& face = ui.Panel(name + std::to_string(i), {0, 0}, {100, 50}, &panel.transform());
            p.buttons.push_back(&face.gameObject().AddComponent<Button>());
        }
        return p;
    };
    auto expectTints = [](const Panel& p, bool usable) {
        for (Button* b : p.buttons)
            EXPECT_EQ(b->GetComponent<Image>()->tint(), usable ? b->normalColor : b->disabledColor)
                << b->gameObject().name();
    };
    const Panel off = makePanel("Off", false, 2);
    const Panel on = makePanel("On", true, 3);
    ui.Frame();
    expectTints(off, false);
    expectTints(on, true);

    // A new panel planned ahead of both, a button of one gone, one added to the other.
    Panel first = makePanel("First", false, 1);
    first.group->transform().SetSiblingIndex(0);
    ui.scene.DestroyImmediate(on.buttons[0]->gameObject());
    Panel late = off;
    Image& face = ui.Panel("OffLate", {0, 0}, {100, 50}, &off.group->transform());
    late.buttons.push_back(&face.gameObject().AddComponent<Button>());
    ui.Frame();
    expectTints(first, false);
    expectTints(late, false);
    expectTints(Panel{on.group, {on.buttons[1], on.buttons[2]}}, true);
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->normalColor);

    // Flipping the groups now must reach the buttons through the plan that was taken over.
    off.group->interactable = true;
    on.group->interactable = false;
    ui.Frame();
    expectTints(late, true);
    expectTints(Panel{on.group, {on.buttons[1], on.buttons[2]}}, false);
    expectTints(first, false);

    // A face given to a button later takes its tint.
    RectTransform& bare = ui.Element("Bare", {0, 300}, {100, 50}, &off.group->transform());
    Button& plain = bare.gameObject().AddComponent<Button>();
    ui.Frame();
    Image& lateFace = bare.gameObject().AddComponent<Image>();
    lateFace.SetTint(glm::vec4(0.0f));
    ui.Frame();
    EXPECT_EQ(lateFace.tint(), plain.normalColor);

    // A group above the canvas, added after the plan was made, reaches every button below it.
    GameObject& screen = ui.scene.CreateGameObject("Screen");
    ui.canvas->transform().SetParent(&screen.transform(), false);
    ui.Frame();
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->normalColor);
    screen.AddComponent<CanvasGroup>().interactable = false;
    ui.Frame();
    EXPECT_EQ(button->GetComponent<Image>()->tint(), button->disabledColor);
    expectTints(late, false);
}

TEST_F(UiControlsTest, ToggleFlipsRaisesItsListAndShowsItsGraphic) {
    Image& face = ui.Panel("Toggle", {0, 400}, {120, 120});
    Image& check = ui.Panel("Check", {0, 0}, {80, 80}, &face.transform());
    check.raycastTarget = false;
    Toggle& toggle = face.gameObject().AddComponent<Toggle>();
    toggle.graphic = &check;
    std::vector<bool> changes;
    toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    ui.Frame();
    ASSERT_TRUE(toggle.isOn());

    const glm::vec2 at = kCenter + glm::vec2(0, 400);
    ui.Tap(at);
    EXPECT_FALSE(toggle.isOn());
    EXPECT_FALSE(check.enabled());
    ui.Tap(at);
    EXPECT_TRUE(toggle.isOn());
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));

    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.enabled());
    EXPECT_EQ(changes.size(), 2u) << "without notify raises nothing";
    toggle.SetIsOn(false);
    EXPECT_EQ(changes.size(), 2u) << "no change, no event";
}

TEST_F(UiControlsTest, RaycastSeesPanelsNotTheSceneBehindAndHonoursCanvasGroups) {
    // The button sits on a panel; a 3D object elsewhere in the scene is never hit.
    Image& panel = ui.Panel("Panel", {0, 0}, {600, 600});
    panel.transform().SetAsFirstSibling();  // under the button
    ui.scene.CreateGameObject("Cube").transform().SetPosition({540, 960, 0});
    UiSystem& sys = ui.ui();

    auto hits = sys.RaycastAll(kCenter);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject, &button->gameObject()) << "topmost first";
    EXPECT_EQ(hits[1].graphic, &panel);
    EXPECT_TRUE(sys.IsPointerOverUI(kCenter + glm::vec2(250, 250)));  // panel only
    EXPECT_FALSE(sys.IsPointerOverUI({20, 20}));

    // Pointer at the current mouse position.
    ui.input.PointerMove(kCenter);
    ui.Frame();
    EXPECT_TRUE(sys.IsPointerOverUI());

    // A group that lets ray-casts through hides the panel from them; inactive objects and
    // graphics without raycastTarget are not hit either.
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    EXPECT_FALSE(sys.IsPointerOverUI(kCenter + glm::vec2(250, 250)));
    group.blocksRaycasts = true;
    panel.raycastTarget = false;
    EXPECT_FALSE(sys.IsPointerOverUI(kCenter + glm::vec2(250, 250)));
    button->gameObject().SetActive(false);
    EXPECT_FALSE(sys.IsPointerOverUI(kCenter));
}

TEST_F(UiControlsTest, JoystickDeflectionFollowsTheDragClampedToOne) {
    Image& area = ui.Panel("Joystick", {0, -600}, {400, 400});
    RectTransform& knob = ui.Element("Handle", {0, 0}, {120, 120}, &area.transform());
    Joystick& stick = area.gameObject().AddComponent<Joystick>();
    stick.handle = &knob;
    ui.Frame();
    const glm::vec2 center = kCenter + glm::vec2(0, -600);  // radius 200 on screen at scale 1

    ui.input.TouchDown(1, center + glm::vec2(100, 0));
    ui.Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
    EXPECT_NEAR(stick.Vertical(), 0.0f, 1e-4f);
    EXPECT_NEAR(knob.anchoredPosition.x, 100.0f, 1e-3f);

    struct Case {
        glm::vec2 offset;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {{0, -100}, {0, -0.5f}},
        {{1000, 0}, {1, 0}},             // far outside: clamped
        {{-600, 800}, {-0.6f, 0.8f}},    // direction kept, length 1
        {{-100, -100}, {-0.5f, -0.5f}},  // inside: as is
    };
    for (const Case& c : cases) {
        ui.input.TouchMove(1, center + c.offset);
        ui.Frame();
        EXPECT_NEAR(stick.Horizontal(), c.expected.x, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(stick.Vertical(), c.expected.y, 1e-4f) << c.offset.x << "," << c.offset.y;
        EXPECT_LE(glm::length(stick.Direction()), 1.0f + 1e-5f);
    }

    ui.input.TouchUp(1, center);
    ui.Frame();
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0));
    EXPECT_EQ(knob.anchoredPosition, glm::vec2(0, 0));

    // The same drag on a half-size screen reads the same: the stick scales with the canvas.
    ui.Resize(540, 960);
    ui.Frame();
    const glm::vec2 small = center * 0.5f;
    ui.input.TouchDown(2, small + glm::vec2(50, 0));
    ui.Frame();
    EXPECT_NEAR(stick.Horizontal(), 0.5f, 1e-4f);
}

}  // namespace
