// The climb at a stair machine: stair by stair, a foot per stair, the lean, the weapon-change
// stair, and the level ahead lifted and pushed on; an empty lane gives a fresh stretch of ground.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/gun_controller.h"
#include "fixtures/test_backends.h"
#include "gates/stair_fixture.h"
#include "platform/camera/camera.h"
#include "platform/core/object_pool.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "scenery/left_behind_pieces.h"

namespace runtest {
namespace {

using Climbs = StairFixture;
using Corvane::SequenceType;

glm::vec4 Channels(const glm::u8vec4& c) {
    return glm::vec4(c) / 255.0f;
}

bool Near(const glm::vec4& a, const glm::vec4& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-3f)));
}

float PitchDegrees(const platform::Transform& t) {
    return glm::degrees(glm::pitch(t.rotation()));
}

struct Climbed {
    double enteredAt = -1.0, runningAgainAt = -1.0;
    float steepestLean = 0.0f;
};

// Runs into the machine's basic lane and on until running again.
Climbed RunThroughTheLane(StairFixture& f) {
    Climbed c;
    f.player().ChangeState("Move");
    EXPECT_TRUE(f.RunUntil([&] { return f.player().StateName() == "Climb"; }, 4.0f));
    c.enteredAt = f.scene().time().time;
    EXPECT_TRUE(f.RunUntil(
        [&] {
            c.steepestLean = std::min(c.steepestLean, PitchDegrees(f.player().transform()));
            return f.player().StateName() == "Move";
        },
        6.0f));
    c.runningAgainAt = f.scene().time().time;
    return c;
}

// The threshold passed on the way leads into the last tier: its progress restarts there too.
TEST_F(Climbs, AClimbIntoTheLastTierRestartsItsProgressThere) {
    Corvane::Core::WriteSetting(engine.settings(), SettingKeys::Height, 20.0f);
    Load();
    data().weaponChangeOnHeightThreshold = {18.0f, 25.0f, 40.0f};
    Machine({0.0f, 0.0f, 14.0f}, SequenceType::BASIC, 10.0f);
    Frames(40);
    ASSERT_EQ(player().height, 20.0f);
    RunThroughTheLane(*this);
    EXPECT_FLOAT_EQ(player().height, 30.0f);
    EXPECT_EQ(data().numberOfHeight, 2);
    EXPECT_FLOAT_EQ(player().climbedStairAmaount, 5.0f);
}

TEST_F(Climbs, TenStairsFromTwentyFeetLiftTheLevelAndMarkTheWeaponStair) {
    Corvane::Core::WriteSetting(engine.settings(), SettingKeys::Height, 20.0f);
    Load();  // the first level: the basic lane fills by itself
    Corvane::StairSequence& machine = Machine({0.0f, 0.0f, 14.0f}, SequenceType::BASIC, 10.0f);
    Machine({0.0f, 0.0f, 120.0f}, SequenceType::BASIC, 5.0f, 0.0f, 0.0f, 2);
    platform::GameObject& ahead = Place(Templates::Money, {0.0f, 0.0f, 40.0f});
    Place("Finish", {0.0f, 0.0f, 200.0f}).SetName("Finish");
    platform::GameObject* oldGround = player().activeGround.get();
    platform::GameObject* oldConveyor = player().activeConveyor.get();
    Frames(40);  // the player has found the machines
    ASSERT_EQ(player().height, 20.0f);
    ASSERT_EQ(data().numberOfStairGreen, 1);  // the next weapon comes at 25 feet

    const Climbed c = RunThroughTheLane(*this);
    ASSERT_EQ(machine.basicStairGateList.size(), 10u);
    EXPECT_NEAR(c.runningAgainAt - c.enteredAt, 10 * 0.15 + 0.15, 4.0 / 60.0);
    EXPECT_NEAR(c.steepestLean, -45.0f, 1.0f);
    EXPECT_NEAR(PitchDegrees(player().transform()), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(player().height, 30.0f);
    EXPECT_EQ(player().T_height->text, "30 FT");
    // The threshold at 25 was passed on the way: the gun changed and the progress restarted there.
    EXPECT_EQ(data().numberOfHeight, 2);
    EXPECT_EQ(player().Gun(0)->ActiveWeaponIndex(), 2);
    EXPECT_FLOAT_EQ(player().climbedStairAmaount, 5.0f);
    EXPECT_FLOAT_EQ(data().currentStairIndex, 30.0f);

    const glm::vec3 top = machine.basicStairGateList.back()->transform().position();
    EXPECT_NEAR(player().transform().position().y, top.y, 1e-4f);
    EXPECT_NEAR(player().transform().position().z, top.z, 0.3f);  // running on from the top stair
    EXPECT_FALSE(player().isCanColliderTrigger);                  // until the finish has arrived
    Frames(30);
    EXPECT_TRUE(player().isCanColliderTrigger);
    EXPECT_NEAR(ahead.transform().localPosition().z, 40.0f + 10 * 0.55f, 1e-3f);
    EXPECT_NEAR(ahead.transform().position().y, top.y, 1e-3f);

    // The weapon stair (the 25th foot) keeps its colour; the others flashed and came back.
    const glm::vec4 self = Channels(data().stairSelfColor), edge = Channels(data().stairSecondColor);
    const glm::vec4 green = Channels(data().weaponChangePointColor);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        auto* r = machine.basicStairGateList[i]->GetComponent<platform::MeshRenderer>();
        const bool weaponStair = i == 4;
        EXPECT_TRUE(Near(r->material(1).color, weaponStair ? green : self));
        EXPECT_TRUE(Near(r->material(0).color, weaponStair ? green : edge));
    }
    EXPECT_EQ(data().numberOfStairGreen, 2);

    // Fresh ground past the top and a conveyor on to the last machine, both risen to the top.
    platform::GameObject* ground = player().activeGround.get();
    platform::GameObject* conveyor = player().activeConveyor.get();
    ASSERT_NE(ground, oldGround);
    ASSERT_NE(conveyor, oldConveyor);
    EXPECT_NEAR(ground->transform().position().z, top.z + 217.57f, 1e-3f);
    EXPECT_NEAR(ground->transform().position().y, top.y - 0.6f, 1e-3f);
    EXPECT_NEAR(conveyor->transform().position().x, -4.254f, 1e-4f);
    EXPECT_NEAR(conveyor->transform().position().y, top.y - 0.6f, 1e-3f);
    const float belt = conveyor->transform().localScale().z;
    EXPECT_NEAR(conveyor->transform().position().z - belt * 0.5f, top.z, 1e-3f);
    EXPECT_NEAR(conveyor->transform().position().z + belt * 0.5f,
                player().lastSequence->transform().position().z, 0.5f);
    EXPECT_EQ(player().GetComponent<Corvane::LeftBehindPieces>()->count(), 2);

    // The machine's stairs go back to the pool 2.5 s after the top.
    Frames(150);
    for (const auto& stair : machine.stairList)
        EXPECT_FALSE(scene().pool().IsSpawned(*stair));
}

TEST_F(Climbs, OneStairNeedsNoLeanNoNewGroundAndRunsOnAtOnce) {
    Load();
    Corvane::StairSequence& machine = Machine({0.0f, 0.0f, 14.0f}, SequenceType::BASIC, 1.0f);
    Machine({0.0f, 0.0f, 120.0f}, SequenceType::BASIC, 5.0f, 0.0f, 0.0f, 2);
    Place("Finish", {0.0f, 0.0f, 200.0f}).SetName("Finish");
    platform::GameObject* ground = player().activeGround.get();
    platform::GameObject* conveyor = player().activeConveyor.get();
    Frames(40);
    const Climbed c = RunThroughTheLane(*this);
    EXPECT_NEAR(c.runningAgainAt - c.enteredAt, 0.15, 2.0 / 60.0);
    EXPECT_NEAR(c.steepestLean, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(player().height, 1.0f);
    EXPECT_EQ(player().activeGround.get(), ground);
    EXPECT_EQ(player().activeConveyor.get(), conveyor);
    EXPECT_NEAR(ground->transform().position().y,
                machine.basicStairGateList[0]->transform().position().y - 0.6f, 1e-3f);
}

// Contacts come back when the finish has arrived; a level without one gets them back when the
// last of the lifted objects has, rather than never.
TEST_F(Climbs, ContactsComeBackAfterTheShiftWithOrWithoutAFinish) {
    for (bool withFinish : {true, false}) {
        SCOPED_TRACE(withFinish);
        Load();
        Machine({0.0f, 0.0f, 14.0f}, SequenceType::BASIC, 3.0f);
        platform::GameObject& ahead = Place(Templates::Money, {0.0f, 0.0f, 60.0f});
        if (withFinish) Place("Finish", {0.0f, 0.0f, 200.0f}).SetName("Finish");
        Frames(40);
        player().ChangeState("Move");
        ASSERT_TRUE(RunUntil([&] { return player().StateName() == "Climb"; }, 4.0f));
        EXPECT_FALSE(player().isCanColliderTrigger);
        ASSERT_TRUE(RunUntil([&] { return player().isCanColliderTrigger; }, 2.0f));
        EXPECT_NEAR(ahead.transform().localPosition().z, 60.0f + 3 * 0.55f, 1e-3f);  // it has arrived
    }
}

TEST_F(Climbs, ALaneThatIsNotFullGivesNothingButFreshGroundAhead) {
    LaterLevel();
    Load();
    Corvane::StairSequence& machine = Machine({0.0f, 0.0f, 14.0f}, SequenceType::MID, 4.0f, 6.0f);
    Place("Finish", {0.0f, 0.0f, 200.0f}).SetName("Finish");
    platform::GameObject* ground = player().activeGround.get();
    const glm::vec3 groundAt = ground->transform().position();
    Frames(2);
    machine.addStair = 5;  // basic full, mid not; the runner takes the mid lane
    machine.StairFillAmaountCor();
    player().transform().SetPosition({1.5f, 0.0f, 0.0f});
    player().ChangeState("Move");
    ASSERT_TRUE(RunUntil([&] { return player().myCurrentSequence.get() == &machine; }, 4.0f));
    EXPECT_EQ(player().sequenceType, SequenceType::EMPTY);
    EXPECT_EQ(player().StateName(), "Move");
    EXPECT_EQ(player().PrevStateName(), "Climb");
    EXPECT_FLOAT_EQ(player().height, 0.0f);
    EXPECT_TRUE(player().isCanColliderTrigger);
    platform::GameObject* fresh = player().activeGround.get();
    ASSERT_NE(fresh, ground);
    EXPECT_NEAR(fresh->transform().position().z, groundAt.z + 434.5384f, 1e-3f);
    EXPECT_NEAR(fresh->transform().position().y, groundAt.y, 1e-4f);
    const float z0 = z();
    Frames(30);
    EXPECT_GT(z(), z0 + 3.0f);  // and runs on
}

TEST(LeftBehindPieces, ReturnsPiecesOnceWhollyBehindTheCameraAndKeepsTheRest) {
    platform::Engine engine{fixtures::TestEngineConfig()};
    engine.templates().Register("Piece", [](platform::GameObject& root) {
        root.AddComponent<platform::MeshRenderer>(platform::Mesh::Cube({1.0f, 1.0f, 10.0f}));
    });
    engine.scenes().Register(0, "Test", [](platform::Scene& scene) {
        scene.CreateGameObject("Camera").AddComponent<platform::Camera>();
        scene.CreateGameObject("Pieces").AddComponent<Corvane::LeftBehindPieces>();
    });
    engine.scenes().LoadSceneNow(0);
    platform::Scene& scene = engine.scene();
    auto& pieces = *scene.FindObjectOfType<Corvane::LeftBehindPieces>();
    platform::GameObject* behind = scene.pool().Spawn("Piece", {0.0f, 0.0f, -20.0f}, glm::quat(1, 0, 0, 0));
    platform::GameObject* straddling =
        scene.pool().Spawn("Piece", {0.0f, 0.0f, -4.0f}, glm::quat(1, 0, 0, 0));
    platform::GameObject* notPooled = scene.Instantiate("Piece", {0.0f, 0.0f, -30.0f}, glm::quat(1, 0, 0, 0));
    platform::Ref<platform::GameObject> notPooledRef(notPooled);
    pieces.Add(*behind);
    pieces.Add(*straddling);
    pieces.Add(*notPooled);
    engine.RunHeadless(1.0f / 60, 1.0 / 60);
    EXPECT_FALSE(scene.pool().IsSpawned(*behind));
    EXPECT_TRUE(scene.pool().IsSpawned(*straddling));
    EXPECT_FALSE(notPooledRef);
    EXPECT_EQ(pieces.count(), 1);
}

}  // namespace
}  // namespace runtest
