// The player controller's statistics, upgrades, platform placement and weapon progress.
#include <gtest/gtest.h>

#include <cmath>

#include "combat/gun_controller.h"
#include "core/runner.h"
#include "gates/stair_machine.h"
#include "platform/io/analytics.h"
#include "platform/io/settings_store.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/run_fixture.h"

namespace runtest {
namespace {

using PlayerController = RunFixture;

// Drives the player in a headless scene and checks the numbers it keeps, where it stands and which
// state it is in. Stored settings have to be written before Load, because the player reads them as
// it starts, and player() is valid only once Load has built the scene. Tests then call the player
// directly and use Frames to let delayed calls, rises and bar movements advance by 1/60 s a step.
// Results are read from the player and from the game data it shares with the HUD.
TEST_F(PlayerController, SetStatusChangesOneStatAndAlwaysClampsTheThree) {
    struct Case {
        const char* word;
        float amount;
        float fireRange, fireRate, value, height;  // before
        float wantRange, wantRate, wantValue, wantHeight;
    };
    // Range and fire rate scale the amount before adding it: 40 takes range from 1.0 to 1.5, and
    // 25 takes fire rate from 1.0 to 1.5. Value adds it as it is. The limits shown by the rows are
    // 0.7 to 3 for range, 0.1 to 2 for fire rate and 0.05 to 3 for value.
    const Case cases[] = {
        {"range", 40.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.5f, 1.0f, 1.0f, 0.0f},
        {"range", 1000.0f, 1.0f, 1.0f, 1.0f, 0.0f, 3.0f, 1.0f, 1.0f, 0.0f},
        {"fire rate", -1000.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.1f, 1.0f, 0.0f},
        {"fire rate", 25.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.5f, 1.0f, 0.0f},
        {"value", 0.5f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.5f, 0.0f},
        {"value", -10.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.05f, 0.0f},
        // Height is never clamped.
        {"height", 500.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 500.0f},
        {"height", -5.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, -5.0f},
        // An unknown word changes nothing but still clamps stored values.
        {"speed", 99.0f, 5.0f, 0.0f, 9.0f, 3.0f, 3.0f, 0.1f, 3.0f, 3.0f},
        {"", 1.0f, 0.2f, 7.0f, 0.0f, 3.0f, 0.7f, 2.0f, 0.05f, 3.0f},
    };
    Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        PlayerControllerSM& p = player();
        // Sets the fields directly, past the clamps, so that a row can start from values outside
        // the limits, such as a range of 5.
        p.fireRange = c.fireRange, p.fireRate = c.fireRate, p.value = c.value, p.height = c.height;
        p.SetStatus(c.amount, c.word);
        EXPECT_FLOAT_EQ(p.fireRange, c.wantRange);
        EXPECT_FLOAT_EQ(p.fireRate, c.wantRate);
        EXPECT_FLOAT_EQ(p.value, c.wantValue);
        EXPECT_FLOAT_EQ(p.height, c.wantHeight);
    }
}

TEST_F(PlayerController, HeightStatusUpdatesTheDisplayAndTheClimbedAmount) {
    Load();
    player().climbedStairAmaount = 1.0f;
    player().SetStatus(7.4f, "height");
    EXPECT_EQ(player().T_height->text, "7 FT");
    EXPECT_FLOAT_EQ(player().climbedStairAmaount, 8.4f);
    player().height = 2.0f;
    player().SetStatus(0.5f, "height");  // 2.5 feet read 3, as every whole number shown
    EXPECT_EQ(player().T_height->text, "3 FT");
}

TEST_F(PlayerController, StartLoadsTheStoredUpgradesAndReportsEachOnce) {
    // Each value differs from the others, so a setting loaded into the wrong field shows up as a
    // mismatch.
    engine.settings().SetFloat(SettingKeys::Height.key, 20.0f);
    engine.settings().SetFloat(SettingKeys::Range.key, 1.8f);
    engine.settings().SetFloat(SettingKeys::Income.key, 2.5f);
    engine.settings().SetFloat(SettingKeys::FireRate.key, 1.2f);
    engine.settings().SetInt(SettingKeys::HighScore.key, 9);
    Load();
    PlayerControllerSM& p = player();
    EXPECT_FLOAT_EQ(p.height, 20.0f);
    EXPECT_FLOAT_EQ(data().currentStairIndex, 20.0f);
    EXPECT_FLOAT_EQ(p.fireRange, 1.8f);
    EXPECT_FLOAT_EQ(p.income, 2.5f);
    EXPECT_FLOAT_EQ(p.fireRate, 1.2f);
    EXPECT_EQ(p.highScoreIndex, 9);
    EXPECT_EQ(p.StateName(), "Idle");
    EXPECT_TRUE(p.isCanColliderTrigger);
    EXPECT_FLOAT_EQ(p.baseSpeed, mover().moveSpeed);
    // Placed at the stored height, with the ground and conveyor 0.6 below it.
    EXPECT_FLOAT_EQ(p.transform().position().y, 20.0f);
    EXPECT_FLOAT_EQ(p.activeLevel->transform().position().y, 20.0f);
    EXPECT_FLOAT_EQ(p.activeGround->transform().position().y, 19.4f);
    EXPECT_FLOAT_EQ(p.activeConveyor->transform().position().y, 19.4f);
    EXPECT_FLOAT_EQ(p.activeConveyor->transform().position().x, -4.254f);

    std::vector<std::string> names;
    for (const auto& e : engine.analytics().events())
        if (e.kind == platform::AnalyticsEventKind::Custom) names.push_back(e.name);
    // The order matters too: the reports follow the upgrade indices, and index 2, used again
    // below, is income.
    EXPECT_EQ(names, (std::vector<std::string>{"Height_Upgrade", "Range_Upgrade", "Income_Upgrade",
                                               "FireRate_Upgrade"}));

    // A later reload reports again, changed or not; an unknown index reports nothing.
    engine.analytics().ClearEvents();
    // Income has not changed since the start, yet it is reported again. Index 7 has no upgrade, so
    // the single event must come from the first call.
    p.SetUpgradeDatas(2);
    p.SetUpgradeDatas(7);
    ASSERT_EQ(engine.analytics().events().size(), 1u);
    EXPECT_EQ(engine.analytics().events()[0].name, "Income_Upgrade");
}

TEST_F(PlayerController, AdjustPlatformFindsTheTierAndTheProgressOfTheHeight) {
    Load();
    PlayerControllerSM& p = player();
    p.height = 20.0f;
    p.AdjustPlatform(false);
    EXPECT_EQ(data().numberOfHeight, 1);
    EXPECT_EQ(data().numberOfStairGreen, 1);
    // 20 lies between the thresholds 18 and 25, which makes it tier 1. The climbed amount counts
    // from the threshold already passed: 20 - 18 = 2.
    EXPECT_FLOAT_EQ(p.previousStairAmaount, 18.0f);
    EXPECT_FLOAT_EQ(p.climbedStairAmaount, 2.0f);
    EXPECT_EQ(data().currentWeaponImage->sprite, data().weaponIconList[1]);
    EXPECT_EQ(data().targetWeaponImage->sprite, data().weaponIconList[2]);
    EXPECT_EQ(p.T_height->text, "20 FT");
    EXPECT_EQ(data().currentHeightIncreaseIndex, 4);  // 20 is below the elevation threshold 25

    // The bar closes in on 2 / 7 (thresholds 18 and 25).
    Frames(30);
    // The bar moves towards its target over several frames, so it is read after half a second. The
    // target is the climbed 2 over the span 25 - 18 = 7.
    EXPECT_NEAR(data().weaponProgressIcon->fillAmount, 2.0f / 7.0f, 1e-4f);
    EXPECT_EQ(p.targetWeaponHeight->text(), "25 ");
    EXPECT_EQ(p.currentWeaponHeight->text(), "18 ");

    // At or above every threshold the tier keeps its value.
    data().numberOfHeight = 7;
    p.height = 150.0f;
    p.AdjustPlatform(false);
    EXPECT_EQ(data().numberOfHeight, 7);
    // Past the last elevation threshold (75) a coin keeps the last step's worth, not the first's.
    EXPECT_EQ(data().currentHeightIncreaseIndex, 14);
    EXPECT_EQ(data().earnMoneyIncrease[14], 16);
    p.height = 400.0f;
    p.AdjustPlatform(false);
    EXPECT_EQ(data().numberOfHeight, 7);
    // The platform still follows the height even though the tier has stopped changing.
    EXPECT_FLOAT_EQ(p.transform().position().y, 400.0f);
}

TEST_F(PlayerController, PurchaseRiseIsNotSnappedByIdle) {
    Load();
    PlayerControllerSM& p = player();
    p.height = 10.0f;
    // With true the player rises gradually instead of being placed at once, and isBuy stays set
    // until the rise ends.
    p.AdjustPlatform(true);
    EXPECT_TRUE(p.isBuy);
    Frames(6);
    // Entering Idle would normally put the player at its height. After 6 frames at 5 units a
    // second it is only about 0.5 up, so a snap would show as y = 10.
    p.ChangeState("Idle");  // mid-rise: no snap to the height
    const float y = p.transform().position().y;
    EXPECT_GT(y, 0.0f);
    EXPECT_LT(y, 10.0f);
    // The whole rise of 10 takes 2 s, and these frames add 2.5 s to the 0.1 s already run.
    Frames(150);  // 5 units a second
    EXPECT_FLOAT_EQ(p.transform().position().y, 10.0f);
    EXPECT_FLOAT_EQ(p.activeGround->transform().position().y, 9.4f);
    EXPECT_FALSE(p.isBuy);
}

TEST_F(PlayerController, ZeroSpanBarStaysFinite) {
    Load();
    // Tier 1 runs from the first threshold to the second, here 18 to 18, so climbed over span
    // would be 0 / 0. A NaN stored once would also spoil the later steps of a bar that moves on
    // from its previous value.
    data().weaponChangeOnHeightThreshold = {18, 18, 30};
    data().numberOfHeight = 1;
    player().climbedStairAmaount = 0.0f;
    Frames(3);
    EXPECT_TRUE(std::isfinite(player().weaponProgressFillAmaount));
    EXPECT_TRUE(std::isfinite(data().weaponProgressIcon->fillAmount));
}

// Gates, guns and blocks reach the player only as the Runner: the player is the current one while
// it lives, and none is once it is gone, even before its scene is cleared.
TEST_F(PlayerController, IsTheCurrentRunnerUntilDestroyed) {
    Load();
    Corvane::Runner* runner = Corvane::Runner::Current();
    ASSERT_EQ(runner, static_cast<Corvane::Runner*>(&player()));
    EXPECT_EQ(&runner->RunnerTransform(), &player().transform());
    EXPECT_EQ(runner->LevelRoot(), player().LevelParent.get());
    player().fireRate = 1.0f;
    runner->SetStatus(25.0f, "fire rate");
    EXPECT_FLOAT_EQ(player().fireRate, 1.5f);
    scene().DestroyImmediate(player().gameObject());
    EXPECT_EQ(Corvane::Runner::Current(), nullptr);
}

TEST_F(PlayerController, UnknownStateNameDoesNothing) {
    Load();
    player().ChangeState("Move");
    // Neither name may stop or replace the running Move state, so a mistyped name leaves the
    // player as it was.
    player().ChangeState("Fly");
    player().ChangeState("Climb");  // not registered here
    EXPECT_EQ(player().StateName(), "Move");
}

// A state registered by name on one controller: built for that controller, unknown to the next.
struct Climb : Corvane::Tools::States::State {
    explicit Climb(PlayerControllerSM& owner) : owner(owner) {}
    // Kept as a reference so the test can compare addresses and see which controller the factory
    // was given.
    PlayerControllerSM& owner;
    int starts = 0;
    void OnStart() override { ++starts; }
    void OnUpdate() override {}
    void OnStop() override {}
};

TEST_F(PlayerController, ARegisteredStateIsBuiltForItsOwnControllerOnly) {
    Load();
    std::shared_ptr<Climb> built;
    // The factory runs when ChangeState asks for the name, not at registration. Capturing built by
    // reference lets the test reach the state it made.
    player().RegisterState("Climb", [&](PlayerControllerSM& owner) {
        built = std::make_shared<Climb>(owner);
        return built;
    });
    player().ChangeState("Climb");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(&built->owner, &player());
    EXPECT_EQ(built->starts, 1);
    EXPECT_EQ(player().StateName(), "Climb");

    // A fresh scene builds a fresh player, which knows only its own states.
    Load();
    // Drops the first player's state. Otherwise the pointer would still be set, and the null check
    // below could not tell whether the factory ran again.
    built.reset();
    player().ChangeState("Move");
    player().ChangeState("Climb");
    EXPECT_EQ(built, nullptr);
    EXPECT_EQ(player().StateName(), "Move");
}

TEST_F(PlayerController, ConveyorKeepsItsSizeWithoutStairMachinesAndReachesTheLastOne) {
    Load();
    // Read before the delayed search for stair machines has run, so it is the size the conveyor
    // was built with.
    const float authored = player().activeConveyor->transform().localScale().z;
    Frames(40);  // 0.5 s + 0.1 s of delayed calls
    EXPECT_FLOAT_EQ(player().activeConveyor->transform().localScale().z, authored);
    ASSERT_TRUE(player().activeGroundMat);
    const float offset = player().activeGroundMat->material().mainTextureOffset.y;
    Frames(2);
    EXPECT_GT(player().activeGroundMat->material().mainTextureOffset.y, offset);  // it scrolls

    // Stand-in machines in the scene; the farther active one is the last. The farthest of all is
    // switched off, so it is not counted.
    struct StandIn : Corvane::StairMachine {
        int marks = 0;
        // Counts the call in place of the real marking, so the test can see which machine was
        // chosen and that it was told once.
        void MarkAsLast() override { ++marks; }
    };
    auto machineAt = [&](const char* name, float z) -> StandIn& {
        platform::GameObject& go = scene().CreateGameObject(name);
        go.transform().SetPosition({0, 0, z});
        return go.AddComponent<StandIn>();
    };
    StandIn& nearB = machineAt("NearMachine", 40);
    StandIn& farB = machineAt("FarMachine", 100);
    machineAt("OffMachine", 300).gameObject().SetActive(false);
    player().GetLastSequnce();
    // Eight frames are about 0.13 s, enough for the 0.1 s delayed call.
    Frames(8);
    EXPECT_EQ(nearB.marks, 0);
    EXPECT_EQ(farB.marks, 1);
    EXPECT_EQ(player().lastSequence.get(), &farB);
    const auto& t = player().activeConveyor->transform();
    // The conveyor is centred halfway to the last machine, 100 / 2 = 50, and its length is that
    // distance plus 6. Counting the switched-off machine at 300 would give 150 and 306.
    EXPECT_FLOAT_EQ(t.position().z, 50.0f);
    EXPECT_FLOAT_EQ(t.localScale().z, 106.0f);
    EXPECT_FLOAT_EQ(t.position().x, -4.25f);
}

TEST_F(PlayerController, EveryPlayerColliderIsTheHullOrHangsTwoLevelsBelowAGun) {
    Load();
    int hitBoxes = 0;
    // The true also includes switched-off objects, so a hidden weapon's collider is checked as
    // well.
    for (platform::Collider* c : player().gameObject().GetComponentsInChildren<platform::Collider>(true)) {
        ASSERT_TRUE(c->CompareTag(Corvane::Core::Tags::Player)) << c->gameObject().name();
        if (c->transform().parent() == nullptr) continue;  // the runner's own hull
        // Code that starts from a hit box can reach its gun by going up two parents, so an extra
        // or missing level in the template would break that link.
        platform::Transform* g = c->transform().parent()->parent();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->gameObject().GetComponent<Corvane::Tools::SP_Guns::GunController>(), player().Gun(0));
        ++hitBoxes;
    }
    EXPECT_EQ(hitBoxes, 1);
}

}  // namespace
}  // namespace runtest
