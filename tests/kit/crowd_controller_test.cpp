// The crowd controller: the clamp, fixed and from the crowd's width; the drag; the pull; spawning
// near the crowd and removal last in, first out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/crowd_demo.h"
#include "fixtures/test_backends.h"
#include "kit/crowd_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/input/finger_gestures.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace {

using Corvane::Tools::Player::CrowdController;

// The constructor runs one frame of this length before any drag, so the sums below count on 1/60
// s.
constexpr float kDt = 1.0f / 60.0f;

// templates must stay declared before scene: the scene is built with a pointer to the library and,
// as members go in reverse order, is destroyed before it.
struct CrowdTest : ::testing::Test {
    platform::TemplateLibrary templates;
    platform::Scene scene{[this] {
        platform::Services s = fixtures::TestServices();
        s.templates = &templates;
        return s;
    }()};
    CrowdController* crowd = nullptr;

    CrowdTest() {
        content::RegisterCrowdDemoTemplates(templates);
        platform::GameObject& root = scene.CreateGameObject("Crowd");
        crowd = &root.AddComponent<CrowdController>();
        crowd->crowdPlayer = "CrowdFollower";
        crowd->center = scene.CreateGameObject("Center", &root.transform()).transform();
        crowd->leftWall = scene.CreateGameObject("LeftWall", &root.transform()).transform();
        crowd->rightWall = scene.CreateGameObject("RightWall", &root.transform()).transform();
        crowd->players = scene.CreateGameObject("Players", &root.transform()).transform();
        // A height and depth of its own, so the clamp test can tell that placing the walls changes
        // x alone.
        crowd->leftWall->SetLocalPosition({0.0f, 0.5f, 2.0f});
        scene.Frame(kDt);
    }
    // One frame's drag of `pixels` sideways.
    void Drag(float pixels) {
        // Set and LastSet together make a finger that was down last frame and still is, so the two
        // screen positions differ by this frame's movement. It goes straight to HandleCrowd,
        // without the input system.
        platform::LeanFinger f;
        f.Set = f.LastSet = true;
        f.LastScreenPosition = {500.0f, 500.0f};
        f.ScreenPosition = {500.0f + pixels, 500.0f};
        crowd->HandleCrowd(f);
    }
    // A renderer `width` wide under the followers' parent, at local x.
    void Box(float x, float width) {
        // The cube is centred on x, so it covers x − width / 2 to x + width / 2 in the parent's
        // space: Box(0.5, 2) spans -0.5 … 1.5.
        platform::GameObject& go = scene.CreateGameObject("Box", crowd->players.get());
        go.transform().SetLocalPosition({x, 0.0f, 0.0f});
        go.AddComponent<platform::MeshRenderer>(platform::Mesh::Cube({width, 1.0f, 1.0f}));
    }
};

TEST_F(CrowdTest, AFixedClampStopsTheDragAndPlacesTheWalls) {
    crowd->SetClamp(2.0f);
    EXPECT_EQ(crowd->leftWall->localPosition(), glm::vec3(-2.0f, 0.5f, 2.0f));
    EXPECT_EQ(crowd->rightWall->localPosition().x, 2.0f);
    crowd->sensitivity = 2.0f;
    Drag(-60.0f);  // 60 × 2 × 1/60: two units left
    EXPECT_NEAR(crowd->center->localPosition().x, -2.0f, 1e-4f);
    // 6000 × 2 / 60 would be 200 units; the centre stays at the clamp.
    Drag(-6000.0f);
    EXPECT_FLOAT_EQ(crowd->center->localPosition().x, -2.0f);
    // One unit back from -2: travel cut off by the clamp is not remembered, or the centre would
    // still be at -2.
    Drag(30.0f);
    EXPECT_NEAR(crowd->center->localPosition().x, -1.0f, 1e-4f);
}

TEST_F(CrowdTest, TheAutomaticClampIsWhatThePlatformLeavesBesideTheCrowd) {
    crowd->autoClampWithCrowd = true;
    crowd->platformWidth = 7.0f;
    Box(-0.5f, 1.0f);
    Box(0.5f, 2.0f);   // together x -1 … 1.5: 2.5 wide
    Box(-1.0f, 1.0f);  // now -1.5 … 1.5: 3 wide
    // Half of what is left over, for the crowd can go either way: (7 − 3) / 2 = 2.
    EXPECT_NEAR(crowd->Clamp(), 2.0f, 1e-4f);
    crowd->SetClamp(0.0f);  // the stored value is not what the walls use
    EXPECT_NEAR(crowd->rightWall->localPosition().x, 2.0f, 1e-4f);
    Drag(100000.0f);
    EXPECT_NEAR(crowd->center->localPosition().x, 2.0f, 1e-4f);
    // Wider than the platform: the centre has nowhere to go but the middle.
    Box(0.0f, 9.0f);
    // (7 − 9) / 2 would be -1; the clamp stops at 0.
    EXPECT_EQ(crowd->Clamp(), 0.0f);
    // The centre still stands at 2 from the last drag, so this one must bring it all the way back.
    Drag(-100.0f);
    EXPECT_EQ(crowd->center->localPosition().x, 0.0f);
}

TEST_F(CrowdTest, FollowersJoinNearTheCrowdAndArePulledToTheCentre) {
    crowd->Spawn();
    ASSERT_EQ(crowd->playerList.size(), 1u);
    const platform::Transform& first = crowd->playerList[0]->transform();
    EXPECT_EQ(first.parent(), crowd->players.get());
    EXPECT_LE(std::abs(first.position().x), 1.0f);
    EXPECT_LE(std::abs(first.position().z), 1.0f);
    EXPECT_EQ(first.localPosition().y, 0.0f);

    // Near the crowd wherever the followers' parent stands.
    crowd->players->SetPosition({10.0f, 0.0f, 30.0f});
    for (int i = 0; i < 4; ++i)
        crowd->Spawn();
    for (const auto& f : crowd->playerList) {
        // Local to the moved parent: a follower spawned about the world origin would be near (-10,
        // -30) here and fail.
        EXPECT_LE(std::abs(f->transform().localPosition().x), 2.5f);
        EXPECT_LE(std::abs(f->transform().localPosition().z), 2.5f);
    }

    // The pull replaces the velocity: solidity × the way to the centre.
    crowd->solidity = 3.0f;
    crowd->center->SetPosition({12.0f, 0.0f, 30.0f});
    scene.Frame(kDt);
    auto* body = crowd->playerList[1]->GetComponent<platform::Rigidbody>();
    const glm::vec3 expected = 3.0f * (crowd->center->position() - body->transform().position());
    EXPECT_NEAR(body->velocity().x, expected.x, 0.05f);
    EXPECT_NEAR(body->velocity().z, expected.z, 0.05f);
}

TEST_F(CrowdTest, RemovalIsLastInFirstOutAndAnEmptyCrowdLogsGameOver) {
    for (int i = 0; i < 3; ++i)
        crowd->Spawn();
    // Copied because DeSpawn shortens playerList; a Ref turns false once its object is destroyed,
    // which shows who went.
    std::vector<platform::Ref<platform::GameObject>> made(crowd->playerList.begin(), crowd->playerList.end());
    platform::LogCapture log;
    for (int i = 2; i >= 0; --i) {
        crowd->DeSpawn();
        scene.Frame(kDt);
        EXPECT_FALSE(made[static_cast<size_t>(i)]) << i;
        for (int j = 0; j < i; ++j)
            EXPECT_TRUE(made[static_cast<size_t>(j)]) << j;
    }
    // Removing the last follower is silent; the call that finds the list already empty is the one
    // that logs.
    EXPECT_FALSE(log.Contains("GameOver"));
    crowd->DeSpawn();
    EXPECT_TRUE(log.Contains("GameOver"));
}

}  // namespace
