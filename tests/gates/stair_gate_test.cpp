// Stair gates: one stair per hit up to 16, the lock, and the carriers that take the stairs to
// their machine's queue.
#include <gtest/gtest.h>

#include "combat/gun_controller.h"
#include "gates/stair_move.h"
#include "platform/io/json_codec.h"
#include "platform/motion/spline_follower.h"
#include "platform/physics/collider.h"
#include "platform/render/text_mesh.h"
#include "stair_fixture.h"

namespace runtest {
namespace {

using StairGates = StairFixture;
using Corvane::Stair::StairSM;

// A bullet of the player's gun striking the gate's hit box.
void Shoot(StairSM& gate) {
    platform::RaycastHit hit;
    hit.collider = gate.gateCollider.get();
    PlayerControllerSM::instance->Gun(0)->BulletHit(hit);
}

TEST_F(StairGates, StacksOneStairPerHitAndTheSeventeenthSendsItOff) {
    Load();
    StairSM& gate = Gate({0.0f, 0.0f, 30.0f});
    Frames(1);
    const glm::vec3 base = gate.transform().position() + gate.firstStairPos -
                           0.5f * gate.transform().forward() - 0.25f * gate.transform().up();
    for (int i = 1; i <= 16; ++i) {
        Shoot(gate);
        ASSERT_EQ(gate.stairs.size(), static_cast<size_t>(i));
        EXPECT_EQ(gate.T_Level->text, fmt::format("+{} FT", std::min(i, 15)));
    }
    for (int k : {0, 1, 2, 15}) {
        SCOPED_TRACE(k);
        const glm::vec3 p = gate.stairs[static_cast<size_t>(k)]->transform().position();
        EXPECT_NEAR(p.y - base.y, 0.25f * static_cast<float>(k), 1e-4f);
        EXPECT_NEAR(p.z - base.z, 0.25f * static_cast<float>(k), 1e-4f);
    }
    EXPECT_FLOAT_EQ(data().numberOfStair, 16.0f);
    EXPECT_EQ(gate.StateName(), "Idle");

    Shoot(gate);  // the seventeenth: no stair, but counted, and the gate goes
    EXPECT_EQ(gate.StateName(), "Move");
    EXPECT_FLOAT_EQ(data().numberOfStair, 17.0f);
    EXPECT_EQ(gate.currentStairCount, 16);
    EXPECT_EQ(gate.T_Level->text, "+15 FT");
    Shoot(gate);  // hits on a gate that has gone do nothing
    EXPECT_FLOAT_EQ(data().numberOfStair, 17.0f);

    // Every stair ends on the carrier at the belt's x, 0.25 apart, the former top stair lowest.
    Frames(60);
    ASSERT_EQ(gate.RoadStairList.size(), 16u);
    EXPECT_TRUE(gate.stairs.empty());
    auto* move = dynamic_cast<Corvane::Stair::Move*>(gate.currentState.get());
    ASSERT_NE(move, nullptr);
    ASSERT_TRUE(move->stairCarrier);
    for (size_t k = 0; k < gate.RoadStairList.size(); ++k) {
        platform::Transform& s = gate.RoadStairList[k]->transform();
        EXPECT_EQ(s.parent(), &move->stairCarrier->transform());
        EXPECT_NEAR(s.position().x, -4.2f, 1e-4f);
        EXPECT_NEAR(s.position().y, gate.transform().position().y + 0.25f * static_cast<float>(k), 1e-4f);
    }
}

TEST_F(StairGates, ALockedGateCountsHitsUntilItOpensAndTheOpeningHitAddsAStair) {
    struct Case {
        int target;
        int hitsBeforeOpen;  // hits that only knock a piece off
    };
    const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}};
    Load();
    float z = 20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StairSM& gate = Gate({0.0f, 0.0f, z += 10.0f});
        gate.Data.isLockedGate = true;
        gate.Data.targetHitAmaount = c.target;
        Frames(1);
        ASSERT_TRUE(gate.lockedItems->activeSelf());
        EXPECT_FALSE(gate.mainText->activeSelf());
        const size_t pieces = gate.pieces.size();
        const float counted = data().numberOfStair;
        for (int i = 1; i <= c.hitsBeforeOpen; ++i) {
            Shoot(gate);
            EXPECT_TRUE(gate.Data.isLockedGate);
            EXPECT_EQ(gate.pieces.size(), pieces - static_cast<size_t>(i));
            EXPECT_TRUE(gate.stairs.empty());
        }
        EXPECT_FLOAT_EQ(data().numberOfStair, counted);
        Shoot(gate);
        EXPECT_FALSE(gate.Data.isLockedGate);
        EXPECT_FALSE(gate.lockedItems->activeSelf());
        EXPECT_TRUE(gate.mainText->activeSelf());
        EXPECT_EQ(gate.stairs.size(), 1u);
        EXPECT_EQ(gate.T_Level->text, "+1 FT");
        EXPECT_FLOAT_EQ(data().numberOfStair, counted + 1.0f);
    }
}

TEST_F(StairGates, RunningPastTheGateSendsItOffButNotWhileContactsAreOff) {
    Load();
    StairSM& gate = Gate({0.0f, 0.0f, 8.0f});
    Frames(2);
    Shoot(gate);
    player().isCanColliderTrigger = false;  // as during a climb
    player().transform().SetPosition({0.0f, 0.0f, 12.0f});
    Frames(10);
    EXPECT_EQ(gate.StateName(), "Idle");
    player().isCanColliderTrigger = true;
    Frames(1);
    EXPECT_EQ(gate.StateName(), "Move");
}

// Two gates feeding one machine: both carriers queue at it 1.2 apart, and the one behind unloads
// only once the head's stairs are all on the intake.
TEST_F(StairGates, TwoCarriersQueueAtOneMachineAndUnloadInTurn) {
    LaterLevel();
    Load();
    Corvane::StairSequence& machine = Machine({0.0f, 0.0f, 70.0f}, Corvane::SequenceType::BASIC, 20.0f);
    StairSM& a = Gate({-1.65f, 0.0f, 10.0f});
    StairSM& b = Gate({1.65f, 0.0f, 10.0f});
    Frames(40);  // the gates find their machine
    ASSERT_EQ(a.StairSequence.get(), &machine);
    for (int i = 0; i < 3; ++i)
        Shoot(a);
    for (int i = 0; i < 2; ++i)
        Shoot(b);
    player().transform().SetPosition({0.0f, 0.0f, 12.0f});  // past both
    ASSERT_TRUE(RunUntil([&] { return machine.stairSmList.size() == 2; }, 1.0f));
    const float head = machine.stairTargetPosition->position().z;
    platform::GameObject* first = machine.stairSmList[0].get();
    platform::GameObject* second = machine.stairSmList[1].get();
    EXPECT_FLOAT_EQ(machine.GetZPosition(*first), head);
    EXPECT_FLOAT_EQ(machine.GetZPosition(*second), head - 1.2f);
    // Both run on the conveyor, whichever side of the track their gate stood.
    EXPECT_NEAR(first->transform().position().x, -4.4f, 1e-4f);
    EXPECT_NEAR(second->transform().position().x, -4.4f, 1e-4f);
    // b has fewer stairs to load, so its carrier is queued first.
    const int firstCount = 2, secondCount = 3;

    ASSERT_TRUE(RunUntil([&] { return machine.addStair > 0; }, 5.0f));
    EXPECT_EQ(machine.addStair, firstCount);
    EXPECT_NEAR(first->transform().position().z, head, 0.11f);
    // The second waits in its slot until the head's stairs are pushed onto the intake.
    ASSERT_TRUE(RunUntil([&] { return machine.stairSmList.size() == 1; }, 1.0f));
    EXPECT_EQ(machine.numberNewAddedStairIndexChecker, firstCount);
    EXPECT_NEAR(second->transform().position().z, head - 1.2f, 1e-3f);
    EXPECT_EQ(machine.addStair, firstCount);

    ASSERT_TRUE(RunUntil([&] { return machine.addStair == firstCount + secondCount; }, 2.0f));
    EXPECT_NEAR(second->transform().position().z, head, 0.11f);
    Frames(30);
    EXPECT_TRUE(machine.stairSmList.empty());
    EXPECT_EQ(machine.otherStair.size(), static_cast<size_t>(firstCount + secondCount));
    for (const auto& stair : machine.otherStair)
        EXPECT_NEAR(stair->transform().position().y, machine.GetHigh(*stair), 1e-3f);
    EXPECT_EQ(machine.basicStairGateList.size(), static_cast<size_t>(firstCount + secondCount));
}

// A gate on a short path off to the right of where it was placed, back and forth.
StairSM& OnPath(StairFixture& f, const glm::vec3& at) {
    StairSM& gate = f.Gate(at);
    StairSM::PrefabData d = gate.Data;
    d.canMove = true;
    d.MoveAmount = 0.5f;
    d.isPingPong = true;
    d.splinePoints = {platform::SplinePoint({2.4f, 0, 0}), platform::SplinePoint({2.6f, 0, 0})};
    EXPECT_TRUE(Corvane::Tools::LevelEditor::LoadParametersText(gate, platform::ToJson(d)));
    return gate;
}

// The body follows the path facing the runner, and what bullets strike and where the stairs
// stack go with it.
TEST_F(StairGates, AGateOnItsPathFacesTheRunnerAndIsHitWhereItIs) {
    Load();
    StairSM& gate = OnPath(*this, {0.0f, 0.0f, 30.0f});
    Frames(30);
    ASSERT_TRUE(gate.splineFollower->enabled());
    platform::Transform& body = gate.splineFollower->transform();
    EXPECT_GT(body.position().x, 2.35f);
    EXPECT_LT(body.position().x, 2.65f);
    EXPECT_NEAR(glm::dot(body.forward(), gate.transform().forward()), 1.0f, 1e-4f);
    // Its label reads level, turned to the runner.
    EXPECT_NEAR(glm::dot(gate.T_Level->transform().up(), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(gate.T_Level->transform().forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    const platform::Bounds box = gate.gateCollider->bounds();
    EXPECT_NEAR(box.center.x, body.position().x, 1e-4f);
    EXPECT_NEAR(box.center.z, 30.0f, 1e-4f);
    EXPECT_EQ(gate.gateCollider->gameObject().layer(), Corvane::Core::Layers::StairGate);

    Shoot(gate);
    ASSERT_EQ(gate.stairs.size(), 1u);
    EXPECT_NEAR(gate.stairs[0]->transform().position().x, body.position().x, 1e-4f);
    Frames(30);  // the stack goes along with the gate
    EXPECT_NEAR(gate.stairs[0]->transform().position().x, body.position().x, 1e-4f);
}

// Once it has sent its stairs off a gate stays down, wherever on its path it sank.
TEST_F(StairGates, AGateOnItsPathStaysDownOnceSunk) {
    Load();
    StairSM& gate = OnPath(*this, {0.0f, 0.0f, 8.0f});
    Frames(30);
    Shoot(gate);
    player().transform().SetPosition({0.0f, 0.0f, 12.0f});
    Frames(1);
    ASSERT_EQ(gate.StateName(), "Move");
    platform::Transform& body = gate.splineFollower->transform();
    const float sankAt = body.position().x;
    Frames(120);  // the sink takes a second
    EXPECT_NEAR(body.localPosition().y, -3.0f, 1e-4f);
    EXPECT_NEAR(body.position().x, sankAt, 1e-4f);
}

}  // namespace
}  // namespace runtest
