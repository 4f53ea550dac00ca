/*
 * Steps a scene frame by frame and checks where tweens have put their targets, when their
 * callbacks fire and what their handles report. Tweens are started through the Tweens functions,
 * configured by chained calls and advanced by Scene::Frame, while the scene's TweenManager counts
 * and kills them. The fixture gives each test a fresh scene, one target and that manager. Times
 * are chosen as whole numbers of 1/60 s frames, so a test can name the exact frame on which
 * something must happen. A separate test covers the material properties that the colour tweens
 * write to, and the last one covers tweens that rest far from a focus.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/motion/tween_manager.h"
#include "platform/motion/tweens.h"
#include "platform/render/material.h"
#include "platform/render/material_tweens.h"

namespace {

using namespace platform;

// One second is 60 frames, so 0.25 s is 15 frames and 0.5 s is 30; the frame counts in the tests
// rest on this.
constexpr float kFrame = 1.0f / 60.0f;

// A component that owns a material, as a renderer does.
struct MaterialHolder : Behaviour {
    // Its address also serves as the key by which KillByKey finds the colour tweens running on it.
    Material material;
};

// The target starts without a parent, so its local and world values agree until a test gives it
// one.
class TweenTest : public ::testing::Test {
  protected:
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(kFrame);
    }
    // Whole frames of 1/60 s.
    void Run(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    // The local x that many tests animate, read afresh at each call.
    float X() const { return target.localPosition().x; }

    // Must stay the first member: target and tweens are references obtained from it, and members
    // are initialised in declaration order.
    Scene scene;
    Transform& target = scene.CreateGameObject("target").transform();
    TweenManager& tweens = TweenManager::Of(scene);
};

// For values that pass through a parent's transform or are checked midway, where rounding rules
// out exact equality.
void ExpectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the two rotations, so small rounding differences in the components
// do not matter.
void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected) {
    EXPECT_LT(AngleBetween(actual, expected), 0.01f);
}

// The rotation a transform keeps when given q (it normalises).
glm::quat Stored(const glm::quat& q) {
    // A scene of its own, so that the helper adds no object to the scene under test.
    Scene scratch;
    Transform& t = scratch.CreateGameObject("scratch").transform();
    t.SetLocalRotation(q);
    return t.localRotation();
}

// Yaw in degrees of a rotation's forward axis.
float Yaw(const glm::quat& q) {
    // Forward is +z, so +z gives 0 and +x gives 90. The result lies within -180 to 180: a turn of
    // 270 reads as -90, and whole turns cannot be seen.
    const glm::vec3 f = q * glm::vec3(0, 0, 1);
    return glm::degrees(std::atan2(f.x, f.z));
}

// Runs the transform tweens one after another on the same target, checking that each is still
// playing at half its time and has finished at the full time.
TEST_F(TweenTest, TransformTweensEndExactlyOnTheirTargets) {
    // Under a moved, turned and scaled parent, so that world and local values differ.
    Transform& parent = scene.CreateGameObject("parent").transform();
    parent.SetLocalPosition({5, 1, -2});
    parent.SetLocalRotation(EulerToQuat({0, 90, 0}));
    parent.SetLocalScale(glm::vec3(2.0f));
    target.SetParent(&parent, false);
    target.SetLocalPosition({1, 1, 1});

    struct Case {
        const char* name;
        // Starts the tween without callbacks; the loop below adds the completion callback, so the
        // cases stay free of it.
        std::function<Tween(Transform&)> start;
        std::function<void(const Transform&)> check;
    };
    const glm::vec3 p{1, 2, 3};
    const glm::vec3 start{1.1f, 3.3f, 0.3454379f};
    const glm::vec3 q{0.2f, -1.65f, -0.21f};
    const Case cases[] = {
        {"Move", [&](Transform& t) { return Tweens::Move(t, p, 1); },
         [&](const Transform& t) { ExpectVecNear(t.position(), p); }},
        {"MoveX", [](Transform& t) { return Tweens::MoveX(t, 4, 1); },
         [](const Transform& t) { EXPECT_NEAR(t.position().x, 4, 1e-4f); }},
        {"MoveY", [](Transform& t) { return Tweens::MoveY(t, 4, 1); },
         [](const Transform& t) { EXPECT_NEAR(t.position().y, 4, 1e-4f); }},
        {"MoveZ", [](Transform& t) { return Tweens::MoveZ(t, 4, 1); },
         [](const Transform& t) { EXPECT_NEAR(t.position().z, 4, 1e-4f); }},
        // From `start` (below) these ends are not reached exactly by start + (end - start) * 1.
        {"LocalMove", [&](Transform& t) { return Tweens::LocalMove(t, q, 1); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), q); }},
        {"LocalMoveX", [&](Transform& t) { return Tweens::LocalMoveX(t, q.x, 1); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), glm::vec3(q.x, start.y, start.z)); }},
        {"LocalMoveY", [&](Transform& t) { return Tweens::LocalMoveY(t, q.y, 1); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), glm::vec3(start.x, q.y, start.z)); }},
        {"LocalMoveZ", [&](Transform& t) { return Tweens::LocalMoveZ(t, q.z, 1); },
         [&](const Transform& t) { EXPECT_EQ(t.localPosition(), glm::vec3(start.x, start.y, q.z)); }},
        {"Scale", [&](Transform& t) { return Tweens::Scale(t, p, 1); },
         [&](const Transform& t) { EXPECT_EQ(t.localScale(), p); }},
        {"ScaleUniform", [](Transform& t) { return Tweens::Scale(t, 0.5f, 1); },
         [](const Transform& t) { EXPECT_EQ(t.localScale(), glm::vec3(0.5f)); }},
        {"Rotate", [](Transform& t) { return Tweens::Rotate(t, glm::vec3(-45, 0, 0), 1); },
         [](const Transform& t) {
             // A world rotation is converted through the turned parent, so it is compared by
             // angle. The local rotations below are compared exactly.
             ExpectSameRotation(t.rotation(), EulerToQuat({-45, 0, 0}));
         }},
        {"LocalRotate", [](Transform& t) { return Tweens::LocalRotate(t, glm::vec3(0, 0, 30), 1); },
         [](const Transform& t) {
             // The transform normalises what it is given, so the exact comparison needs an
             // expected value that went through the same step.
             EXPECT_EQ(t.localRotation(), Stored(EulerToQuat({0, 0, 30})));
         }},
        {"LocalRotateQuat",
         [](Transform& t) {
             return Tweens::LocalRotate(t, EulerToQuat({10, 20, 30}), 1);
         },
         [](const Transform& t) {
             EXPECT_EQ(t.localRotation(), Stored(EulerToQuat({10, 20, 30})));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case, as the previous one left the target at its own end values. The
        // single-axis checks also rely on this: LocalMoveX must leave start.y and start.z
        // untouched.
        target.SetLocalPosition(start);
        target.SetLocalRotation(EulerToQuat({0, 200, 0}));
        target.SetLocalScale({1, 1, 1});
        bool completed = false;
        Tween tween = c.start(target).OnComplete([&] { completed = true; });
        Run(0.5f);
        EXPECT_TRUE(tween.IsPlaying());
        Run(0.5f);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(tween.IsActive());
        c.check(target);
    }
    // Finished tweens must leave the manager too, not merely report themselves inactive.
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndSettable) {
    Tweens::LocalMoveX(target, 10, 1);
    Run(0.5f);
    EXPECT_NEAR(X(), 7.5f, 1e-3f);  // OutQuad(0.5) = 0.75

    // The default is static and shared by all scenes, so it has to be put back or later tests
    // would run with Linear.
    const Ease saved = TweenManager::defaultEase;
    TweenManager::defaultEase = Ease::Linear;
    Transform& other = scene.CreateGameObject("other").transform();
    Tweens::LocalMoveX(other, 10, 1);
    // Restored before any frame has run. That the second tween still moves linearly, reaching 5
    // and not 7.5 at half time, shows the default is taken when a tween is created.
    TweenManager::defaultEase = saved;
    Run(0.5f);
    EXPECT_NEAR(other.localPosition().x, 5.0f, 1e-3f);
}

TEST_F(TweenTest, FastBeyond360SpinsThroughEveryTurnWhileFastTakesTheShortestPath) {
    Tweens::LocalRotate(target, glm::vec3(0, 720, 0), 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    float turned = 0.0f;
    float previous = Yaw(target.localRotation());
    for (int i = 0; i < 60; ++i) {
        scene.Frame(kFrame);
        // Yaw wraps at 180, so the turn is summed from frame-to-frame differences. At 720 / 60 =
        // 12 degrees a frame, each difference is far below half a turn and its sign is
        // unambiguous.
        turned += DeltaAngle(previous, Yaw(target.localRotation()));
        previous = Yaw(target.localRotation());
        if (i == 14) {
            // After 15 of 60 frames the turn is 720 / 4 = 180 degrees. The absolute value is
            // needed because that angle may read as 180 or -180.
            EXPECT_NEAR(std::abs(Yaw(target.localRotation())), 180.0f, 0.1f);  // a quarter: 180
        }
    }
    EXPECT_NEAR(turned, 720.0f, 0.1f);
    ExpectSameRotation(target.localRotation(), kIdentityRotation);

    // The same end by the shortest path is no turn at all; 270 is reached by turning -90.
    Tweens::LocalRotate(target, glm::vec3(0, 720, 0), 1).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectSameRotation(target.localRotation(), kIdentityRotation);
    Run(0.5f);
    Tweens::LocalRotate(target, glm::vec3(0, 270, 0), 1).SetEase(Ease::Linear);
    Run(0.5f);
    // Halfway along the short path from 0 to -90. The long way round would stand at 135 here.
    EXPECT_NEAR(Yaw(target.localRotation()), -45.0f, 0.1f);
    Run(0.5f);
    EXPECT_NEAR(Yaw(target.localRotation()), -90.0f, 0.01f);

    // A tilted spin keeps its tilt all the way round, and a tilt that changes is followed (the
    // start reads back as z = 350, so the end says 350 too).
    for (const glm::vec3 end : {glm::vec3(30, 360, 350), glm::vec3(-40, 360, 350)}) {
        target.SetLocalRotation(EulerToQuat({30, 0, -10}));
        Tweens::LocalRotate(target, end, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
        for (int i = 1; i <= 60; ++i) {
            scene.Frame(kFrame);
            SCOPED_TRACE(i);
            const float t = static_cast<float>(i) / 60.0f;
            // The expected angles change linearly one by one. For the second end at frame 30, x is
            // 30 + (-40 - 30) * 0.5 = -5 and y is 180, while z stays at -10.
            const glm::vec3 want(30.0f + (end.x - 30.0f) * t, 360.0f * t, -10.0f);
            EXPECT_LT(AngleBetween(target.localRotation(), EulerToQuat(want)), 0.1f);
        }
    }
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    target.SetLocalPosition({0, 2, 0});
    // The end becomes 2 + 3 = 5; taken as an absolute value it would be 3.
    Tweens::LocalMoveY(target, 3, 0.5f).SetRelative();
    // A spin "by" 360 degrees, restarted forever from where it began.
    target.SetLocalRotation(EulerToQuat({0, 90, 0}));
    Tweens::LocalRotate(target, glm::vec3(0, 360, 0), 1, RotateMode::FastBeyond360)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    Run(0.5f);
    EXPECT_EQ(target.localPosition().y, 5.0f);
    EXPECT_NEAR(Yaw(target.localRotation()), -90.0f, 0.1f);  // 90 + 180
    // Two further whole loops, 2.5 s in all, so the spin is at the same phase. A loop that started
    // from the wrong angle would show here.
    Run(2.0f);
    EXPECT_NEAR(Yaw(target.localRotation()), -90.0f, 0.1f);
}

TEST_F(TweenTest, SpeedBasedDurationIsDistanceOverSpeed) {
    target.SetLocalPosition({0, 0, 0});
    int completedAtFrame = -1;
    // With SetSpeedBased the 5 is units per second, not seconds. The distance is sqrt(36 + 64) =
    // 10, so the move takes 2 s, or 120 frames.
    Tween tween = Tweens::LocalMove(target, {0, 6, 8}, 5).SetSpeedBased().OnComplete([&] {
        completedAtFrame = scene.time().frameCount;
    });
    // One frame short of the end, so that completing early is caught as well as completing late.
    Frames(119);
    EXPECT_EQ(completedAtFrame, -1);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.0f);
    Frames(1);
    EXPECT_EQ(completedAtFrame, 120);
    EXPECT_EQ(target.localPosition(), glm::vec3(0, 6, 8));
}

TEST_F(TweenTest, TweensEndOnTheirLastFrameWhenFrameTimesDoNotAddUpExactly) {
    // Fifty frames of 0.02 s sum to a little under 1 s in floating point.
    int completedAtFrame = -1;
    Tweens::LocalMoveX(target, 1, 1).OnComplete([&] { completedAtFrame = scene.time().frameCount; });
    for (int i = 0; i < 50; ++i)
        scene.Frame(0.02f);
    // Frame 49 is at about 0.98 s, too early to finish, and frame 51 would mean that the rounding
    // error had cost an extra frame.
    EXPECT_EQ(completedAtFrame, 50);
}

TEST_F(TweenTest, DelayedTweenWaitsAndReadsItsStartWhenTheDelayIsOver) {
    bool started = false;
    // The delay lasts 30 frames: the 15 and 14 frames below stop one short of its end, and the
    // next single frame starts the tween.
    Tweens::LocalMoveX(target, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
    Frames(15);
    EXPECT_EQ(X(), 0.0f);
    target.SetLocalPosition({4, 0, 0});  // moved by someone else during the delay
    Frames(14);
    EXPECT_FALSE(started);
    EXPECT_EQ(X(), 4.0f);
    Frames(1);
    EXPECT_TRUE(started);
    Run(0.5f);
    // Halfway from 4 to 10 is 7. A start read when the tween was created would have been 0 and
    // given 5.
    EXPECT_NEAR(X(), 7.0f, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, LoopsRestartOrPlayBackwards) {
    struct Case {
        LoopType type;
        Ease ease;
        int loops;
        // Expected x at frames 15, 61 and 75 and at the end. Linear motion covers 10 / 60 = 1/6 a
        // frame, so frame 61 is at 1/6 after a restart and at 10 - 1/6 when going back. An even
        // number of yoyo loops ends at the start, an odd number at 10.
        float at0_25, justAfterFirstLoop, at1_25, end;
    };
    const Case cases[] = {
        {LoopType::Restart, Ease::Linear, 2, 2.5f, 1.0f / 6.0f, 2.5f, 10.0f},
        {LoopType::Yoyo, Ease::Linear, 2, 2.5f, 10.0f - 1.0f / 6.0f, 7.5f, 0.0f},
        // Backwards on the odd loop means the eased curve in reverse: OutQuad(0.75) at 1.25 s.
        {LoopType::Yoyo, Ease::OutQuad, 2, 4.375f, 9.9972f, 9.375f, 0.0f},
        {LoopType::Yoyo, Ease::Linear, 3, 2.5f, 10.0f - 1.0f / 6.0f, 7.5f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << static_cast<int>(c.type) << " " << EaseName(c.ease) << " x" << c.loops);
        target.SetLocalPosition({0, 0, 0});
        int completions = 0;
        Tweens::LocalMoveX(target, 10, 1).SetEase(c.ease).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completions;
            // The final value must be written before the callback runs, so that code reacting to
            // completion sees the target in its resting place.
            EXPECT_EQ(X(), c.end);  // already at its final value
        });
        Frames(15);
        EXPECT_NEAR(X(), c.at0_25, 1e-3f);
        Frames(46);  // 61 frames: one frame into the second loop
        EXPECT_NEAR(X(), c.justAfterFirstLoop, 1e-3f);
        Frames(14);  // 1.25 s
        EXPECT_NEAR(X(), c.at1_25, 1e-3f);
        // 75 frames have run, so this stops one frame before the end: with two loops, 75 + 44 =
        // 119 of 120.
        Frames(c.loops * 60 - 76);
        EXPECT_EQ(completions, 0);
        Frames(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(X(), c.end);
        // A further second would expose a second completion or a tween that keeps moving.
        Run(1.0f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, ForeverLoopsNeverComplete) {
    bool completed = false;
    Tween tween =
        Tweens::LocalMoveX(target, 10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
            completed = true;
        });
    // Ten whole loops and half of the eleventh, which runs forwards, so x is halfway at 5.
    Run(10.5f);
    EXPECT_FALSE(completed);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
}

TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
    Transform& unscaled = scene.CreateGameObject("unscaled").transform();
    Tweens::LocalMoveX(target, 10, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time: it covers its whole second below while the
    // scaled one covers half.
    Tweens::LocalMoveX(unscaled, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    scene.time().timeScale = 0.5f;
    Run(1.0f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_EQ(unscaled.localPosition().x, 10.0f);
    // With a scale of zero the scaled tween gets no time, so it must hold its place at 5.
    scene.time().timeScale = 0.0f;
    Run(1.0f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
}

TEST_F(TweenTest, PunchShakesBothWaysAndEndsExactlyAtItsStart) {
    struct Case {
        const char* name;
        std::function<Tween(Transform&, float elasticity)> punch;
        // Dividing by the punch size makes the three kinds comparable: 1 is the full punch, 0 is
        // the start and a negative value is a swing to the other side.
        std::function<float(const Transform&)> offset;  // signed deviation from the start along the punch
    };
    const glm::vec3 startPosition{1, 2, 3};
    const glm::vec3 startScale{1.8f, 1.8f, 1.8f};
    // The rotation case captures this by reference, so the loop below must set it before the first
    // offset is measured.
    glm::quat startRotation;  // as the transform stores it
    const Case cases[] = {
        {"Position",
         [](Transform& t, float e) {
             return Tweens::PunchPosition(t, {0.5f, 0, 0}, 0.5f, 10, e);
         },
         [&](const Transform& t) { return (t.localPosition().x - startPosition.x) / 0.5f; }},
        {"Scale",
         [](Transform& t, float e) {
             return Tweens::PunchScale(t, {0.36f, 0.36f, 0.36f}, 0.5f, 10, e);
         },
         [&](const Transform& t) { return (t.localScale().y - startScale.y) / 0.36f; }},
        {"Rotation",
         [](Transform& t, float e) {
             return Tweens::PunchRotation(t, {0, 0, 20}, 0.5f, 10, e);
         },
         [&](const Transform& t) {
             // Undoing the start rotation leaves the punch alone, a turn about z whose quaternion
             // z is the sine of half its angle. A full punch of 20 degrees gives asin(sin 10) * 2
             // / 20 = 1.
             const glm::quat d = glm::inverse(startRotation) * t.localRotation();
             return glm::degrees(2.0f * std::asin(d.z)) / 20.0f;
         }},
    };
    for (const Case& c : cases) {
        // Full elasticity must swing past the start to the other side, while zero must come back
        // without crossing it.
        for (float elasticity : {1.0f, 0.0f}) {
            SCOPED_TRACE(::testing::Message() << c.name << " elasticity " << elasticity);
            target.SetLocalPosition(startPosition);
            target.SetLocalScale(startScale);
            target.SetLocalRotation(EulerToQuat({0, 30, 0}));
            startRotation = target.localRotation();
            bool completed = false;
            c.punch(target, elasticity).OnComplete([&] { completed = true; });
            float highest = 0.0f;
            float lowest = 0.0f;
            while (!completed) {
                scene.Frame(kFrame);
                highest = std::max(highest, c.offset(target));
                lowest = std::min(lowest, c.offset(target));
                // Keeps a tween that never completes from hanging the test. The count belongs to
                // the scene and runs on across the six punches of about 30 frames each, so the
                // limit leaves ample room.
                ASSERT_LT(scene.time().frameCount, 1000);
            }
            EXPECT_GT(highest, 0.6f);
            if (elasticity > 0.0f)
                EXPECT_LT(lowest, -0.2f);
            else
                EXPECT_GT(lowest, -1e-4f);
            // All three properties are checked after each punch, so a punch that disturbed another
            // property would fail too.
            EXPECT_EQ(target.localPosition(), startPosition);
            EXPECT_EQ(target.localScale(), startScale);
            // Untouched, or given back exactly the start (which the transform normalises again).
            const glm::quat end = target.localRotation();
            EXPECT_TRUE(end == startRotation || end == Stored(startRotation));
        }
    }
}

TEST_F(TweenTest, JumpArcsToTheGivenHeightAndLandsOnTheEnd) {
    struct Case {
        int jumps;
        // The heights fit a parabola of 4 * height * s * (1 - s) per jump. One jump at frame 15
        // gives 4 * 2 * 0.25 * 0.75 = 1.5; with two jumps of 30 frames, frame 15 is a peak and
        // frame 30 a landing.
        std::vector<std::pair<int, float>> heights;  // frame, y
    };
    const Case cases[] = {
        {1, {{15, 1.5f}, {30, 2.0f}, {45, 1.5f}}},
        {2, {{15, 2.0f}, {30, 0.0f}, {45, 2.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jumps);
        target.SetLocalPosition({0, 0, 0});
        Tweens::Jump(target, {4, 0, 8}, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
        int frame = 0;
        for (const auto& [at, y] : c.heights) {
            // Frames in the table count from the start of the jump, so only the difference from
            // the last checked frame is run.
            Frames(at - frame);
            frame = at;
            EXPECT_NEAR(target.position().y, y, 1e-3f) << "frame " << at;
            // Forward motion is linear and independent of the number of jumps: 8 units over 60
            // frames.
            EXPECT_NEAR(target.position().z, 8.0f * at / 60.0f, 1e-3f);
        }
        Frames(60 - frame);
        EXPECT_EQ(target.position(), glm::vec3(4, 0, 8));
    }
}

TEST_F(TweenTest, KillByHandleStopsWhereItIsAndCompleteJumpsToTheEnd) {
    int completions = 0;
    Tween tween = Tweens::LocalMoveX(target, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    Run(0.5f);
    // Kill without an argument leaves the value where it is and skips the completion callback.
    tween.Kill();
    Run(1.0f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    tween.Kill(true);  // already gone: nothing happens
    EXPECT_EQ(completions, 0);

    // Completing a tween that has not started yet reads its start first.
    target.SetLocalPosition({2, 0, 0});
    Tween yoyo = Tweens::LocalMoveX(target, 10, 1).SetDelay(5).SetLoops(2, LoopType::Yoyo).OnComplete([&] {
        ++completions;
    });
    // Two yoyo loops end where they began, so completing gives the start value of 2, not 10. The
    // delay of 5 s is skipped as well.
    yoyo.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(X(), 2.0f);
    Tween plain = Tweens::LocalMoveX(target, 7, 1).OnComplete([&] { ++completions; });
    Run(0.2f);
    // Kill(true) writes the end value and runs the completion callback within the call, with no
    // further frame needed.
    plain.Kill(true);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(X(), 7.0f);
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, KillByTargetKillsOnlyThatTargetsTweens) {
    Transform& other = scene.CreateGameObject("other").transform();
    auto& holder = scene.CreateGameObject("holder").AddComponent<MaterialHolder>();
    int completions = 0;
    Tweens::LocalMoveX(target, 10, 1).OnComplete([&] { ++completions; });
    Tweens::Scale(target, 3.0f, 1).OnComplete([&] { ++completions; });
    Tween otherMove = Tweens::LocalMoveX(other, 10, 1);
    // Colour and fade act on the same material, so one KillByKey on its address below removes
    // both.
    Tween colour = Tweens::Color(holder, holder.material, {1, 0, 0, 1}, 1);
    Tween fade = Tweens::Fade(holder, holder.material, 0.0f, 1);
    EXPECT_EQ(tweens.activeCount(), 5);
    Run(0.5f);

    EXPECT_TRUE(tweens.IsTweening(target));
    // Returns how many tweens it ended. The true completes them, so the move and the scale both
    // reach their ends and run their callbacks.
    EXPECT_EQ(tweens.Kill(target, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(X(), 10.0f);
    EXPECT_EQ(target.localScale(), glm::vec3(3.0f));
    EXPECT_FALSE(tweens.IsTweening(target));
    EXPECT_TRUE(otherMove.IsPlaying());

    EXPECT_EQ(tweens.KillByKey(&holder.material), 2);
    EXPECT_FALSE(colour.IsActive());
    EXPECT_FALSE(fade.IsActive());
    // The static form ends tweens by target without the caller naming the manager, and the
    // manager's count confirms it.
    EXPECT_EQ(Tweens::Kill(other), 1);
    EXPECT_EQ(tweens.activeCount(), 0);

    Tweens::LocalMoveX(target, 1, 1);
    Tweens::LocalMoveX(other, 1, 1);
    tweens.KillAll();
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenTest, KillingOneTargetAmongManyKeepsTheRestAndWhatItsCallbacksAdd) {
    std::vector<Transform*> others;
    for (int i = 0; i < 50; ++i) {
        others.push_back(&scene.CreateGameObject("other").transform());
        Tweens::LocalMoveX(*others.back(), 5, 1);
    }
    int completions = 0;
    // Declared outside the callback so that the handle to the tween made in there can be examined
    // after the kill.
    Tween again;
    Tweens::LocalMoveX(target, 10, 1).OnComplete([&] {
        ++completions;
        // Added while its target is being killed: not part of that kill.
        again = Tweens::Scale(target, 2.0f, 1);
    });
    Tweens::Scale(target, 3.0f, 1).OnComplete([&] { ++completions; });
    Run(0.5f);

    // The scale added by the callback is on the same target but is left out of the count of two
    // and goes on playing.
    EXPECT_EQ(tweens.Kill(target, true), 2);
    EXPECT_EQ(completions, 2);
    EXPECT_TRUE(again.IsPlaying());
    EXPECT_TRUE(tweens.IsTweening(target));
    // The 50 others and the one added during the kill.
    EXPECT_EQ(tweens.activeCount(), 51);
    EXPECT_EQ(tweens.Kill(target), 1);
    EXPECT_FALSE(tweens.IsTweening(target));

    // Every other target killed one at a time, then the frames go on with none left.
    for (Transform* other : others)
        EXPECT_EQ(tweens.Kill(*other), 1);
    EXPECT_EQ(tweens.activeCount(), 0);
    Run(0.1f);
    // All of these ran for the same 30 frames before being killed, so they must stand at the same
    // x; one that went on moving would differ.
    EXPECT_EQ(others.front()->localPosition().x, others.back()->localPosition().x);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
    GameObject& doomed = scene.CreateGameObject("doomed");
    auto& holder = doomed.AddComponent<MaterialHolder>();
    int updates = 0;
    int completions = 0;
    Tween move = Tweens::LocalMoveX(doomed.transform(), 10, 1).OnUpdate([&] { ++updates; }).OnComplete([&] {
        ++completions;
    });
    // The holder is a component of the doomed object, so this tween has to end along with the
    // move.
    Tween colour = Tweens::Color(holder, holder.material, {1, 0, 0, 1}, 1).OnComplete([&] { ++completions; });
    Run(0.5f);
    EXPECT_EQ(updates, 30);
    // Destroyed at the end of the frame, from inside its own update.
    move.OnUpdate([&] {
        // This callback replaces the first one. Were both to run, the count after the next frame
        // would be 32 instead of 31.
        ++updates;
        // This destruction waits for the end of the frame, so the object is still whole when the
        // update returns.
        Destroy(doomed);
    });
    Run(1.0f);
    EXPECT_EQ(updates, 31);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(colour.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);

    // Destroyed at once from the update that wrote its final value.
    GameObject& last = scene.CreateGameObject("last");
    Tweens::LocalMoveX(last.transform(), 10, 0.5f)
        .OnUpdate([&] {
            // The exact comparison works because the last write is the end value itself.
            // Destroying here falls between that write and the completion callback, which must
            // then not run.
            if (last.transform().localPosition().x == 10.0f) DestroyImmediate(last);
        })
        .OnComplete([&] { ++completions; });
    Run(1.0f);
    EXPECT_EQ(completions, 0);

    // Destroyed at once, before the tween has started.
    GameObject& early = scene.CreateGameObject("early");
    // OnStart adds to the same counter, so the final check covers both a late start and a late
    // completion.
    Tween delayed = Tweens::Scale(early.transform(), 2.0f, 1).SetDelay(0.5f).OnStart([&] { ++completions; });
    DestroyImmediate(early);
    EXPECT_FALSE(delayed.IsActive());
    // The handle is still held though its tween is gone. Completing it must neither run a callback
    // nor touch the destroyed transform.
    delayed.Kill(true);
    Run(1.0f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, CallbacksComeInOrder) {
    std::vector<std::string> events;
    Tweens::LocalMoveX(target, 10, 0.5f)
        .SetDelay(0.25f)
        .OnStart([&] { events.push_back("start"); })
        .OnUpdate([&] { events.push_back("update"); })
        .OnComplete([&] { events.push_back("complete"); });
    // Runs well past the end at 0.75 s, so that a stray late event would land in the list too.
    Run(2.0f);
    // Started on frame 15 (its first write, at the start value), then one write per frame to 0.75 s.
    std::vector<std::string> expected{"start"};
    // Frames 15 to 45 inclusive make 31 updates, one more than the 30 frames of motion, because
    // the starting frame also writes.
    for (int i = 15; i <= 45; ++i)
        expected.push_back("update");
    expected.push_back("complete");
    EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
    // A chain: each completion starts the next step, which begins at the next frame.
    std::vector<float> landed;
    // The function refers to itself and to landed by reference, so both must live until the chain
    // ends, which happens within the second run below.
    std::function<void()> step = [&] {
        landed.push_back(X());
        // The size check ends the chain after three landings; without it each completion would
        // start another tween for good.
        if (landed.size() < 3) Tweens::LocalMoveX(target, X() + 1, 0.1f).OnComplete(step);
    };
    Tweens::LocalMoveX(target, 1, 0.1f).OnComplete(step);
    Run(1.0f);
    EXPECT_EQ(landed, (std::vector<float>{1, 2, 3}));

    // A tween that kills itself from its update never completes.
    int completions = 0;
    // Declared before the tween is made, so that the update callback can refer to it. The handle
    // has been assigned by the time the first frame calls that update.
    Tween self;
    self = Tweens::Scale(target, 2.0f, 1).OnUpdate([&] { self.Kill(); }).OnComplete([&] { ++completions; });
    Run(1.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(self.IsActive());

    // Completing one tween whose callback clears every tween, itself included, and starts a new one.
    Transform& other = scene.CreateGameObject("other").transform();
    Tween survivor;
    Tween first = Tweens::LocalMoveY(target, 5, 1).OnComplete([&] {
        ++completions;
        // Completes the second tween but must not complete the first again, though its own
        // callback is still running. That would recurse and raise the count beyond two.
        tweens.KillAll(true);
        // Made after KillAll has returned, so it must survive the rest of the outer kill and play
        // to its end.
        survivor = Tweens::LocalMoveZ(other, 3, 0.5f);
    });
    Tween second = Tweens::LocalMoveY(other, 5, 1).OnComplete([&] { ++completions; });
    // One call sets off both completions: the first tween's directly and the second's through
    // KillAll.
    first.Kill(true);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(second.IsActive());
    EXPECT_EQ(other.localPosition().y, 5.0f);
    EXPECT_TRUE(survivor.IsPlaying());
    Run(0.5f);
    EXPECT_EQ(other.localPosition().z, 3.0f);
}

TEST_F(TweenTest, PausedTweensHoldAndHandlesOutliveTheirScene) {
    Tween tween = Tweens::LocalMoveX(target, 10, 1).SetEase(Ease::Linear);
    Run(0.25f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // The second spent paused must not count. If it did, the tween would have finished by the time
    // Play is called.
    Run(1.0f);
    EXPECT_NEAR(X(), 2.5f, 1e-3f);
    tween.Play();
    Run(0.25f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);

    Tween none;
    // A handle that was never given a tween accepts the same chained calls and does nothing, so
    // callers need no check.
    none.SetEase(Ease::InBack).SetLoops(3).Kill(true);
    EXPECT_FALSE(none.IsActive());

    Tween orphan;
    {
        Scene other;
        // The handle outlives the scene, which is destroyed at the closing brace; it must then
        // report inactive, and the calls below must have no effect.
        orphan = Tweens::Scale(other.CreateGameObject("x").transform(), 2.0f, 1);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive());
    orphan.SetDelay(1).Kill(true);
}

TEST_F(TweenTest, GenericValueTweens) {
    auto& holder = scene.CreateGameObject("holder").AddComponent<MaterialHolder>();
    Material& m = holder.material;
    m.color = {0, 0, 1, 1};
    m.SetColor("_TopColor", {0, 0, 0, 1});
    // These locals are captured by reference in the getters and setters below, so they have to
    // outlive the frames that run the tweens.
    float fill = 0.0f;
    glm::vec2 anchored{100, 0};
    glm::vec4 textColour{1, 1, 1, 1};
    std::vector<float> counted;

    Tweens::Color(holder, m, {1, 0, 0, 1}, 1).SetEase(Ease::Linear);
    Tweens::Color(holder, m, "_TopColor", {1, 1, 1, 1}, 1);
    // The shortest of the tweens, over after 15 frames. Its value is checked at the very end, so
    // it must stay at 1 once written.
    Tweens::Float(
        holder, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.25f);
    Tweens::Vector2(
        holder, [&] { return anchored; }, [&](const glm::vec2& v) { anchored = v; }, {0, -300}, 1);
    // Fade changes the alpha alone: the white text colour ends as (1, 1, 1, 0).
    Tweens::Fade(
        holder.gameObject(), [&] { return textColour; }, [&](const glm::vec4& c) { textColour = c; }, 0.0f,
        1);
    // Needs no getter, as both ends are given. The setter runs once a frame, from the first frame
    // to the last.
    Tweens::Value(holder, 0, 60, 1, [&](float v) { counted.push_back(v); }).SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_NEAR(m.color.x, 0.5f, 1e-3f);
    EXPECT_NEAR(m.color.z, 0.5f, 1e-3f);
    Run(0.5f);
    EXPECT_EQ(m.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_TopColor"), glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(fill, 1.0f);
    EXPECT_EQ(anchored, glm::vec2(0, -300));
    EXPECT_EQ(textColour, glm::vec4(1, 1, 1, 0));
    // Sixty calls for 60 frames; one at creation would make 61. ASSERT is used because the lines
    // below index into the vector.
    ASSERT_EQ(counted.size(), 60u);
    // Index 29 is the 30th frame, half the time, so 60 * 0.5 = 30.
    EXPECT_NEAR(counted[29], 30.0f, 1e-3f);
    EXPECT_EQ(counted.back(), 60.0f);
}

TEST(MaterialTest, PropertiesAndIndependentCopies) {
    Material a("Unlit", {1, 0, 0, 1});
    a.SetFloat("_Speed", 2.5f);
    a.SetVector("_Offset", {1, 2, 3, 4});
    a.SetColor("_Color", {0, 1, 0, 1});
    EXPECT_EQ(a.color, glm::vec4(0, 1, 0, 1));  // "_Color" is the main colour
    // Writing the field must show through the named property as well, so the two cannot be
    // separate copies.
    a.color.w = 0.5f;
    EXPECT_EQ(a.GetColor("_Color"), glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(a.GetFloat("_Speed"), 2.5f);
    EXPECT_EQ(a.GetVector("_Offset"), glm::vec4(1, 2, 3, 4));
    EXPECT_TRUE(a.HasProperty("_Offset"));
    EXPECT_TRUE(a.HasProperty("_Color"));
    EXPECT_FALSE(a.HasProperty("_Missing"));
    // The second argument is what a missing property returns.
    EXPECT_EQ(a.GetFloat("_Missing", 7.0f), 7.0f);
    EXPECT_EQ(a.mainTextureScale, glm::vec2(1, 1));

    // The copy's colour, float property and texture offset are changed below, and none of that may
    // reach the original.
    Material b = a;
    b.color = {0, 0, 0, 1};
    b.SetFloat("_Speed", 9.0f);
    b.mainTextureOffset = {0.5f, 0};
    EXPECT_EQ(a.color, glm::vec4(0, 1, 0, 0.5f));
    EXPECT_EQ(a.GetFloat("_Speed"), 2.5f);
    EXPECT_EQ(a.mainTextureOffset, glm::vec2(0, 0));
    EXPECT_EQ(b.shader, "Unlit");
}

}  // namespace

namespace {

// Coins far down a long level: looks-only tweens rest while their target is out of the focus's
// radius, and wake exactly where a tween that never rested stands.
TEST_F(TweenTest, LooksOnlyTweensRestFarFromTheFocusAndWakeWhereTheyWouldBe) {
    Transform& runner = scene.CreateGameObject("runner").transform();
    Transform& far = scene.CreateGameObject("far").transform();
    far.SetPosition({0.0f, 0.0f, 100.0f});
    // Runs the same bobbing motion from the same place but is never allowed to rest, which gives
    // the value the resting tween should have on waking.
    Transform& witness = scene.CreateGameObject("witness").transform();
    witness.SetPosition({0.0f, 0.0f, 100.0f});
    // The focus stands at the origin and the two bobbing objects 100 away, ten times the radius.
    tweens.SetLooksFocus(&runner, 10.0f);
    auto bob = [](Transform& t) {
        return Tweens::LocalMoveY(t, 1.0f, 0.7f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    };
    int restingCalls = 0;
    bob(far).SetLooksOnly().OnUpdate([&] { ++restingCalls; });
    bob(witness);
    // A looks-only tween that ends by itself keeps playing: its completion is not skipped.
    bool finished = false;
    Tween once = Tweens::LocalMoveX(target, 5.0f, 0.5f).SetLooksOnly().OnComplete([&] { finished = true; });
    target.SetPosition({0.0f, 0.0f, 100.0f});

    Frames(2);  // started, then out of reach
    // Taken after the tween has started and come to rest, so any later change of these values
    // means it was played while far.
    const int callsWhenFar = restingCalls;
    const float restingY = far.localPosition().y;
    // Long enough for the 0.5 s tween to finish, although its target is out of reach as well.
    Frames(100);
    EXPECT_EQ(far.localPosition().y, restingY) << "not written while far";
    EXPECT_EQ(restingCalls, callsWhenFar) << "no OnUpdate while far";
    EXPECT_NE(witness.localPosition().y, restingY);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(once.IsActive());
    EXPECT_EQ(tweens.activeCount(), 2) << "a resting tween is still active";
    EXPECT_TRUE(tweens.IsTweening(far));

    // The distance drops to 5, within the radius of 10, and a single frame must be enough to catch
    // up.
    runner.SetPosition({0.0f, 0.0f, 95.0f});
    Frames(1);
    // Exact equality is fair because both have the same start, ease and elapsed time. A tween that
    // resumed from where it rested would lag by the time spent far away.
    EXPECT_EQ(far.localPosition().y, witness.localPosition().y) << "the same value, to the bit";
    EXPECT_GT(restingCalls, callsWhenFar);
    // Without a focus (gone with its object) everything plays.
    runner.SetPosition({0.0f, 0.0f, 0.0f});
    // The runner was moved out of reach first, so the tween can keep pace with the witness only if
    // the lost focus no longer makes it rest.
    scene.DestroyImmediate(runner.gameObject());
    Frames(37);
    EXPECT_EQ(far.localPosition().y, witness.localPosition().y);
}

}  // namespace
