// The end of the run: the win panel after the pause, and the tally with the stair bonus, paid once.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/ui/text.h"
#include "player/run_fixture.h"
#include "player/stop.h"

namespace {

using Corvane::Tools::States::PlayerControllerStates::Stop;

struct StopFixture : runtest::RunFixture {
    platform::Text* stairs = nullptr;
    platform::Text* money = nullptr;
    platform::Text* total = nullptr;
    int tallyEnds = 0;

    // The scene with stand-ins for the end screens, the runner stopped with 7 stairs counted,
    // 23.5 money picked up and an income of 1.5.
    void Stopped() {
        Load();
        auto panel = [&](const char* name) {
            platform::GameObject& go = scene().CreateGameObject(name);
            go.SetActive(false);
            return platform::Ref<platform::GameObject>(go);
        };
        player().endUpgradeCanvas = panel("EndUpgradeCanvas");
        player().secCanvas = panel("Tally");
        stairs = &scene().CreateGameObject("Stairs").AddComponent<platform::Text>();
        money = &scene().CreateGameObject("Money").AddComponent<platform::Text>();
        total = &scene().CreateGameObject("Total").AddComponent<platform::Text>();
        player().totalStairText = stairs;
        player().earnedMoneyText = money;
        player().totalText = total;
        player().OnTallyFinished.AddListener([this] { ++tallyEnds; });
        data().numberOfStair = 7.0f;
        player().income = 1.5f;
        player().earnedTotalMoneyCount = 23.5f;
        player().ChangeState("Move");
        Frames(1);
        player().ChangeState("Stop");
    }
    const Stop::Tally& tally() { return dynamic_cast<Stop&>(*player().currentState).tally(); }
    int Played(const std::string& clip) {
        const auto& played = engine.audio().played();
        return static_cast<int>(
            std::count_if(played.begin(), played.end(), [&](const auto& p) { return p.clip == clip; }));
    }
};

TEST_F(StopFixture, TheWinPanelComesUpAfterThePauseAndNothingIsPaidWithoutAPress) {
    Stopped();
    const int purse = data().Money();
    EXPECT_EQ(Played("Win"), 1);  // the end sound
    EXPECT_FALSE(scene().FindObjectOfType<platform::LeanTouch>(true)->enabled());
    const float z = player().transform().position().z;
    Frames(88);  // 1.47 s
    EXPECT_FALSE(player().endUpgradeCanvas->activeSelf());
    Frames(3);
    EXPECT_TRUE(player().endUpgradeCanvas->activeSelf());
    EXPECT_FALSE(player().feetCanvas->activeSelf());
    Frames(200);
    EXPECT_FALSE(player().secCanvas->activeSelf());
    EXPECT_EQ(data().Money(), purse);
    EXPECT_FALSE(tally().started);
    EXPECT_FLOAT_EQ(player().transform().position().z, z);  // the run is over
}

// A purse read from the store may already be at the limit of an int: the bonus stops there.
TEST_F(StopFixture, TheStairBonusStopsAtTheLimitOfThePurse) {
    Stopped();
    Frames(100);
    data().SetMoney(std::numeric_limits<int>::max() - 3);
    player().MoveNextPanel();
    Frames(1);
    EXPECT_EQ(data().Money(), std::numeric_limits<int>::max());
    EXPECT_EQ(engine.settings().GetInt(runtest::SettingKeys::Money.key), std::numeric_limits<int>::max());
}

TEST_F(StopFixture, TheNextControlPaysTheStairBonusOnceAndCountsUpWithStaggeredStarts) {
    Stopped();
    Frames(100);
    const int purse = data().Money();
    const int whooshes = Played("Whoosh");
    player().MoveNextPanel();
    Frames(1);
    // trunc(7 x 1.5) = 10, stored at once.
    EXPECT_EQ(data().Money(), purse + 10);
    EXPECT_EQ(engine.settings().GetInt(runtest::SettingKeys::Money.key), purse + 10);
    EXPECT_TRUE(player().secCanvas->activeSelf());
    // A second press pays nothing and doesn't restart the count.
    Frames(20);
    player().MoveNextPanel();
    Frames(1);
    EXPECT_EQ(data().Money(), purse + 10);
    EXPECT_FALSE(player().canPass);

    // Stairs from 0.5 s, money from 0.8 s, the total from 1 s, each for 1 s.
    Frames(39);  // 1.0 s after the press
    EXPECT_NEAR(tally().totalStair, 3.5f, 0.3f);
    EXPECT_NEAR(tally().totalMoney, 0.2f * 23.5f, 0.5f);
    EXPECT_LT(tally().total, 1.0f);  // just started
    EXPECT_EQ(Played("Whoosh") - whooshes, 3);
    EXPECT_FALSE(tally().finished);
    Frames(62);
    EXPECT_TRUE(tally().finished);
    EXPECT_EQ(tallyEnds, 1);
    EXPECT_FLOAT_EQ(tally().totalStair, 7.0f);
    EXPECT_FLOAT_EQ(tally().totalMoney, 23.5f);
    // The shown total is the plain sum, not what was paid.
    EXPECT_FLOAT_EQ(tally().total, 30.5f);
    // Whole numbers, halves away from zero: 23.5 reads 24 and 30.5 reads 31.
    EXPECT_EQ(stairs->text(), "7");
    EXPECT_EQ(money->text(), "24");
    EXPECT_EQ(total->text(), "31");
    EXPECT_EQ(data().Money(), purse + 10);
}

}  // namespace
