// The runner's and the swipe hint's poses on the engine's animator.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/humanoid_poses.h"
#include "content/swipe_hint_poses.h"
#include "fixtures/animator_fixture.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/motion/animator.h"

namespace {

using platform::Animator;
using platform::AnimatorController;
using platform::PoseFunction;

// The fixture's own time step, used below to turn pose lengths in seconds into numbers of frames.
constexpr float kDt = fixtures::AnimatorFixture::kDt;

using fixtures::AnimatorFixture;

// --- ready-made poses ----------------------------------------------------------------

struct DeathCase {
    const char* name;
    PoseFunction pose;
    float headZSign;  // where the head ends up along the facing: behind (-1), ahead (1), either (0)
};

// The three deaths share one figure and one controller, so each begins where the last one left the
// body. Play has to restart the motion from any pose for the checks to hold.
TEST_F(AnimatorFixture, EachDeathEndsLyingDownTheWayItSays) {
    const DeathCase deaths[] = {
        {"DeathFallBack", content::HumanoidPoses::DeathFallBack(), -1.0f},
        {"DeathFallForward", content::HumanoidPoses::DeathFallForward(), 1.0f},
        {"DeathSpin", content::HumanoidPoses::DeathSpin(), 0.0f},
    };
    for (const DeathCase& death : deaths)
        graph->AddState(death.name, death.pose);
    animator.SetController(graph);
    for (const DeathCase& death : deaths) {
        SCOPED_TRACE(death.name);
        animator.Play(death.name);
        // The cast drops a fraction of a frame. The two extra frames make up for it and carry the
        // animator past the end of the pose.
        Frames(static_cast<int>(content::HumanoidPoses::kDeathLength / kDt) + 2);
        EXPECT_LT(head.localPosition().y, 0.5f) << "the head is down near the ground";
        EXPECT_GT(head.localPosition().y, -0.05f) << "and not under it";
        if (death.headZSign != 0.0f) {
            // Multiplying by the sign lets one comparison serve both directions: a head at z =
            // -1.3 after a fall backwards gives -1.3 * -1 = 1.3, which passes. The spin has sign 0
            // and is left out, as it may end either way.
            EXPECT_GT(head.localPosition().z * death.headZSign, 1.0f);
        }
        const glm::vec3 held = head.localPosition();
        // Ten frames beyond the end show that the body neither loops back nor drifts.
        Frames(10);
        EXPECT_NEAR(glm::length(head.localPosition() - held), 0.0f, 1e-4f) << "the last pose holds";
    }
}

TEST_F(AnimatorFixture, RunSwingsLimbsInOppositionAndHitSettlesBack) {
    graph->AddState("Run", content::HumanoidPoses::Run());
    graph->AddState("Hit", content::HumanoidPoses::Hit());
    animator.SetController(graph);
    // The largest swing is kept because limbs that never moved would satisfy each of the
    // opposition checks in the loop with zeros.
    float largest = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The swings as the pose wrote them, before the figure's lean.
        auto swing = [&](const char* bone) { return animator.pose().Find(bone)->rotation.x; };
        EXPECT_NEAR(swing("LegL"), -swing("LegR"), 1e-4f) << "one leg forward while the other is back";
        // The product is positive when both swings have the same sign. Zero is allowed for the
        // moment when the limbs pass each other.
        EXPECT_GE(swing("ArmL") * swing("LegR"), 0.0f) << "each arm swings with the other leg";
        EXPECT_GE(swing("ArmR") * swing("LegL"), 0.0f);
        largest = std::max(largest, std::fabs(swing("LegL")));
    }
    EXPECT_GT(largest, 20.0f);

    animator.Play("Hit");
    Frames(2);
    // (0, 1.6, 0) is the head's resting place. Two frames into the hit it has to be visibly away
    // from it.
    EXPECT_GT(glm::length(head.localPosition() - glm::vec3(0.0f, 1.6f, 0.0f)), 0.05f) << "a visible flinch";
    // With the two frames already run, this passes the end of the hit, and the head has to be back
    // at rest.
    Frames(static_cast<int>(content::HumanoidPoses::kHitLength / kDt));
    EXPECT_NEAR(glm::length(head.localPosition() - glm::vec3(0.0f, 1.6f, 0.0f)), 0.0f, 1e-3f);
}

TEST(SwipeHintPoses, HandSlidesBetweenBothEnds) {
    platform::Scene scene;
    platform::GameObject& hint = scene.CreateGameObject("SwipeHint");
    // The animator sits on the parent, and the pose moves this child, so the hand has to hang
    // below the hint.
    platform::Transform& hand = scene.CreateGameObject("Hand", &hint.transform()).transform();
    hand.SetLocalPosition({0.0f, -200.0f, 0.0f});
    auto graph = std::make_shared<AnimatorController>();
    // The first argument is the reach to each side, so 300 gives a path from -300 to 300.
    graph->AddState("Slide", content::SwipeHintPoses::Slide(300.0f, 0.5f));
    Animator& animator = hint.AddComponent<Animator>();
    animator.SetController(graph);
    float lowest = 0.0f, highest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        scene.Frame(1.0f / 60.0f);
        lowest = std::min(lowest, hand.localPosition().x);
        highest = std::max(highest, hand.localPosition().x);
        // The slide may only change x. The height set above has to survive each frame.
        ASSERT_FLOAT_EQ(hand.localPosition().y, -200.0f);
    }
    // Two seconds are sampled frame by frame, and a frame need not fall exactly on a turning
    // point, hence the tolerance of one unit.
    EXPECT_NEAR(lowest, -300.0f, 1.0f);
    EXPECT_NEAR(highest, 300.0f, 1.0f);
}

}  // namespace
