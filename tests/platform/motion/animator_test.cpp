// The animator: parameters, transitions, blending and bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "fixtures/animator_fixture.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/motion/animator.h"

namespace {

using platform::Animator;
using platform::AnimatorController;
using platform::AnimatorPose;
using platform::PoseFunction;

// The time one frame advances. The tests' numbers rest on it being 0.05 s: a 0.2 s blend gains
// 0.25 per frame.
constexpr float kDt = fixtures::AnimatorFixture::kDt;

// Puts "Body" at local x = `x` away from its rest: the bone's x reads back which state is showing.
PoseFunction BodyAt(float x) {
    // `x` is captured by value, so the function can outlive this call. The floats are ignored; the
    // first is the state's time, which StateSpeedCanFollowAParameter uses.
    return [x](AnimatorPose& pose, float, float) { pose.Move("Body", {x, 0.0f, 0.0f}); };
}

using fixtures::AnimatorFixture;

TEST_F(AnimatorFixture, TriggerFiresOneTransitionAndIsConsumed) {
    // Both directions wait for the same trigger, so one that was not cleared would bounce the
    // animator between the two states.
    graph->AddState("Idle", BodyAt(0.0f)).AddTransition("Run", 0.0f).WhenTrigger("isRunTrigger");
    graph->AddState("Run", BodyAt(1.0f)).AddTransition("Idle", 0.0f).WhenTrigger("isRunTrigger");
    animator.SetController(graph);
    Frames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");

    animator.SetTrigger("isRunTrigger");
    EXPECT_TRUE(animator.GetBool("isRunTrigger"));
    // With a blend duration of 0 the switch is complete within the frame that takes the trigger,
    // and the bone already shows the new state.
    Frames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Run");
    EXPECT_FLOAT_EQ(body.localPosition().x, 1.0f);
    EXPECT_FALSE(animator.GetBool("isRunTrigger")) << "consumed by the transition it fired";
    // The odd number matters: a trigger left set would flip the state each frame, Idle, Run, Idle,
    // and be caught. After two flips it would be back in Run and go unnoticed.
    Frames(3);
    EXPECT_EQ(animator.GetCurrentStateName(), "Run") << "the same trigger does not carry on back to Idle";

    // A trigger no transition can take stays set until one can (or it is reset).
    animator.SetTrigger("isReactionTrigger");
    Frames(2);
    EXPECT_TRUE(animator.GetBool("isReactionTrigger"));
    animator.ResetTrigger("isReactionTrigger");
    EXPECT_FALSE(animator.GetBool("isReactionTrigger"));
}

TEST_F(AnimatorFixture, IntegerConditionChoosesTheDeath) {
    graph->AddState("Idle", BodyAt(0.0f));
    for (int n = 1; n <= 3; ++n) {
        graph->AddState("Dead" + std::to_string(n), BodyAt(static_cast<float>(n)));
        // A transition needs all its conditions at once. The three share one trigger, and the
        // number decides which of them can take it.
        graph->AddAnyStateTransition("Dead" + std::to_string(n), 0.0f)
            .WhenTrigger("isDeadTrigger")
            .WhenEquals("Dead", n);
    }
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Setting the controller again starts over in the first state added, Idle, so each round
        // leaves from there and not from the last "Dead" state.
        animator.SetController(graph);
        Frames(1);
        animator.SetInteger("Dead", n);
        Frames(2);
        EXPECT_EQ(animator.GetCurrentStateName(), "Idle") << "the number alone does not fire";
        animator.SetTrigger("isDeadTrigger");
        Frames(1);
        EXPECT_EQ(animator.GetCurrentStateName(), "Dead" + std::to_string(n));
        EXPECT_FLOAT_EQ(body.localPosition().x, static_cast<float>(n));
        // Only triggers are used up by a transition; the integer keeps its value.
        EXPECT_EQ(animator.GetInteger("Dead"), n);
    }
}

// Follows one blend frame by frame. Body is at 0 in Idle and at 1 in Run, so its x equals the
// blend weight.
TEST_F(AnimatorFixture, BlendWeightRisesFromZeroToOneOverTheBlendDuration) {
    graph->AddState("Idle", BodyAt(0.0f)).AddTransition("Run", 0.2f).WhenTrigger("go");
    graph->AddState("Run", BodyAt(1.0f));
    animator.SetController(graph);
    Frames(1);
    animator.SetTrigger("go");

    // The frame that takes the trigger starts the blend at weight 0, and each later one adds 0.05
    // / 0.2 = 0.25. The fifth frame, after the loop, reaches 1 and ends the transition.
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f};
    for (float weight : expected) {
        Frames(1);
        SCOPED_TRACE(weight);
        EXPECT_TRUE(animator.IsInTransition());
        EXPECT_EQ(animator.GetCurrentStateName(), "Idle") << "the state being left";
        EXPECT_EQ(animator.GetNextStateName(), "Run");
        EXPECT_NEAR(animator.GetTransitionWeight(), weight, 1e-5f);
        EXPECT_NEAR(body.localPosition().x, weight, 1e-5f);
    }
    Frames(1);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.GetCurrentStateName(), "Run");
    EXPECT_EQ(animator.GetNextStateName(), "");
    EXPECT_FLOAT_EQ(body.localPosition().x, 1.0f);
}

TEST_F(AnimatorFixture, AnyStateTransitionsLeaveEveryStateButNotRestartTheirOwn) {
    graph->AddState("Idle", BodyAt(0.0f)).AddTransition("Run", 0.0f).WhenGreater("Speed", 0.1f);
    graph->AddState("Run", BodyAt(1.0f));
    graph->AddState("Hit", BodyAt(2.0f)).AddTransition("Idle", 0.0f).AfterTime(0.275f);
    graph->AddAnyStateTransition("Hit", 0.0f).WhenTrigger("hit");
    animator.SetController(graph);

    // Set before the first frame, so that frame already leaves Idle: transitions are tested from
    // the start.
    animator.SetFloat("Speed", 1.0f);
    Frames(1);
    ASSERT_EQ(animator.GetCurrentStateName(), "Run");
    animator.SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hit");

    // A second hit while in Hit is not taken (no transition to self): the state keeps its time.
    Frames(2);
    animator.SetTrigger("hit");
    Frames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
    // Entered at time 0, then 2 + 1 frames: 0.15 s. A restart would have put the time back to 0.
    EXPECT_NEAR(animator.GetCurrentStateTime(), 3 * kDt, 1e-5f);
    EXPECT_TRUE(animator.GetBool("hit"));
    // A trigger that was not taken stays set, and would fire as soon as the animator left Hit.
    animator.ResetTrigger("hit");

    // The way out waits for its exit time.
    Frames(2);
    EXPECT_EQ(animator.GetCurrentStateName(), "Hit");
    Frames(1);
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");

    // With ToSelf the state restarts.
    graph->AddState("Flinch", BodyAt(3.0f));
    graph->AddAnyStateTransition("Flinch", 0.0f).WhenTrigger("flinch").ToSelf();
    // The graph has changed, so the controller is set again; this also leaves whatever state was
    // playing.
    animator.SetController(graph);
    animator.SetTrigger("flinch");
    Frames(3);
    EXPECT_EQ(animator.GetCurrentStateName(), "Flinch");
    animator.SetTrigger("flinch");
    Frames(1);
    // The time had been growing since Flinch was entered, so 0 can only mean a restart.
    EXPECT_NEAR(animator.GetCurrentStateTime(), 0.0f, 1e-6f);
}

TEST_F(AnimatorFixture, AnInterruptedBlendFadesOutFromWhereItHadGot) {
    graph->AddState("A", BodyAt(0.0f)).AddTransition("B", 0.4f).WhenTrigger("toB");
    graph->AddState("B", BodyAt(1.0f));
    graph->AddState("C", BodyAt(-1.0f));
    graph->AddAnyStateTransition("C", 0.2f).WhenTrigger("toC");
    animator.SetController(graph);
    Frames(1);
    animator.SetTrigger("toB");
    // 0.4 s is 8 steps, and the first frame has weight 0: 0, 0.125, 0.25, 0.375, 0.5.
    Frames(5);  // halfway to B
    ASSERT_NEAR(body.localPosition().x, 0.5f, 1e-5f);

    animator.SetTrigger("toC");
    Frames(1);
    // Once interrupted, B counts as the state being left, although it had only half arrived.
    EXPECT_EQ(animator.GetCurrentStateName(), "B");
    EXPECT_EQ(animator.GetNextStateName(), "C");
    // Starting from a full B would show 1.0 and from A 0.0, both well outside the tolerance.
    EXPECT_NEAR(body.localPosition().x, 0.5f, 0.1f) << "no jump when interrupted";
    // With the frame above this makes five: weight 0, then four steps of 0.25 up to 1.
    Frames(4);
    EXPECT_EQ(animator.GetCurrentStateName(), "C");
    EXPECT_FLOAT_EQ(body.localPosition().x, -1.0f);
}

TEST_F(AnimatorFixture, FigureMotionCarriesEveryPartAndBonesReturnToRest) {
    // RotateFigure turns the whole figure about its origin, moving the parts as well as tilting
    // them. A quarter turn about x carries a point at height h to z = h, so the head goes from (0,
    // 1.6, 0) to (0, 0, 1.6).
    graph->AddState("Lying", [](AnimatorPose& pose, float, float) {
        pose.RotateFigure({90.0f, 0.0f, 0.0f});  // forward onto the face
        pose.Rotate("ArmL", {0.0f, 0.0f, 45.0f});
    });
    graph->AddState("Standing", BodyAt(0.0f));
    animator.SetController(graph);
    Frames(1);
    // The head, 1.6 up, now lies 1.6 ahead; the arm turns with the figure and on its own.
    EXPECT_NEAR(head.localPosition().y, 0.0f, 1e-5f);
    EXPECT_NEAR(head.localPosition().z, 1.6f, 1e-5f);
    EXPECT_NEAR(legR.localPosition().z, 0.8f, 1e-5f);
    // Both turns have to count: 90 degrees about x combined with 45 about z is one turn of about
    // 98 degrees.
    EXPECT_GT(glm::angle(armL.localRotation()), glm::radians(90.0f));

    // Play changes state directly; the graph has no transition between the two.
    animator.Play("Standing");
    Frames(1);
    // Standing mentions neither head, arm nor leg. They return because a pose starts from the rest
    // position and not from the previous frame, so a state need not undo what another did.
    EXPECT_NEAR(glm::length(head.localPosition() - glm::vec3(0.0f, 1.6f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::angle(armL.localRotation()), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::angle(legR.localRotation()), 0.0f, 1e-3f);
}

TEST_F(AnimatorFixture, ReportsWhatTheGraphGetsWrongOnce) {
    // Has to exist before SetController, which already reports the transition to a missing state.
    platform::LogCapture log;
    graph->AddState("Idle", [](AnimatorPose& pose, float, float) { pose.Move("Tail", {1.0f, 0.0f, 0.0f}); });
    graph->AddState("Run").AddTransition("Sprint");
    animator.SetController(graph);
    EXPECT_TRUE(log.Contains("'Sprint'"));
    // Three frames meet the missing bone three times, yet it may be reported only once.
    Frames(3);
    EXPECT_TRUE(log.Contains("'Tail'"));

    // The first SetFloat changes the parameter from integer to float and warns; the second finds a
    // float and stays quiet.
    animator.SetInteger("Speed", 2);
    animator.SetFloat("Speed", 2.5f);
    animator.SetFloat("Speed", 3.0f);
    EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 3.0f);
    // Reading an unknown parameter gives 0 or false without a warning and does not create it.
    EXPECT_EQ(animator.GetInteger("Absent"), 0);
    EXPECT_FALSE(animator.GetBool("Absent"));
    EXPECT_FALSE(animator.HasParameter("Absent"));
    // An unknown state name leaves the current state playing.
    animator.Play("Nowhere");
    EXPECT_EQ(animator.GetCurrentStateName(), "Idle");
    // Missing state, missing bone, the type change, the unknown Play: each said once.
    EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 4);
}

TEST_F(AnimatorFixture, StateSpeedCanFollowAParameter) {
    auto& run = graph->AddState("Run", [](AnimatorPose& pose, float time, float) {
        pose.Move("Body", {time, 0.0f, 0.0f});
    });
    // The parameter scales how fast the state's time runs: 4 frames of 0.05 s at speed 2 give 0.4,
    // which the pose shows as x.
    run.speedParameter = "Speed";
    animator.SetController(graph);
    animator.SetFloat("Speed", 2.0f);
    Frames(4);
    EXPECT_NEAR(body.localPosition().x, 4 * kDt * 2.0f, 1e-5f);
    // The animator's own speed works on top of the state's. At 0 the time stands still at 0.4, so
    // the pose holds and does not fall back to rest.
    animator.SetSpeed(0.0f);
    Frames(4);
    EXPECT_NEAR(body.localPosition().x, 4 * kDt * 2.0f, 1e-5f) << "speed 0 freezes the pose";
}

TEST_F(AnimatorFixture, PoseRecordsSwingAsSines) {
    // positionSwing is the amplitude of a sine added to the bone's rest position, while `rotation`
    // is a fixed offset. Head rests at 1.6 and swings by 0.1, between 1.5 and 1.7.
    graph->AddState("Bob", platform::PoseRecord{{
                               {.bone = "Head", .positionSwing = {0.0f, 0.1f, 0.0f}, .frequency = 5.0f},
                               {.bone = "ArmL", .rotation = {10.0f, 0.0f, 0.0f}},
                           }});
    animator.SetController(graph);
    Frames(1);  // a quarter of a 5 Hz cycle: the top of the bob
    // At 0.05 s the sine of a quarter cycle is 1, giving 1.6 + 0.1. Two frames later, at 0.15 s,
    // it is -1, giving 1.5.
    EXPECT_NEAR(head.localPosition().y, 1.7f, 1e-5f);
    EXPECT_NEAR(glm::degrees(glm::angle(armL.localRotation())), 10.0f, 1e-3f);
    Frames(2);  // three quarters: the bottom
    EXPECT_NEAR(head.localPosition().y, 1.5f, 1e-5f);
}

}  // namespace
