// Stair machines: layouts and labels, lanes filling from delivered stairs (basic first), the
// builds once the runner is near, the intake stack and the hand.
#include <gtest/gtest.h>

#include "core/names.h"
#include "platform/core/object_pool.h"
#include "platform/motion/tween_manager.h"
#include "platform/physics/collider.h"
#include "platform/render/text_mesh.h"
#include "stair_fixture.h"

namespace runtest {
namespace {

using StairMachines = StairFixture;
using Corvane::SequenceType;

// `count` stairs arriving on a carrier, as a stair gate's carrier hands them over.
void Deliver(StairFixture& f, Corvane::StairSequence& machine, int count) {
    // Lane filling and intake stacking are driven apart: addStair is a bare count that the lanes
    // draw on, while newAddedStair holds the stair objects that PushStack moves onto the intake. A
    // delivery has to supply both.
    for (int i = 0; i < count; ++i) {
        platform::GameObject* stair = f.scene().pool().Spawn(Corvane::Core::Templates::Stair);
        // A failed ASSERT returns from Deliver alone, before addStair is raised, and the calling
        // test then runs on with nothing delivered.
        ASSERT_NE(stair, nullptr);
        stair->transform().SetPosition({-4.2f, 0.0f, machine.transform().position().z - 1.2f});
        machine.newAddedStair.emplace_back(stair);
    }
    // The count must be raised before StairFillAmaountCor, which fills lanes from it, and the
    // objects must be in the list before PushStack starts.
    machine.addStair += count;
    machine.StartRoutine(machine.PushStack());
    machine.StairFillAmaountCor();
}

TEST_F(StairMachines, LayoutsShowTheirLanesWithCapacityLabelsAndEmptyBars) {
    struct Case {
        SequenceType layout;
        float basic, mid, high;
        std::vector<std::string> labels;  // basic, mid, high; "" for a lane the layout lacks
    };
    const Case cases[] = {
        {SequenceType::BASIC, 10.0f, 5.0f, 5.0f, {"+10", "", ""}},
        {SequenceType::MID, 12.6f, 0.0f, 5.0f, {"+13", "+0", ""}},
        {SequenceType::HIGH, 1.0f, 2.0f, 3.0f, {"+1", "+2", "+3"}},
        // Halves read up, as the lane needs: 4.5 is full at 5 stairs.
        {SequenceType::HIGH, 4.5f, 2.5f, 0.5f, {"+5", "+3", "+1"}},
        {SequenceType::EMPTY, 1.0f, 2.0f, 3.0f, {"", "", ""}},
    };
    LaterLevel();
    Load();
    float z = 100.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.layout));
        Corvane::StairSequence& m = Machine({0.0f, 0.0f, z += 30.0f}, c.layout, c.basic, c.mid, c.high);
        Frames(1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(m.typeElements[k]->activeSelf(), k == static_cast<int>(c.layout));
        const platform::Ref<platform::TextMesh> texts[] = {
            m.basicTargetCapacity_Text, m.midTargetCapacity_Text, m.highTargetCapacity_Text};
        const SequenceType lanes[] = {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH};
        std::vector<platform::BoxCollider*> triggers;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(texts[k] ? texts[k]->text : "", c.labels[static_cast<size_t>(k)]);
            if (!texts[k]) continue;
            EXPECT_FLOAT_EQ(m.LaneFill(lanes[k]), 0.0f);
            // Each lane shown is its gate, at the lane's x, switched off by the runner's entry.
            static const char* const names[] = {Corvane::Core::ObjectNames::BasicGate,
                                                Corvane::Core::ObjectNames::MidGate,
                                                Corvane::Core::ObjectNames::HighGate};
            platform::GameObject& gate =
                m.typeElements[static_cast<int>(c.layout)]->transform().GetChild(k)->gameObject();
            EXPECT_EQ(gate.name(), names[k]);
            float x = 0, w = 0;
            ASSERT_TRUE(Corvane::StairSequence::LaneGeometry(c.layout, lanes[k], x, w));
            EXPECT_FLOAT_EQ(gate.transform().position().x, x);
            auto* trigger = gate.GetComponent<platform::BoxCollider>();
            ASSERT_NE(trigger, nullptr);
            EXPECT_TRUE(trigger->enabled());
            triggers.push_back(trigger);
        }
        m.TurnOffAllCollider();
        for (platform::BoxCollider* trigger : triggers)
            EXPECT_FALSE(trigger->enabled());
    }
}

TEST_F(StairMachines, DeliveredStairsFillTheBasicLaneFirstThenTheNext) {
    struct Case {
        const char* name;
        SequenceType layout;
        float basic, mid;
        int delivered;
        size_t basicStairs, midStairs;
        // Stairs in the lane divided by its capacity. It passes 1 when the capacity isn't whole.
        float basicFill, midFill;
        bool basicBuilds, midBuilds;
        // Delivered stairs minus those of the lanes that build; a partly filled lane uses up none.
        size_t leftOnIntake;
    };
    // In "mid partly", 7 stairs give 5 to basic and 2 to mid, a fill of 2/8. Only basic builds, so
    // 7 - 5 = 2 stay on the intake. With capacity 4.5 the lane still takes a fifth stair at 4,
    // ends at 5/4.5, and leaves 6 - 5 = 1.
    const Case cases[] = {
        {"both lanes full", SequenceType::MID, 5.0f, 8.0f, 13, 5, 8, 1.0f, 1.0f, true, true, 0},
        {"mid partly", SequenceType::MID, 5.0f, 8.0f, 7, 5, 2, 1.0f, 2.0f / 8.0f, true, false, 2},
        {"surplus waits", SequenceType::BASIC, 10.0f, 0.0f, 12, 10, 0, 1.0f, 0.0f, true, false, 2},
        {"fractional capacity", SequenceType::BASIC, 4.5f, 0.0f, 6, 5, 0, 5.0f / 4.5f, 0.0f, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading again for each case keeps the lanes, the intake and the runner's approach of one
        // case out of the next.
        LaterLevel();
        Load();
        Corvane::StairSequence& m = Machine({0.0f, 0.0f, 30.0f}, c.layout, c.basic, c.mid);
        Frames(1);
        Deliver(*this, m, c.delivered);
        Frames(60);
        // Spawned hidden while the runner is far; nothing builds yet.
        EXPECT_EQ(m.basicStairGateList.size(), c.basicStairs);
        EXPECT_EQ(m.midSideStairList.size(), c.midStairs);
        EXPECT_EQ(m.stairList.size(), c.basicStairs + c.midStairs);
        EXPECT_NEAR(m.LaneFill(SequenceType::BASIC), c.basicFill, 1e-5f);
        EXPECT_NEAR(m.LaneFill(SequenceType::MID), c.midFill, 1e-5f);
        for (const auto& stair : m.stairList)
            EXPECT_FALSE(stair->activeSelf());
        EXPECT_FALSE(m.isBasicSpawnInitialize);
        // Filling a lane spawns stairs of its own and leaves the delivered ones on the intake; the
        // build is what uses them up.
        EXPECT_EQ(m.otherStair.size(), static_cast<size_t>(c.delivered));

        // The runner comes within 10 units: the full lanes build, one step each 0.05 s.
        player().transform().SetPosition({0.0f, 0.0f, 21.0f});
        Frames(1);
        EXPECT_TRUE(m.isCanInitializeStair);
        EXPECT_EQ(m.isBasicSpawnInitialize, c.basicBuilds);
        EXPECT_EQ(m.isMidSpawnInitialize, c.midBuilds);
        // At 60 frames a second this is 1.5 s, against 13 × 0.05 = 0.65 s for the 13 steps of the
        // largest case even if its lanes built in turn.
        Frames(90);
        float laneX = 0, width = 0;
        ASSERT_TRUE(Corvane::StairSequence::LaneGeometry(c.layout, SequenceType::BASIC, laneX, width));
        const glm::vec3 origin = m.transform().position();
        // The list order is the order of the steps: each is 0.2 higher and 0.55 further on than
        // the one before. Stair 4 stands 0.8 up and 0.33 + 2.2 = 2.53 ahead of the machine.
        for (size_t i = 0; i < m.basicStairGateList.size(); ++i) {
            SCOPED_TRACE(i);
            platform::GameObject& stair = *m.basicStairGateList[i];
            EXPECT_TRUE(stair.activeSelf());
            const glm::vec3 p = stair.transform().position();
            const float step = static_cast<float>(i);
            EXPECT_NEAR(p.x, origin.x + laneX, 1e-4f);
            EXPECT_NEAR(p.y, origin.y + 0.2f * step, 1e-4f);
            EXPECT_NEAR(p.z, origin.z + 0.33f + 0.55f * step, 1e-4f);
            EXPECT_NEAR(stair.transform().localScale().x, width, 1e-4f);
        }
        // A lane that isn't full keeps its stairs spawned but hidden, even with the runner near.
        for (const auto& stair : m.midSideStairList)
            EXPECT_EQ(stair->activeSelf(), c.midBuilds);
        // Each step of a build uses up one intake stair; what is left drops to the bottom.
        EXPECT_EQ(m.otherStair.size(), c.leftOnIntake);
        for (const auto& stair : m.otherStair)
            EXPECT_NEAR(stair->transform().position().y, m.GetHigh(*stair), 1e-3f);
        // The target adds up the capacities of the building lanes, each cut to a whole number: 5 +
        // 8 = 13 in the first case, but 4 for capacity 4.5, although that lane builds five steps.
        EXPECT_EQ(m.numberHandAnimationTarget,
                  static_cast<int>(c.basic) + (c.midBuilds ? static_cast<int>(c.mid) : 0));
        // The hand is back at rest once every started build has used up its stairs.
        EXPECT_FALSE(platform::TweenManager::Of(scene()).IsTweening(*m.machineHand));
        EXPECT_NEAR(m.machineHand->localPosition().x, -2.86f, 1e-4f);
    }
}

TEST_F(StairMachines, TheHandSwingsWhileALaneWaitsForIntakeStairs) {
    LaterLevel();
    Load();
    Corvane::StairSequence& m = Machine({0.0f, 0.0f, 8.0f}, SequenceType::BASIC, 6.0f);
    Frames(2);  // the runner is near from the start
    ASSERT_TRUE(m.isCanInitializeStair);
    // Six equals the capacity, so the lane counts as full and its build starts at once.
    m.addStair = 6;  // stairs reserved with none on the intake: the build has nothing to take
    m.StairFillAmaountCor();
    Frames(60);
    EXPECT_TRUE(m.isBasicSpawnInitialize);
    EXPECT_EQ(m.numberhandAnimationChecker, 0);
    EXPECT_TRUE(platform::TweenManager::Of(scene()).IsTweening(*m.machineHand));
    // Both start beyond the swing's range on the wrong side, so the first reading replaces them. A
    // hand resting at -2.86 would fail the check on lo.
    float lo = 0.0f, hi = -10.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        lo = std::min(lo, m.machineHand->localPosition().x);
        hi = std::max(hi, m.machineHand->localPosition().x);
    }
    EXPECT_LT(lo, -4.0f);
    EXPECT_GT(hi, -3.9f);
}

// Nothing is delivered here. The basic lane needs neither addStair nor intake stairs, so the hand
// has nothing to wait for and stays at rest, unlike in the test above.
TEST_F(StairMachines, OnTheFirstLevelTheBasicLaneFillsAndBuildsByItselfWithTheHandAtRest) {
    Load();  // LastLevel 0
    Corvane::StairSequence& m = Machine({0.0f, 0.0f, 30.0f}, SequenceType::MID, 7.0f, 9.0f);
    Frames(30);
    EXPECT_TRUE(m.basicStairGateList.empty());  // not before the runner is near
    player().transform().SetPosition({0.0f, 0.0f, 21.0f});
    // One second is enough for seven steps at 0.05 s, 0.35 s in all.
    Frames(60);
    EXPECT_EQ(m.basicStairGateList.size(), 7u);
    EXPECT_TRUE(m.midSideStairList.empty());
    EXPECT_TRUE(m.IsLaneFull(SequenceType::BASIC));
    for (const auto& stair : m.basicStairGateList)
        EXPECT_TRUE(stair->activeSelf());
    EXPECT_NEAR(m.machineHand->localPosition().x, -2.86f, 1e-4f);
}

}  // namespace
}  // namespace runtest
