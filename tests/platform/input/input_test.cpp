/*
 * Plays raw pointer, key and touch events into an Input and checks what it reports frame by frame.
 * The tests share one loop: inject events, call BeginFrame, then read the getters, because
 * injected events become visible when a frame begins. Each test builds its own Input, so no held
 * button or live finger carries over to another test.
 */
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace {

using namespace platform;

TEST(InputTest, ButtonEdgesLastOneFrameAndFollowInjectionOrder) {
    Input input;
    input.PointerButton(2, true, {10, 20});
    EXPECT_FALSE(input.GetMouseButton(2)) << "nothing is seen before the frame begins";
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(2));
    EXPECT_TRUE(input.GetMouseButton(2));
    EXPECT_EQ(input.mousePosition(), glm::vec2(10, 20));

    // With nothing injected, this frame clears the down edge but keeps the held state, so the two
    // must be stored apart.
    input.BeginFrame();
    EXPECT_FALSE(input.GetMouseButtonDown(2));
    EXPECT_TRUE(input.GetMouseButton(2)) << "held across frames";

    input.PointerButton(2, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonUp(2));
    EXPECT_FALSE(input.GetMouseButton(2));

    // A click between two frames shows both edges in one frame.
    input.PointerButton(0, true);
    input.PointerButton(0, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonDown(7)) << "unknown buttons read as up";
}

TEST(InputTest, ScrollAndPointerDeltaAreThisFramesOnly) {
    Input input;
    input.PointerMove({100, 100});
    input.BeginFrame();
    // The previous frame ended at (100, 100), so the delta is (130 - 100, 90 - 100) = (30, -10).
    // The two scroll steps add up: 1 + 2 = 3.
    input.PointerMove({130, 90});
    input.Scroll({0, 1});
    input.Scroll({0, 2});
    input.BeginFrame();
    EXPECT_EQ(input.mouseDelta(), glm::vec2(30, -10));
    EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0, 3));
    input.BeginFrame();
    EXPECT_EQ(input.mouseDelta(), glm::vec2(0, 0));
    EXPECT_EQ(input.mouseScrollDelta(), glm::vec2(0, 0));
}

TEST(InputTest, KeysIgnoreAutoRepeat) {
    Input input;
    input.Key(KeyCode::Backquote, true);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Backquote));
    input.Key(KeyCode::Backquote, true);  // repeat
    input.BeginFrame();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Backquote));
    EXPECT_TRUE(input.GetKey(KeyCode::Backquote));
    input.Key(KeyCode::Backquote, false);
    input.BeginFrame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Backquote));
    EXPECT_FALSE(input.anyKey());
}

TEST(InputTest, TouchPhasesAndDeltasPerFrame) {
    Input input;
    input.TouchDown(7, {100, 200});
    input.BeginFrame();
    // ASSERT stops the test here, since GetTouch(0) needs a touch at index 0. The index is a
    // position in the list; fingerId 7 is the identity.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);

    input.TouchMove(7, {110, 200});
    input.TouchMove(7, {125, 190});
    // Both moves fold into one delta from last frame's (100, 200) to (125, 190). Measuring from
    // the middle position would give (15, -10).
    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(25, -10));

    input.BeginFrame();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(0, 0));

    // A lifted finger stays listed for one frame so callers can see Ended, then drops out.
    input.TouchUp(7, {125, 190});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);

    // Down and up between two frames: a Began frame, then an Ended frame.
    input.TouchDown(8, {5, 5});
    input.TouchUp(8, {5, 5});
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.BeginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    input.BeginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
