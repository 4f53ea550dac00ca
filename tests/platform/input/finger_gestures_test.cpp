/*
 * Drives LeanTouch with made-up touches and mouse presses and checks the finger events it raises.
 * A test records input on the UI scene, then runs a frame; only that frame turns the input into
 * events, which the fixture's listeners copy into lists. The tests then read those lists by index,
 * so the number of frames run decides which entry belongs to which step. Covered are pixel and
 * scaled movement, taps, the mouse as a finger, switching the component off and on, and touches
 * that land on the interface.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/ui_fixture.h"
#include "platform/input/finger_gestures.h"

namespace {

using namespace platform;
using ui_test::UiScene;

// Fingers are stored as copies, so each entry keeps the state of its own frame while the live
// finger moves on.
struct Seen {
    std::vector<LeanFinger> down, update, up, tap;
};

class FingerGesturesTest : public ::testing::Test {
  protected:
    FingerGesturesTest() : ui(1080, 1920) {
        touch = &ui.scene.CreateGameObject("Player").AddComponent<LeanTouch>();
        LeanTouch::OnFingerDown(ui.scene).AddListener(
            [this](const LeanFinger& f) { seen.down.push_back(f); });
        LeanTouch::OnFingerUpdate(ui.scene).AddListener(
            [this](const LeanFinger& f) { seen.update.push_back(f); });
        LeanTouch::OnFingerUp(ui.scene).AddListener([this](const LeanFinger& f) { seen.up.push_back(f); });
        LeanTouch::OnFingerTap(ui.scene).AddListener([this](const LeanFinger& f) { seen.tap.push_back(f); });
    }

    UiScene ui;
    LeanTouch* touch = nullptr;
    Seen seen;
};

TEST_F(FingerGesturesTest, DragGivesPixelAndScaledDeltasAndUpdatesEveryFrameWhileDown) {
    ui.input.TouchDown(3, {500, 900});
    ui.Frame();
    ASSERT_EQ(seen.down.size(), 1u);
    // The landing frame raises an update as well as the down event, with no movement yet, so
    // update[0] belongs to the landing and update[1] to the first move.
    ASSERT_EQ(seen.update.size(), 1u);
    EXPECT_EQ(seen.update[0].Index, 3);
    EXPECT_EQ(seen.update[0].ScreenDelta(), glm::vec2(0, 0));

    ui.input.TouchMove(3, {654, 890});
    ui.Frame();
    ASSERT_EQ(seen.update.size(), 2u);
    EXPECT_EQ(seen.update[1].ScreenDelta(), glm::vec2(154, -10));
    EXPECT_FLOAT_EQ(seen.update[1].ScaledDelta().x, 154.0f)
        << "at the reference height pixels are scaled units";

    // Resting finger: an update each frame, with no movement.
    ui.Frames(3);
    ASSERT_EQ(seen.update.size(), 5u);
    for (size_t i = 2; i < 5; ++i)
        EXPECT_EQ(seen.update[i].ScreenDelta(), glm::vec2(0, 0));
    EXPECT_TRUE(seen.up.empty());

    ui.input.TouchUp(3, {654, 890});
    ui.Frame();
    ASSERT_EQ(seen.up.size(), 1u);
    // The swipe runs from landing to release, (654 - 500, 890 - 900), although the finger rested
    // in the last frames.
    EXPECT_EQ(seen.up[0].SwipeScreenDelta(), glm::vec2(154, -10));
    // Six frames have run since the touch, but the landing frame counts as age zero, which leaves
    // five steps.
    EXPECT_NEAR(seen.up[0].Age, 5.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(seen.tap.empty()) << "travelled too far for a tap";

    ui.Frames(2);
    EXPECT_EQ(seen.update.size(), 6u) << "no updates once lifted (the release frame has the last one)";
}

TEST_F(FingerGesturesTest, SameFractionOfTheScreenGivesTheSameScaledDeltaOnAnySize) {
    struct Case {
        int width, height;
    };
    // Scaled movement is pixels * 1920 / height. At 960 high a twentieth is 48 pixels, times 2 is
    // 96; at 1600 it is 80, times 1.2 is 96. The last size has other proportions, so scaling by
    // width would give 80 * 1080 / 720 = 120 and fail.
    for (const Case c : {Case{1080, 1920}, Case{540, 960}, Case{720, 1600}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Empties the lists so that index 1 is the move at this size, not at an earlier one.
        seen = {};
        ui.Resize(c.width, c.height);
        const float h = static_cast<float>(c.height);
        ui.input.TouchDown(1, {100, 0.25f * h});
        ui.Frame();
        ui.input.TouchMove(1, {100 + 0.05f * h, 0.25f * h});  // a twentieth of the height
        ui.Frame();
        ui.input.TouchUp(1, {100 + 0.05f * h, 0.25f * h});
        ui.Frame();
        ASSERT_GE(seen.update.size(), 2u);
        EXPECT_NEAR(seen.update[1].ScreenDelta().x, 0.05f * h, 1e-3f);
        EXPECT_NEAR(seen.update[1].ScaledDelta().x, 96.0f, 1e-3f);
    }
}

TEST_F(FingerGesturesTest, DisabledComponentRaisesNothing) {
    touch->SetEnabled(false);
    ui.input.TouchDown(1, {100, 100});
    ui.Frame();
    ui.input.TouchMove(1, {300, 100});
    ui.Frame();
    ui.input.TouchUp(1, {300, 100});
    ui.Frame();
    EXPECT_TRUE(seen.down.empty());
    EXPECT_TRUE(seen.update.empty());
    EXPECT_TRUE(seen.up.empty());

    // Back on while a finger rests: no jump for the movement made while it was off.
    ui.input.TouchDown(2, {100, 100});
    ui.Frame();
    ui.input.TouchMove(2, {400, 100});
    ui.Frame();
    // The finger landed and moved 300 pixels while the component was off. Its first update must
    // start from where it is now; measured from the landing point it would make whatever follows
    // the finger jump.
    touch->SetEnabled(true);
    ui.Frame();
    ASSERT_EQ(seen.update.size(), 1u);
    EXPECT_EQ(seen.update[0].ScreenDelta(), glm::vec2(0, 0));
}

TEST_F(FingerGesturesTest, MouseIsOneFingerOnlyWithoutTouchesAndQuickPressIsATap) {
    ui.input.PointerButton(0, true, {200, 300});
    ui.Frame();
    ASSERT_EQ(seen.down.size(), 1u);
    EXPECT_EQ(seen.down[0].Index, LeanFinger::kMouseIndex);
    // Lifted one frame later and 2 pixels away, which is short and still enough for a tap. The
    // ordinary up event is raised as well.
    ui.input.PointerButton(0, false, {202, 300});
    ui.Frame();
    ASSERT_EQ(seen.tap.size(), 1u);
    EXPECT_EQ(seen.up.size(), 1u);

    // With a touch on the screen the held mouse is not a finger.
    seen = {};
    ui.input.PointerButton(0, true, {10, 10});
    ui.input.TouchDown(5, {600, 600});
    ui.Frame();
    ASSERT_EQ(seen.down.size(), 1u);
    EXPECT_EQ(seen.down[0].Index, 5);
    EXPECT_EQ(LeanTouch::GetFingers(ui.scene).size(), 1u);
}

TEST_F(FingerGesturesTest, StartedOverGuiMarksFingersThatLandOnTheInterface) {
    // On the 1080 by 1920 screen the panel covers x from 340 to 740 and y from 760 to 1160, so the
    // centre lies on it and (50, 50) does not.
    ui.Panel("Panel", {0, 0}, {400, 400});  // centred on the screen
    ui.Frame();
    ui.input.TouchDown(1, ui_test::kCenter);
    ui.input.TouchDown(2, {50, 50});
    ui.Frame();
    ASSERT_EQ(seen.down.size(), 2u);
    EXPECT_TRUE(seen.down[0].StartedOverGui);
    EXPECT_FALSE(seen.down[1].StartedOverGui);
    // Passing true leaves out fingers that started over the interface, so a drag on a panel does
    // not also steer.
    const auto steering = LeanTouch::GetFingers(ui.scene, true);
    ASSERT_EQ(steering.size(), 1u);
    EXPECT_EQ(steering[0]->Index, 2);
}

}  // namespace
