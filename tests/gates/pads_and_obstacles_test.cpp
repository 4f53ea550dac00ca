// Speed pads and obstacles, on their own and under the running player.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "gates/obstacle_controller.h"
#include "gates/speed_modifier.h"
#include "platform/core/log.h"
#include "platform/motion/tween_manager.h"
#include "platform/render/mesh_renderer.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using Pads = RunFixture;
using Corvane::Tools::LevelEditor::LoadParametersText;

TEST_F(Pads, LookFollowsTheMultiplier) {
    struct Case {
        float multiplier;
        float tilingY;
        const char* colour;
    };
    // Zero belongs with the negatives here: it expects the same reversed tiling and the same
    // colour as -2, so only the 1.5 case shows the other look.
    const Case cases[] = {
        {1.5f, 1.0f, "_Negative_Color"}, {-2.0f, -1.0f, "_Positive_Color"}, {0.0f, -1.0f, "_Positive_Color"}};
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        auto& pad = *Place("SpeedModifier", {0, 0, 50}).GetComponent<Corvane::SpeedModifier>();
        pad.Data.Multiplier = c.multiplier;
        // The multiplier is set after the pad is placed, so a frame has to run before the material
        // is read.
        Frames(1);
        const platform::Material& m = pad.ModifierRenderer->material();
        EXPECT_FLOAT_EQ(m.GetFloat("_SpeedMultiplier"), c.multiplier);
        EXPECT_FLOAT_EQ(m.GetVector("_Tiling").y, c.tilingY);
        // Compared with the material's own named colour, so the colours can be retuned without
        // touching this test.
        EXPECT_EQ(m.color, m.GetColor(c.colour));
        EXPECT_EQ(m.shader, "Scrolling");
    }
}

// Saves, then loads three texts into the same pad in turn, each check resting on the value the
// previous load left behind.
TEST_F(Pads, ParametersRoundTripAndAnAbsentMemberKeepsTheTemplateValue) {
    Load();
    auto& pad = *Place("SpeedModifier", {0, 0, 50}).GetComponent<Corvane::SpeedModifier>();
    pad.Data.Multiplier = 0.75f;
    const std::string saved = pad.SaveParameters();
    // 0.75 is exact in binary, so the saved text carries no rounding digits and can be searched
    // for literally.
    EXPECT_NE(saved.find("\"Multiplier\": 0.75"), std::string::npos) << saved;
    ASSERT_TRUE(LoadParametersText(pad, "{}"));
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, 0.75f);
    ASSERT_TRUE(LoadParametersText(pad, "{\"Multiplier\": -3}"));
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, -3.0f);
    EXPECT_EQ(LoadParametersText(pad, "{\"Multiplier\": \"fast\"}").error(),
              "Multiplier: expected a number, found \"fast\"");
    // A failed load leaves the last good value in place.
    EXPECT_FLOAT_EQ(pad.Data.Multiplier, -3.0f);
}

TEST_F(Pads, SpeedOnAPadAndBackToBaseOnLeaving) {
    struct Case {
        float multiplier;
        float factor;
    };
    // A negative multiplier slows the runner rather than turning it round: -2 gives half speed,
    // the same as 0.5.
    const Case cases[] = {{0.0f, 0.0f}, {-2.0f, 0.5f}, {0.5f, 0.5f}, {1.5f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        // Loaded anew for each case, because the runner ends the previous one beyond the pad's
        // place and has to start behind it again.
        Load();
        platform::GameObject& padObject = Place("SpeedModifier", {0, 0, 6});
        padObject.GetComponent<Corvane::SpeedModifier>()->Data.Multiplier = c.multiplier;
        player().ChangeState("Move");
        const float base = player().baseSpeed;
        // With a base of zero every product below would be zero too, and the speed checks would
        // pass without proving anything.
        ASSERT_GT(base, 0.0f);
        // Run onto the pad (its near edge is 4 ahead, the hull 0.4 in front of the player).
        for (int i = 0; i < 120 && mover().moveSpeed == base; ++i)
            Frames(1);
        EXPECT_FLOAT_EQ(mover().moveSpeed, base * c.factor);
        const float z0 = z();
        Frames(10);
        // Ten frames at 60 a second are a sixth of a second: factor 1.5 covers a quarter of base,
        // factor 0.5 a twelfth.
        EXPECT_NEAR(z() - z0, base * c.factor * 10.0f / 60.0f, 1e-3f);
        if (c.factor == 0.0f) {
            // Stopped on the pad: the run resumes only once the pad is gone.
            Frames(60);
            EXPECT_FLOAT_EQ(z(), z0);
            // No frame runs between this and the last check, so switching the pad off must itself
            // restore the base speed.
            padObject.SetActive(false);
        } else {
            Frames(150);  // runs off the far edge
        }
        EXPECT_FLOAT_EQ(mover().moveSpeed, base);
    }
}

// The first touch only pushes the runner back; it then runs into the obstacle again by itself,
// with no state change from the test.
TEST_F(Pads, SecondTouchOfAnObstacleRemovesTheTouchedPart) {
    struct Case {
        const char* name;
        const char* part;  // the part in the runner's way
    };
    for (const Case c : {Case{"ObstacleSaw", "Saw"}, Case{"ObstacleLowWall", "Wall"}}) {
        SCOPED_TRACE(c.name);
        Load();
        platform::GameObject& root = Place(c.name, {0, 0, 5});
        auto& obstacle = *root.GetComponent<Corvane::ObstacleController>();
        platform::Transform* part = root.transform().Find(c.part);
        ASSERT_NE(part, nullptr);
        player().ChangeState("Move");
        for (int i = 0; i < 120 && obstacle.hitCount == 0; ++i)
            Frames(1);
        ASSERT_EQ(obstacle.hitCount, 1);
        // Exactly one in the second case as well, so the log's count has to start from zero after
        // each Load.
        EXPECT_EQ(log().hits(Corvane::Tools::LevelEditor::RunLog::HitBy::Obstacle), 1);
        // Taken in the frame of the touch, before the push, as the reference for the distance 12
        // frames later.
        const float hitZ = z();
        Frames(12);
        EXPECT_NEAR(z(), hitZ - 2.5f, 0.2f);  // pushed back
        EXPECT_TRUE(part->gameObject().activeSelf());
        for (int i = 0; i < 120 && obstacle.hitCount == 1; ++i)
            Frames(1);
        EXPECT_EQ(obstacle.hitCount, 2);
        EXPECT_EQ(log().hits(Corvane::Tools::LevelEditor::RunLog::HitBy::Obstacle), 2);
        // Only the child is switched off. The root stays active, and its count must stay at 2
        // while the runner passes.
        EXPECT_FALSE(part->gameObject().activeSelf());
        EXPECT_TRUE(root.activeSelf());
        // With the part gone the run goes through.
        Frames(60);
        EXPECT_GT(z(), 7.0f);
        EXPECT_EQ(obstacle.hitCount, 2);
    }
}

TEST_F(Pads, ObstaclesSpinAndTheSawLineStartsAtTheLeft) {
    Load();
    platform::GameObject& line = Place("ObstacleSawLine", {0, 0, 60});
    auto& slider = *line.GetComponent<Corvane::ObstacleController>();
    // Must come before the first frame, which is expected to put the saw at -2 whatever its x was.
    slider.sawTR->SetLocalPosition({1.0f, 0.0f, 0.0f});  // wherever it was authored
    auto& cylinder = *Place("ObstacleCylinder", {0, 0, 80}).GetComponent<Corvane::ObstacleController>();
    auto& both = *Place("ObstacleSawOnCylinder", {0, 0, 90}).GetComponent<Corvane::ObstacleController>();
    Frames(1);
    EXPECT_NEAR(slider.sawTR->localPosition().x, -2.0f, 0.05f);
    Frames(90);  // 1.5 s of a 3 s slide
    const float midX = slider.sawTR->localPosition().x;
    // Only the bounds are checked halfway, which leaves the easing of the slide free.
    EXPECT_GT(midX, -2.0f);
    EXPECT_LT(midX, 2.0f);
    Frames(90);
    // The slide covers 4 units in 180 frames, about 0.022 a frame at an even pace, so 0.05
    // forgives being a frame or two off the turning point.
    EXPECT_NEAR(slider.sawTR->localPosition().x, 2.0f, 0.05f);
    Frames(180);
    EXPECT_NEAR(slider.sawTR->localPosition().x, -2.0f, 0.05f);  // and back (yoyo)
    EXPECT_TRUE(platform::TweenManager::Of(scene()).IsTweening(*cylinder.cylindirTR));
    EXPECT_TRUE(platform::TweenManager::Of(scene()).IsTweening(*both.cylindirTR));
    // The combined obstacle needs two tweens at once, one on each transform.
    EXPECT_TRUE(platform::TweenManager::Of(scene()).IsTweening(*both.sawTR));
}

// Follows two directions of the blade: its local z, which must stay put, and a spoke at right
// angles to it, whose angle is summed frame by frame.
TEST_F(Pads, SawBladesSpinSmoothlyAboutTheirOwnAxis) {
    Load();
    for (const char* name : {"ObstacleSaw", "ObstacleSawOnCylinder", "ObstacleSawLine"}) {
        SCOPED_TRACE(name);
        auto& obstacle = *Place(name, {0, 0, 60}).GetComponent<Corvane::ObstacleController>();
        platform::Transform& saw = *obstacle.sawTR;
        Frames(1);
        const glm::vec3 axis = saw.localRotation() * glm::vec3(0, 0, 1);
        glm::vec3 spoke = saw.localRotation() * glm::vec3(0, 1, 0);
        float turned = 0.0f;
        for (int i = 0; i < 270; ++i) {  // 4.5 s: past two turns' ends
            Frames(1);
            // 0.9999 allows a tilt of about 0.8°, enough for rounding but not for a wobble.
            EXPECT_GT(glm::dot(saw.localRotation() * glm::vec3(0, 0, 1), axis), 0.9999f) << i;
            const glm::vec3 next = saw.localRotation() * glm::vec3(0, 1, 0);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN; the clamp prevents that.
            const float step = glm::degrees(std::acos(std::clamp(glm::dot(spoke, next), -1.0f, 1.0f)));
            EXPECT_LT(step, 5.0f) << i;  // 3° a frame at a turn per 2 s
            // Summed in small steps because an angle between two directions never exceeds 180°:
            // 810° measured from start to end would read as 90°.
            turned += step;
            spoke = next;
        }
        // 270 frames at 3° make 810°, two and a quarter turns; the tolerance is worth about six
        // frames.
        EXPECT_NEAR(turned, 810.0f, 20.0f);
        // The next blade is placed at the same spot, so this one goes first. Neither `obstacle`
        // nor `saw` may be used after this.
        scene().DestroyImmediate(obstacle.gameObject());
    }
}

}  // namespace
}  // namespace runtest
