// Power gates in a small game scene: labels and looks, bullet hits, the lock and its cage,
// movement, and the runner passing through a row or running into a locked gate.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/gun_controller.h"
#include "content/level_catalog.h"
#include "content/palette.h"
#include "fixtures/test_backends.h"
#include "gates/multiplier_gate.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/io/json_codec.h"
#include "platform/motion/spline_follower.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using Corvane::PowerType;
using Corvane::Gameplay::Gate::MultiplierGate;
using Corvane::Gameplay::Gate::SideSlide;
using Corvane::Tools::LevelEditor::LoadParametersText;
namespace Palette = content::Palette;

// Fixture for one or more power gates in a small running scene. A test places its gates with Gate
// and lets at least one frame pass so that they start, then drives them by direct hits or by
// putting the runner in its Move state.
struct Gates : RunFixture {
    void SetUp() override {
        RunFixture::SetUp();
        content::GameLevelTemplates().RegisterTemplates(engine.templates());
    }
    // A gate at track position `at`, its parameters set before its start.
    MultiplierGate& Gate(const glm::vec3& at, const MultiplierGate::PrefabData& data = {}) {
        // The component sits on a child of the placed root, so gate.transform().parent() is the
        // object standing on the track. Replacing Data whole also drops whatever the placed prefab
        // held, and it takes effect because no frame has run yet.
        platform::GameObject& root = Place("MultiplierGate", at);
        auto* gate = root.GetComponentInChildren<MultiplierGate>();
        EXPECT_NE(gate, nullptr);
        gate->Data = data;
        return *gate;
    }
    // Builds parameters for a gate of one type. All four value fields get the same number, so
    // whichever one the type reads holds the value under test.
    static MultiplierGate::PrefabData Typed(PowerType type, float value, bool locked = false,
                                            int target = 3) {
        MultiplierGate::PrefabData d;
        d.Type = type;
        d.FireRate = d.Range = d.Damage = d.Height = value;
        d.isLockedGate = locked;
        d.targetHitAmaount = target;
        return d;
    }
    static glm::vec4 PanelColour(const MultiplierGate& gate) {
        return gate.gateMesh->GetComponent<platform::MeshRenderer>()->material().color;
    }
    static glm::vec4 HeaderColour(const MultiplierGate& gate) {
        return gate.headerMesh->GetComponent<platform::MeshRenderer>()->material().color;
    }
};

// The header takes the panel's colour at full alpha, so only the alpha is changed for the
// comparison.
constexpr glm::vec4 Opaque(glm::vec4 c) {
    return {c.r, c.g, c.b, 1.0f};
}

// Checks that the label and the colour follow separate rules. FIRERATE, RANGE and HEIGHT show
// whole numbers and DAMAGE one decimal, with a plus sign only when the rounded number is above
// zero.
TEST_F(Gates, LabelsSignsAndColours) {
    struct Case {
        PowerType type;
        float value;
        const char* label;
        bool red;
    };
    // Halves round away from zero: 2.5 reads +3 and 0.25 reads +0.3. Red depends on the raw value,
    // and only for FIRERATE and RANGE: a fire rate of -0.4 reads 0 yet is red, while -4 height and
    // -0.5 damage stay green.
    const Case cases[] = {
        {PowerType::FIRERATE, 0.0f, "0", false},   {PowerType::FIRERATE, -3.0f, "-3", true},
        {PowerType::DAMAGE, -0.5f, "-0.5", false}, {PowerType::RANGE, 12.0f, "+12", false},
        {PowerType::RANGE, -1.0f, "-1", true},     {PowerType::HEIGHT, -4.0f, "-4", false},
        {PowerType::DAMAGE, 0.25f, "+0.3", false}, {PowerType::DAMAGE, 0.0f, "0.0", false},
        {PowerType::FIRERATE, 2.5f, "+3", false},  {PowerType::FIRERATE, 0.3f, "0", false},
        {PowerType::FIRERATE, -0.4f, "0", true},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.value);
        MultiplierGate& gate = Gate({0, 0, 60}, Typed(c.type, c.value));
        Frames(1);
        EXPECT_EQ(gate.T_Level->text, c.label);
        EXPECT_EQ(gate.stairAC->activeSelf(), c.type == PowerType::HEIGHT);
        const glm::vec4 panel = c.red ? Palette::GateNegative : Palette::GatePositive;
        EXPECT_EQ(PanelColour(gate), panel);
        EXPECT_LT(PanelColour(gate).a, 1.0f);  // translucent
        EXPECT_EQ(HeaderColour(gate), Opaque(panel));
    }
    MultiplierGate& height = Gate({0, 0, 60}, Typed(PowerType::HEIGHT, 8.0f));
    Frames(1);
    EXPECT_EQ(height.T_Power->text, "HEIGHT");
    EXPECT_EQ(height.T_Level->text, "+8");
}

// A hit adds at least 1 to a FIRERATE, RANGE or HEIGHT gate, while DAMAGE takes the amount as it
// is. From -2, a hit of 0.3 gives -1 on a range gate but -1.7 on a damage gate; a hit of 2.5 gives
// 0.5 on either.
TEST_F(Gates, HitsOfAThirdAndTwoAndAHalfOnEachType) {
    struct Case {
        PowerType type;
        float amount;
        float gain;
    };
    const Case cases[] = {
        {PowerType::FIRERATE, 0.3f, 1.0f}, {PowerType::RANGE, 0.3f, 1.0f},    {PowerType::HEIGHT, 0.3f, 1.0f},
        {PowerType::DAMAGE, 0.3f, 0.3f},   {PowerType::FIRERATE, 2.5f, 2.5f}, {PowerType::RANGE, 2.5f, 2.5f},
        {PowerType::HEIGHT, 2.5f, 2.5f},   {PowerType::DAMAGE, 2.5f, 2.5f},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " +" << c.amount);
        MultiplierGate& gate = Gate({0, 0, 60}, Typed(c.type, -2.0f));
        Frames(1);
        gate.IncreaseGateValue(c.amount);
        EXPECT_NEAR(gate.CurrentValue(), -2.0f + c.gain, 1e-5f);
        EXPECT_EQ(gate.T_Level->text, MultiplierGate::ValueLabel(c.type, -2.0f + c.gain));
    }
    // A red gate turns green once hits lift it to zero.
    MultiplierGate& red = Gate({0, 0, 60}, Typed(PowerType::RANGE, -1.0f));
    Frames(1);
    ASSERT_EQ(PanelColour(red), Palette::GateNegative);
    // The hit of 0.3 counts as 1, taking -1 to exactly 0, and zero already counts as green.
    red.IncreaseGateValue(0.3f);
    EXPECT_EQ(red.T_Level->text, "0");
    EXPECT_EQ(PanelColour(red), Palette::GatePositive);
}

TEST_F(Gates, BulletsRaiseAGateUnlessTheRunnerIsInsideOne) {
    Load();
    // DAMAGE is the type that keeps a gain below 1, so the 0.4 set below arrives unchanged instead
    // of being raised to 1.
    MultiplierGate& gate = Gate({0, 0, 60}, Typed(PowerType::DAMAGE, 0.0f));
    Frames(1);
    auto* guns = player().Gun(0);
    ASSERT_NE(guns, nullptr);
    // This is the amount a bullet adds to the gate it strikes.
    player().value = 0.4f;
    // No bullet flies here: BulletHit gets a hand-made hit in which only the collider is set,
    // which is enough for it to find the gate.
    platform::RaycastHit hit;
    hit.collider = gate.gateCollider.get();
    guns->BulletHit(hit);
    EXPECT_NEAR(gate.Data.Damage, 0.4f, 1e-5f);
    // With the runner marked as inside a gate, the same hit must leave the value at 0.4 rather
    // than take it to 0.8.
    player().isEnterGate = true;
    guns->BulletHit(hit);
    EXPECT_NEAR(gate.Data.Damage, 0.4f, 1e-5f);
}

// A locked gate spends hits on its lock and keeps its value until the opening hit, which also
// counts on the value. A target of 0 behaves like 1, since it still takes a hit to open the gate.
TEST_F(Gates, TheLockOpensOnItsTargetHit) {
    struct Case {
        int target;
        int hitsToOpen;
    };
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.target);
        Load();
        MultiplierGate& gate = Gate({0, 0, 60}, Typed(PowerType::FIRERATE, 5.0f, true, c.target));
        Frames(1);
        ASSERT_TRUE(gate.lockedItems->activeSelf());
        EXPECT_TRUE(gate.mainText->activeInHierarchy());  // the value shows through the cage
        EXPECT_EQ(gate.T_Level->text, "+5");
        EXPECT_EQ(PanelColour(gate), Palette::GateLocked);
        const size_t authored = gate.pieces.size();
        // The case with target 3 knocks two pieces off before it opens, so at least three are
        // needed for one to be left for the opening throw.
        ASSERT_GE(authored, 3u);
        // The gate drops a piece from its own list when it is knocked off, so this copy is what
        // lets the test follow them all to the end.
        std::vector<platform::Ref<platform::GameObject>> cage(gate.pieces.begin(), gate.pieces.end());
        // Runs the hits short of opening: two for a target of 3, none for 0 or 1. Each takes one
        // piece off and leaves the value at 5.
        for (int hit = 1; hit < c.hitsToOpen; ++hit) {
            gate.IncreaseGateValue(2.0f);
            EXPECT_TRUE(gate.Data.isLockedGate);
            EXPECT_FLOAT_EQ(gate.Data.FireRate, 5.0f);
            EXPECT_EQ(gate.pieces.size(), authored - static_cast<size_t>(hit));
        }
        // The one piece knocked off so far flies at the runner.
        if (c.hitsToOpen == 3) {
            int flying = 0;
            Frames(3);
            for (const auto& piece : cage) {
                if (!piece->GetComponent<platform::Rigidbody>()) continue;
                ++flying;
                EXPECT_EQ(piece->transform().parent(), nullptr);
                EXPECT_LT(piece->GetComponent<platform::Rigidbody>()->velocity().z, -1.0f);
            }
            // The two hits so far have each set one piece loose, and the pieces still in the cage
            // have no Rigidbody.
            EXPECT_EQ(flying, 2);
        }
        gate.IncreaseGateValue(2.0f);
        EXPECT_FALSE(gate.Data.isLockedGate);
        // Only the opening hit adds its 2, giving 7; the hits the lock absorbed are not paid out
        // afterwards.
        EXPECT_FLOAT_EQ(gate.Data.FireRate, 7.0f);
        EXPECT_EQ(gate.Data.totalHitAmaount, c.hitsToOpen);
        EXPECT_FALSE(gate.lockedItems->activeSelf());
        EXPECT_TRUE(gate.mainText->activeInHierarchy());
        EXPECT_EQ(gate.T_Level->text, "+7");
        EXPECT_EQ(PanelColour(gate), Palette::GatePositive);
        // Every piece must have a body at once, with no frame run since the opening hit: those
        // just thrown and those already in flight.
        for (const auto& piece : cage) {
            EXPECT_NE(piece->GetComponent<platform::Rigidbody>(), nullptr);
            EXPECT_NE(piece->GetComponent<platform::MeshCollider>(), nullptr);
            EXPECT_TRUE(piece->activeSelf());
        }
        // Once flown, every piece is back in its cage, switched off and without its body.
        Frames(100);
        for (const auto& piece : cage) {
            // Checks that the reference still points to a live object, because a piece is reused
            // and not destroyed; the lines below would otherwise go through an empty reference.
            ASSERT_TRUE(piece);
            EXPECT_FALSE(piece->activeSelf());
            EXPECT_EQ(piece->transform().parent(), &gate.lockedItems->transform());
            EXPECT_EQ(piece->GetComponent<platform::Rigidbody>(), nullptr);
        }
        gate.IncreaseGateValue(2.0f);  // an open gate counts every hit on its value
        EXPECT_FLOAT_EQ(gate.Data.FireRate, 9.0f);
    }
}

// The value of a locked gate reads through its cage: of the pixels the value label changes on
// the open gate, most still change on the caged one.
TEST_F(Gates, ALockedGateShowsItsValueThroughTheCage) {
    Load();
    // The target of 50 keeps the gate locked; no hits land in this test, so the label reads the
    // same in every shot.
    MultiplierGate& gate = Gate({0, 0, 7}, Typed(PowerType::RANGE, 12.0f, true, 50));
    Frames(2);
    ASSERT_TRUE(gate.lockedItems->activeSelf());
    // Renders the scene to a PNG in the build folder and reads it back, so the pixels compared are
    // those of the finished image.
    auto shot = [&](const char* name) {
        const std::string path = std::string(RUNSHOT_BINARY_DIR) + "/" + name;
        std::string error;
        EXPECT_TRUE(platform::RenderScreenshot(fixtures::NewGlRenderer, scene(), 540, 960, path, &error))
            << error;
        return platform::Texture::LoadPng(path);
    };
    // Pixels that the value label changes, as the gate stands.
    auto valuePixels = [&](const char* name) {
        // The label's state is remembered and put back after the shot without it, so the helper
        // leaves the gate as it found it.
        const bool shown = gate.mainText->activeSelf();
        const auto with = shot(name);
        gate.mainText->SetActive(false);
        const auto without = shot("locked_gate_without_value.png");
        gate.mainText->SetActive(shown);
        // A failed load counts as no pixels, which makes the checks at the end fail instead of
        // passing on missing images.
        if (!with || !without) return 0;
        int changed = 0;
        for (int y = 0; y < with->height(); ++y)
            for (int x = 0; x < with->width(); ++x)
                changed += glm::length(glm::vec3(with->GetPixel(x, y) - without->GetPixel(x, y))) > 0.25f;
        return changed;
    };
    const int caged = valuePixels("locked_gate.png");
    // Only the cage object is hidden. The gate's data stays locked, so the two counts differ by
    // the cage and not by an opened gate.
    gate.lockedItems->SetActive(false);
    gate.mainText->SetActive(true);
    const int open = valuePixels("locked_gate_uncaged.png");
    // A floor on the open count keeps the ratio below from being judged on a handful of pixels.
    // With 2000 open pixels, more than 1500 must still change behind the cage.
    ASSERT_GT(open, 1000);
    EXPECT_GT(caged, open * 3 / 4) << caged << " of " << open;
}

// The lock goes by the hit count and not by the pieces left. With the list emptied, hits one to
// three only count, and the fourth reaches the target of 4, opens the gate and lifts the range
// from 1 to 2.
TEST_F(Gates, ALockedGateWithNoPiecesLeftStillCounts) {
    Load();
    MultiplierGate& gate = Gate({0, 0, 60}, Typed(PowerType::RANGE, 1.0f, true, 4));
    Frames(1);
    gate.pieces.clear();
    gate.IncreaseGateValue(1.0f);
    gate.IncreaseGateValue(1.0f);
    EXPECT_EQ(gate.Data.totalHitAmaount, 2);
    EXPECT_TRUE(gate.Data.isLockedGate);
    gate.IncreaseGateValue(1.0f);
    gate.IncreaseGateValue(1.0f);
    EXPECT_FALSE(gate.Data.isLockedGate);
    EXPECT_FLOAT_EQ(gate.Data.Range, 2.0f);
}

// The gate slides between two fixed turning points that are not symmetric, -1.65 and 1.55, and
// only while the runner is within moveDistanceController.
TEST_F(Gates, SideToSideTurnsAtTheTrackBoundsOnlyWithTheRunnerNear) {
    Load();
    MultiplierGate::PrefabData d = Typed(PowerType::RANGE, 5.0f);
    d.isRightMove = true;
    MultiplierGate& near = Gate({0, 0, 10}, d);
    // Stands 5 units beyond the distance at which sliding begins, with the runner not set running,
    // so it must keep its x of 0.5 for the whole test.
    MultiplierGate& far = Gate({0.5f, 0, data().moveDistanceController + 5.0f}, d);
    platform::Transform& placed = *near.transform().parent();
    // Where it stands on each frame it turns round.
    std::vector<float> leftTurns, rightTurns;
    bool wasMovingRight = near.slide.movingRight();
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        if (i == 0) {
            EXPECT_LT(placed.localPosition().x, 0.0f) << "a sliding gate sets off to the left";
        }
        // A change of direction since the last frame marks a turn: now moving right means it has
        // just turned at the left end. The position is read on that same frame, so the exact
        // comparisons below also require the gate to be held to the bound and not overshoot it.
        if (near.slide.movingRight() != wasMovingRight)
            (near.slide.movingRight() ? leftTurns : rightTurns).push_back(placed.localPosition().x);
        wasMovingRight = near.slide.movingRight();
        EXPECT_GE(placed.localPosition().x, SideSlide::kLeftTurn);
        EXPECT_LE(placed.localPosition().x, SideSlide::kRightTurn);
    }
    ASSERT_GE(leftTurns.size(), 2u);
    ASSERT_GE(rightTurns.size(), 2u);
    for (float x : leftTurns)
        EXPECT_FLOAT_EQ(x, -1.65f);
    for (float x : rightTurns)
        EXPECT_FLOAT_EQ(x, 1.55f);
    EXPECT_FLOAT_EQ(far.transform().parent()->localPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(near.transform().localPosition().x, 0.0f);  // the placed object moves, not the gate in it
}

TEST_F(Gates, AGateFollowsItsPathBackAndForth) {
    Load();
    MultiplierGate::PrefabData d = Typed(PowerType::FIRERATE, 5.0f);
    d.canMove = true;
    d.MoveAmount = 2.0f;
    d.isPingPong = true;
    d.SplineType = platform::SplineType::Linear;
    d.splinePoints = {platform::SplinePoint({-1.5f, 0, 0}), platform::SplinePoint({1.5f, 0, 0})};
    // The path goes in as parameter text, as a level file would supply it, because loading the
    // text is what fills the spline computer; the checks before the first frame rely on that.
    MultiplierGate& gate = Gate({0, 0, 60});
    ASSERT_TRUE(LoadParametersText(gate, platform::ToJson(d)));
    ASSERT_EQ(gate.splineComputer->type, platform::SplineType::Linear);
    ASSERT_EQ(gate.splineComputer->pointCount(), 2);
    Frames(1);
    ASSERT_TRUE(gate.splineFollower->enabled());
    EXPECT_EQ(gate.splineFollower->wrapMode, platform::SplineWrapMode::PingPong);
    // At 2 units a second, 60 frames take the gate from x -1.5 to 0.5. The next 60 cover 1 unit to
    // the end at 1.5 and 1 back, so x is 0.5 again and only the direction tells the two moments
    // apart.
    Frames(60);  // 2 units along
    EXPECT_NEAR(gate.transform().position().x, 0.5f, 0.1f);
    Frames(60);  // to the end (1 unit) and 1 back
    EXPECT_NEAR(gate.transform().position().x, 0.5f, 0.1f);
    EXPECT_EQ(gate.splineFollower->direction, platform::SplineDirection::Backward);
    // Path points are relative to where the gate was placed: their z of 0 leaves it at 60.
    EXPECT_FLOAT_EQ(gate.transform().position().z, 60.0f);

    // Side to side wins over the path, and a path of one point leads nowhere.
    for (const bool onePoint : {false, true}) {
        MultiplierGate::PrefabData still = d;
        // The first pass has a full path plus side-to-side movement, the second a single point and
        // no side-to-side movement. The follower must stay off in both.
        still.isRightMove = !onePoint;
        if (onePoint) still.splinePoints.resize(1);
        // At z 200 the runner is too far away for side-to-side movement to begin, so x stays 0 in
        // the first pass too.
        MultiplierGate& other = Gate({0, 0, 200});
        ASSERT_TRUE(LoadParametersText(other, platform::ToJson(still)));
        Frames(10);
        EXPECT_FALSE(other.splineFollower->enabled());
        EXPECT_FLOAT_EQ(other.transform().position().x, 0.0f);
    }
}

TEST_F(Gates, ParametersCarryThePathAndItsCurveType) {
    Load();
    MultiplierGate& gate = Gate({0, 0, 60});
    for (const auto type : {platform::SplineType::CatmullRom, platform::SplineType::BSpline,
                            platform::SplineType::Bezier, platform::SplineType::Linear}) {
        SCOPED_TRACE(static_cast<int>(type));
        gate.splineComputer->type = type;
        gate.splineComputer->SetPoints({platform::SplinePoint({0, 0, 0}), platform::SplinePoint({1, 0, 2}),
                                        platform::SplinePoint({2, 0, 0})});
        const std::string saved = gate.SaveParameters();
        // The points and type are wiped after saving, so what is checked below can only come from
        // the text. In the CatmullRom pass the reset type equals the saved one, so that pass
        // proves just the points.
        gate.splineComputer->SetPoints({});
        gate.splineComputer->type = platform::SplineType::CatmullRom;
        ASSERT_TRUE(LoadParametersText(gate, saved));
        EXPECT_EQ(gate.splineComputer->type, type);
        ASSERT_EQ(gate.splineComputer->pointCount(), 3);
        EXPECT_EQ(gate.splineComputer->GetPoint(1).position, glm::vec3(1, 0, 2));
    }
    // Text naming only some members changes those and leaves the rest of Data alone.
    ASSERT_TRUE(
        LoadParametersText(gate, R"({"Type": 3, "Height": 7, "isLockedGate": true, "targetHitAmaount": 5})"));
    EXPECT_EQ(gate.Data.Type, PowerType::HEIGHT);
    EXPECT_FLOAT_EQ(gate.Data.Height, 7.0f);
    EXPECT_EQ(gate.Data.targetHitAmaount, 5);
    EXPECT_FLOAT_EQ(gate.Data.FireRate, 10.0f);  // the template's value stays
}

// Passing a gate applies its power, switches off the colliders of its row and sinks the passed
// gate alone; a gate further along the track is untouched.
TEST_F(Gates, PassingOneGateOfARowSwitchesTheOtherOffAndSinks) {
    Load();
    MultiplierGate& left = Gate({-1.65f, 0, 8}, Typed(PowerType::RANGE, 40.0f));
    MultiplierGate& right = Gate({1.65f, 0, 8}, Typed(PowerType::FIRERATE, 40.0f));
    MultiplierGate& ahead = Gate({0, 0, 30}, Typed(PowerType::HEIGHT, 3.0f));
    Frames(40);  // the gates look for their neighbours after half a second
    ASSERT_TRUE(left._myNeighborGates.has_value());
    EXPECT_EQ(left._myNeighborGates->size(), 2u);  // itself and the other of the row
    const float y0 = left.transform().position().y;
    // Puts the runner in the left gate's lane, keeping its height. It starts to run only after the
    // wait above, since the row must be known before a gate is passed.
    player().transform().SetLocalPosition({-1.65f, player().transform().localPosition().y, 0.0f});
    player().ChangeState("Move");
    // The limit of 120 frames, two seconds, ends the wait if the gate is never reached, and the
    // assertion after it then reports the failure.
    for (int i = 0; i < 120 && !left.IsGoing(); ++i)
        Frames(1);
    ASSERT_TRUE(left.IsGoing());
    EXPECT_FALSE(right.gateCollider->enabled());
    EXPECT_FALSE(right.IsGoing());
    EXPECT_FALSE(ahead.IsGoing());
    EXPECT_TRUE(ahead.gateCollider->enabled());
    // A range of 40 is worth 0.5 on top of the starting 1. Bullets striking the gate on the way
    // can raise it further, so this is a lower bound and not an exact value.
    EXPECT_GT(player().fireRange, 1.0f + 0.5f - 1e-4f);
    EXPECT_FLOAT_EQ(player().fireRate, 1.0f);
    // A passed gate leaves its placed parent before it sinks, which is why its height is compared
    // in world coordinates.
    EXPECT_EQ(left.transform().parent(), nullptr);
    Frames(15);  // sinking
    // A quarter of a second in, the gate is part of the way down; after 20 more frames it has
    // finished and switched itself off.
    EXPECT_LT(left.transform().position().y, y0 - 0.5f);
    EXPECT_GT(left.transform().position().y, y0 - MultiplierGate::kSlideDownDepth);
    Frames(20);
    EXPECT_FALSE(left.gameObject().activeSelf());
    EXPECT_TRUE(right.gameObject().activeInHierarchy());
}

// A gate close behind the passed one sinks with it but gives no power, while a gate beside it only
// loses its collider and stays standing.
TEST_F(Gates, StackedGatesSinkTogetherEvenWithTheirCollidersOff) {
    Load();
    MultiplierGate& front = Gate({0, 0, 8}, Typed(PowerType::FIRERATE, 5.0f));
    // Only 0.8 behind the front gate, so the runner would meet it almost at once if it stayed.
    MultiplierGate& stacked = Gate({0, 0, 8.8f}, Typed(PowerType::RANGE, 5.0f));
    MultiplierGate& beside = Gate({3.3f, 0, 8}, Typed(PowerType::RANGE, 5.0f));
    Frames(40);
    player().ChangeState("Move");
    for (int i = 0; i < 120 && !front.IsGoing(); ++i)
        Frames(1);
    ASSERT_TRUE(front.IsGoing());
    EXPECT_TRUE(stacked.IsGoing());
    EXPECT_FALSE(beside.IsGoing());
    EXPECT_FALSE(beside.gateCollider->enabled());  // a neighbour: switched off, left standing
    EXPECT_FLOAT_EQ(player().fireRange, 1.0f);     // the stacked gate gave nothing
    // Called again while the gate is already sinking, this must not disturb the slide, which still
    // has to end with the gate switched off.
    front.SlideDown();                             // a gate goes only once
    Frames(40);
    EXPECT_FALSE(front.gameObject().activeSelf());
    EXPECT_FALSE(stacked.gameObject().activeSelf());
    EXPECT_TRUE(beside.gameObject().activeSelf());
}

TEST_F(Gates, ALockedGatePushesTheRunnerBackOnceAndGivesNothing) {
    Load();
    // A target of 1000 keeps the shots fired during the approach from opening the lock.
    MultiplierGate& gate = Gate({0, 0, 8}, Typed(PowerType::FIRERATE, 40.0f, true, 1000));
    player().ChangeState("Move");
    for (int i = 0; i < 120 && gate.totalEnter == 0; ++i)
        Frames(1);
    ASSERT_EQ(gate.totalEnter, 1);
    const float hitZ = z();
    // The push lasts about a quarter of a second, so 16 frames just cover it.
    Frames(16);
    EXPECT_LT(z(), hitZ - 1.5f);  // pushed back (while still running forward)
    for (int i = 0; i < 120; ++i)
        Frames(1);
    EXPECT_GT(z(), 9.0f);  // ran through the locked gate the second time
    // The second contact neither pushes nor counts, so the runner gets past z 8 instead of being
    // thrown back each time it reaches the cage.
    EXPECT_EQ(gate.totalEnter, 1);
    EXPECT_FALSE(gate.IsGoing());
    EXPECT_TRUE(gate.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(player().fireRate, 1.0f);
}

}  // namespace
}  // namespace runtest
