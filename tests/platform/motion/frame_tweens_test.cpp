// The frame-stepped motions: one step a frame, onto and under the target, and quiet ends.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/frame_tweens.h"

namespace {

using namespace platform;

constexpr float kFrame = 1.0f / 60.0f;

struct FrameTweensTest : ::testing::Test {
    Scene scene;
    Transform& holder = scene.CreateGameObject("Holder").transform();
    Transform& self = scene.CreateGameObject("Self", &holder).transform();
    Transform& target = scene.CreateGameObject("Target").transform();

    FrameTweensTest() {
        holder.SetPosition({-5.0f, 0.0f, 0.0f});
        self.SetPosition({0.0f, 0.0f, 10.0f});
        target.SetPosition({10.0f, 0.0f, 10.0f});
    }
    void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            scene.Frame(dt);
    }
};

TEST_F(FrameTweensTest, LinearTweenGoesStraightOverItsTimeThenSitsUnderTheTarget) {
    Frames(1);
    FrameTweens::LinearTween(self, target, 0.5f);
    EXPECT_EQ(self.parent(), nullptr);  // detached at once, where it stood
    EXPECT_EQ(self.position(), glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(15);
    // Halfway in time is halfway along the straight line (an arc round the origin would bow out).
    EXPECT_NEAR(self.position().x, 5.0f, 0.4f);
    EXPECT_NEAR(self.position().z, 10.0f, 1e-4f);
    EXPECT_EQ(self.parent(), nullptr);
    Frames(16);
    EXPECT_EQ(self.parent(), &target);
    EXPECT_NEAR(glm::distance(self.position(), target.position()), 0.0f, 1e-4f);
}

TEST_F(FrameTweensTest, AMotionShorterThanAFrameArrivesAtTheNextFrameEvenWhenTimeStands) {
    Frames(1);
    FrameTweens::LinearTween(self, target, 0.001f);
    EXPECT_EQ(self.position(), glm::vec3(0.0f, 0.0f, 10.0f));
    Frames(1);
    EXPECT_EQ(self.parent(), &target);

    // A paused game: no time passes, yet every call returns and steps once a frame.
    Transform& other = scene.CreateGameObject("Other").transform();
    FrameTweens::LinearTween(other, target, 1.0f);
    Frames(1, 0.0f);
    const glm::vec3 held = other.position();
    Frames(5, 0.0f);
    EXPECT_EQ(other.parent(), nullptr);
    EXPECT_EQ(other.position(), held);
    EXPECT_LT(held.x, 1.0f);
}

TEST_F(FrameTweensTest, FollowTweenClosesTheGapByRateAndEndsWithinItsDistance) {
    Frames(1);
    FrameTweens::FollowTween(self, target, 6.0f, 0.5f, true);
    EXPECT_EQ(self.parent(), nullptr);
    EXPECT_NEAR(self.position().x, 1.0f, 1e-4f);  // a tenth of the gap in the first step
    EXPECT_GT(glm::dot(self.forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 0.0f);
    Frames(120);
    EXPECT_EQ(self.parent(), &target);
    EXPECT_LE(glm::distance(self.position(), target.position()), 0.5f);

    // Starting within the distance: under the target at once, unmoved.
    Transform& near = scene.CreateGameObject("Near").transform();
    near.SetPosition(target.position() + glm::vec3(0.2f, 0.0f, 0.0f));
    FrameTweens::FollowTween(near, target, 6.0f, 0.5f, false);
    EXPECT_EQ(near.parent(), &target);
    EXPECT_NEAR(near.position().x, 10.2f, 1e-4f);

    // A rate of a whole gap per frame: onto the target in one step, under it at the next.
    Transform& fast = scene.CreateGameObject("Fast").transform();
    FrameTweens::FollowTween(fast, target, 100.0f, 0.01f, false);
    EXPECT_NEAR(glm::distance(fast.position(), target.position()), 0.0f, 1e-4f);
    EXPECT_EQ(fast.parent(), nullptr);
    Frames(1);
    EXPECT_EQ(fast.parent(), &target);
}

TEST_F(FrameTweensTest, DestroyingTheMoverEndsEitherMotionQuietly) {
    Frames(1);
    Transform& chaser = scene.CreateGameObject("Chaser").transform();
    FrameTweens::LinearTween(self, target, 1.0f);
    FrameTweens::FollowTween(chaser, target, 0.5f, 0.0f, true);
    Frames(5);
    scene.Destroy(self.gameObject());
    scene.Destroy(chaser.gameObject());
    Frames(120);
    EXPECT_EQ(target.childCount(), 0);
}

// The other end: a motion whose target goes stops where it is, for either kind, and is never
// parented to the gone target.
TEST_F(FrameTweensTest, DestroyingTheTargetStopsEitherMotionWhereItStands) {
    Transform& chaser = scene.CreateGameObject("Chaser").transform();
    FrameTweens::LinearTween(self, target, 1.0f);
    FrameTweens::FollowTween(chaser, target, 0.5f, 0.0f, true);
    Frames(10);
    ASSERT_NE(self.position(), glm::vec3(0.0f, 0.0f, 10.0f));  // under way
    ASSERT_NE(chaser.position(), glm::vec3(0.0f));
    scene.DestroyImmediate(target.gameObject());
    const glm::vec3 selfAt = self.position(), chaserAt = chaser.position();
    Frames(120);
    EXPECT_EQ(self.position(), selfAt);
    EXPECT_EQ(chaser.position(), chaserAt);
    EXPECT_EQ(self.parent(), nullptr);
    EXPECT_EQ(chaser.parent(), nullptr);
}

}  // namespace
