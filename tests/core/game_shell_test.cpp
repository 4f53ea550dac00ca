// Game data, the level manager, the feedback and sound registries and the tutorial.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "core/sound_manager.h"
#include "core/ui_manager.h"
#include "kit/tutorial_sm.h"
#include "level/level_editor.h"
#include "platform/core/log.h"
#include "platform/debug/console.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

using namespace Corvane::Core;
using platform::AnalyticsEventKind;

namespace {

// Runs the shell of the game without a window and checks what reaches the settings store, the HUD,
// analytics, audio, haptics and the log. A fixture test seeds the store or the remote config,
// calls Boot, then drives GameData and LevelManager through the CORE pointers. The engine and its
// store outlive a scene, so loading scene 1 again within a test stands for the next level or
// launch. The plain TEST cases need no engine: they put a single component into a bare Scene and
// call it or run a frame.
struct ShellFixture : ::testing::Test {
    // No assets: these scenes build no level.
    platform::Engine engine{[] {
        platform::EngineConfig c;
        c.assetsDir = "/nonexistent/runshot-assets";
        return c;
    }()};
    // Called last in the scene builder, so it can find the objects made before it. The builder
    // runs on each load of scene 1, and so does this hook; set it before Boot.
    std::function<void(platform::Scene&)> extra;

    // Builds a game-like scene: HUD first, then game data, then the level manager.
    void Boot() {
        // Registering only stores the builder. It runs inside LoadSceneNow, also when a test
        // reloads the scene without Boot, and captures the fixture, whose engine member holds it.
        engine.scenes().Register(1, "Game", [this](platform::Scene& s) {
            auto& hud = s.CreateGameObject("HUD").AddComponent<UIManager>();
            hud.moneyText = &s.CreateGameObject("Money").AddComponent<platform::Text>();
            hud.levelText = &s.CreateGameObject("Level").AddComponent<platform::Text>();
            s.CreateGameObject("GameData").AddComponent<GameData>();
            auto& editor =
                s.CreateGameObject("LevelEditor").AddComponent<Corvane::Tools::LevelEditor::LevelEditor>();
            editor.levelParent = &s.CreateGameObject("LevelParent").transform();
            s.CreateGameObject("LevelManager").AddComponent<LevelManager>();
            if (extra) extra(s);
        });
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0f / 60);
    }
    // Both accessors read the CORE pointer afresh on each call, so after a reload they reach the
    // new scene's components. They need a Boot first; a reference kept across a load would point
    // into the old scene.
    GameData& data() { return *CORE::Data; }
    LevelManager& levels() { return *CORE::LevelManager; }
    // Keeps order and repeats, so comparing with a whole vector also catches an event sent twice
    // or one too many.
    std::vector<AnalyticsEventKind> Kinds() {
        std::vector<AnalyticsEventKind> k;
        for (auto& e : engine.analytics().events())
            k.push_back(e.kind);
        return k;
    }
};

TEST_F(ShellFixture, FirstLaunchDefaults) {
    Boot();
    EXPECT_EQ(data().Money(), 50);
    EXPECT_TRUE(data().Sound());
    EXPECT_TRUE(data().Vibration());
    EXPECT_FALSE(data().FPS());
    EXPECT_EQ(CORE::UI->moneyText->text(), "50");
    // The HUD counts from 1 while the store counts from 0: with nothing stored the level is 0,
    // shown as 1.
    EXPECT_EQ(CORE::UI->levelText->text(), "Level 1");
    EXPECT_EQ(data().weaponChangeOnHeightThreshold.size(), 15u);
    EXPECT_EQ(data().earnMoneyIncrease.size(), 15u);
    EXPECT_EQ(data().GameState(), GameStates::PreGame);
    // Loading a scene reports nothing; the first event belongs to StartGame.
    EXPECT_TRUE(engine.analytics().events().empty());
}

TEST_F(ShellFixture, OptionsReachAudioAndHaptics) {
    Boot();
    data().SetSound(false);
    // The fallback of 1 makes a missing key fail here: a 0 can come only from a value that
    // SetSound wrote.
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Sound.key, 1), 0);
    EXPECT_EQ(engine.audio().masterVolume(), 0.0f);
    data().SetVibration(false);
    EXPECT_EQ(engine.haptics().GetAmplitudeMultiplier(), 0.0f);
}

TEST_F(ShellFixture, VibrationSwitchedOnDuringALevelIsFeltAtOnce) {
    // Stored before Boot, so the scene comes up with haptics disabled. Switching vibration on must
    // then enable them as well as raise the amplitude, without a reload.
    engine.settings().SetInt(SettingKeys::Vibration.key, 0);
    Boot();
    EXPECT_FALSE(engine.haptics().IsEnabled());
    data().SetVibration(true);
    EXPECT_TRUE(engine.haptics().IsEnabled());
    EXPECT_EQ(engine.haptics().GetAmplitudeMultiplier(), 1.0f);
}

// Lists are written with '*' between entries and are read when the scene loads, hence a new Boot
// after each change. Remote values stay set between Boots, so the three elevation steps are still
// there when the money list shrinks to two.
TEST_F(ShellFixture, RemoteListsAreAskedForTheEntriesThatAreRead) {
    // Money steps of the default's own length, and a shorter elevation list with money for it.
    engine.remoteConfig().Set("MoneyIncrease", "3*4*5*6*7*8*9*10*11*12*13*14*15*16*17");
    engine.remoteConfig().Set("EnemyHealthIncrease", "0*2");
    Boot();
    EXPECT_EQ(data().earnMoneyIncrease.front(), 3);
    // Two entries are enough for this list; it need not have the 15 of the money steps.
    EXPECT_EQ(data().enemyHealthIncrease, (std::vector<float>{0.0f, 2.0f}));
    engine.remoteConfig().Set("ExtraHealthElevation", "10*20*30");
    engine.remoteConfig().Set("MoneyIncrease", "5*6*7");
    Boot();
    EXPECT_EQ(data().extraHealthPerElevationThreshold.size(), 3u);
    EXPECT_EQ(data().earnMoneyIncrease, (std::vector<int>{5, 6, 7}));
    // Fewer money steps than elevation steps would be read past their end: the defaults instead.
    engine.remoteConfig().Set("MoneyIncrease", "5*6");
    Boot();
    EXPECT_EQ(data().earnMoneyIncrease.size(), 15u);
}

TEST_F(ShellFixture, SaveMoneyWithBonusPaysOnTheLevelsEarnings) {
    engine.settings().SetInt(SettingKeys::Money.key, 100);
    Boot();
    // Earnings count from the money at the level's start, here 100. With 135 in the purse 35 was
    // earned, and a factor of 2 adds 70 to what is stored.
    data().SetInitials();
    data().SetMoney(135);
    data().SaveMoneyWithBonus(2.0f);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), 135 + 70);
    // The bonus goes to the store alone; the running purse keeps 135, so a second call starts from
    // the same earnings and does not pay a bonus on a bonus.
    EXPECT_EQ(data().Money(), 135);
    // A bonus never takes money away: not for a level that lost money, nor for a negative sector.
    data().SetMoney(90);  // below the level's start
    data().SaveMoneyWithBonus(1.5f);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), 90);
    // 40 earned times -2 would take 80 away; the bonus is held at 0 and the plain 140 is stored.
    data().SetMoney(140);
    data().SaveMoneyWithBonus(-2.0f);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), 140);
}

TEST_F(ShellFixture, StairThresholdIndexFromTheStoredLevel) {
    Boot();
    constexpr int kAuthored = -7;  // levels 1 and 2 keep the authored value
    const std::pair<int, int> cases[] = {{2, kAuthored}, {3, 1}, {7, 2}, {12, 3}, {17, 4}, {22, 5}};
    for (auto [level, expected] : cases) {
        data().SetLastLevel(level);
        // Put back before each case, so an index left by the case before cannot pass for a result.
        // No computed index is negative, which makes -7 a clear sign of "not touched".
        data().currentStairThresholdIndex = kAuthored;
        // Start is called by hand to work the index out again from the stored level, without
        // loading the scene for each case.
        data().Start();
        EXPECT_EQ(data().currentStairThresholdIndex, expected) << level;
    }
}

TEST_F(ShellFixture, DeveloperSpeedControl) {
    extra = [](platform::Scene& s) { s.Find("GameData")->GetComponent<GameData>()->DynamicGameSpeed = true; };
    Boot();
    // The order matters: input is queued first, BeginFrame takes it into the frame, and the
    // scene's Frame then lets the components read it.
    auto frame = [&](const std::function<void()>& input) {
        input();
        engine.input().BeginFrame();
        engine.scenes().Frame(1.0f / 60);
    };
    // One notch of the wheel is worth 0.25, so 0.1 would drop to -0.15 and is held at 0.
    data().SetGameSpeed(0.1f);
    frame([&] { engine.input().Scroll({0, -1}); });
    EXPECT_EQ(data().GameSpeed(), 0.0f);  // clamped: frozen until the middle button
    frame([&] {
        engine.input().PointerButton(2, true);
        engine.input().Scroll({0, 1});
    });
    // The middle button puts the speed back to 1 before the notch adds 0.25; from the frozen 0 the
    // notch alone would give 0.25. The fixed step scales along: 0.02 * 1.25 = 0.025.
    EXPECT_FLOAT_EQ(data().GameSpeed(), 1.25f);
    EXPECT_FLOAT_EQ(engine.scene().time().fixedDeltaTime, 0.025f);
}

// Stored level 4 is shown and reported as 5. The first half wins the level with the tutorial still
// open, the second loads the scene again and loses.
TEST_F(ShellFixture, LevelFlowReportsAndRaisesTheStoredLevelAfterwards) {
    engine.settings().SetInt(SettingKeys::LastLevel.key, 4);
    Boot();
    int starts = 0, ends = 0;
    // Added after Boot, since the level manager exists only once the scene is loaded.
    levels().OnLevelStart.AddListener([&] { ++starts; });
    levels().OnLevelEnd.AddListener([&] { ++ends; });
    levels().StartGame();
    EXPECT_EQ(data().GameState(), GameStates::Tutorial);
    levels().FinishGame();
    // The level has already ended: neither a second win nor a late loss may raise OnLevelEnd,
    // store another level or send another event.
    levels().FinishGame();
    levels().GameOver();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(data().LastLevel(), 5);
    EXPECT_EQ(Kinds(), (std::vector{AnalyticsEventKind::LevelStarted, AnalyticsEventKind::LevelCompleted}));
    EXPECT_EQ(engine.analytics().events()[1].level, 5);  // the level shown, before the raise
    EXPECT_EQ(CORE::UI->levelText->text(), "Level 5");   // changes only at the next load

    // The flag is stored, so it survives the reload and StartGame goes straight to OnGame instead
    // of Tutorial.
    data().SetTutorialFinished(true);
    engine.scenes().LoadSceneNow(1);
    engine.RunHeadless(1.0f / 60, 1.0f / 60);
    levels().StartGame();
    EXPECT_EQ(data().GameState(), GameStates::OnGame);
    levels().GameOver();
    EXPECT_EQ(data().GameState(), GameStates::Fail);
    // A loss leaves the stored level as it was, so the same level is played again.
    EXPECT_EQ(data().LastLevel(), 5);
}

TEST_F(ShellFixture, StoredNumbersAtTheIntegerLimitStayThereInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max();
    engine.settings().SetInt(SettingKeys::LastLevel.key, kMax);
    engine.settings().SetInt(SettingKeys::Money.key, -10);
    Boot();
    // The shown level is the stored one plus 1, which at the limit would wrap to a negative
    // number; it stays at the limit instead.
    EXPECT_EQ(CORE::UI->levelText->text(), fmt::format("Level {}", kMax));
    levels().StartGame();
    levels().FinishGame();  // a win raises the stored level
    EXPECT_EQ(data().LastLevel(), kMax);
    for (const auto& e : engine.analytics().events())
        EXPECT_EQ(e.level, kMax);

    // A bonus on money earned from a negative start, with the purse at the limit.
    data().SetInitials();
    data().SetMoney(kMax);
    data().SaveMoneyWithBonus(3.0f);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), kMax);
}

// A stored level below 0 (a damaged or hand-edited store) plays level 0, warned once per scene.
TEST_F(ShellFixture, AStoredLevelBelowZeroReadsAsZero) {
    // `read` is what the game makes of `stored`, and `hud` shows it plus 1. The row with 0 pins
    // the border: it reads as 0 like the negative ones but gives no warning.
    struct Case {
        int stored;
        int read;
        const char* hud;
        bool warned;
    };
    const Case cases[] = {
        {7, 7, "Level 8", false},
        {0, 0, "Level 1", false},
        {-3, 0, "Level 1", true},
        {std::numeric_limits<int>::min(), 0, "Level 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine.settings().SetInt(SettingKeys::LastLevel.key, c.stored);
        // Opened before Boot, because the warning may come as early as the load.
        platform::LogCapture log;
        Boot();
        EXPECT_EQ(data().LastLevel(), c.read);
        // The second read is on purpose: together with the reads made by the HUD it must not add
        // to the single warning counted below.
        EXPECT_EQ(data().LastLevel(), c.read);
        EXPECT_EQ(CORE::UI->levelText->text(), c.hud);
        EXPECT_EQ(log.Contains(fmt::format("stored level {} is below 0", c.stored)), c.warned);
        // Counts warnings from any source, so an unrelated one during the load would fail the case
        // too.
        EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), c.warned ? 1 : 0);
        levels().StartGame();
        levels().FinishGame();  // a win stores the next level
        // The win counts on from the level read and not from the number stored: -3 becomes 1, not
        // -2.
        EXPECT_EQ(engine.settings().GetInt(SettingKeys::LastLevel.key), c.read + 1);
    }
}

TEST_F(ShellFixture, DebugConsoleOptionsWhenTheRemoteAsks) {
    // The console is one object shared by the whole process, so entries left by another test are
    // cleared here and this test's own are cleared at the end.
    platform::DebugConsole& console = platform::DebugConsole::Get();
    console.Clear();
    console.enabled = false;
    Boot();
    EXPECT_TRUE(console.entries().empty());  // "Debugger" is off by default

    engine.remoteConfig().Set(RemoteKeys::Debugger.key, true);
    engine.settings().SetInt(SettingKeys::LastLevel.key, -3);
    engine.scenes().LoadSceneNow(1);
    engine.RunHeadless(1.0f / 60, 1.0f / 60);
    EXPECT_TRUE(console.enabled);
    EXPECT_EQ(console.GetInt(SettingKeys::LastLevel.key), 0);           // a negative stored value reads as 0
    EXPECT_EQ(console.GetInt(SettingKeys::Money.key), data().Money());  // nothing stored: the same default
    // The edit is accepted but clamped: -20 is stored as 0.
    EXPECT_TRUE(console.SetInt(SettingKeys::Money.key, -20));
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), 0);
    EXPECT_EQ(data().Money(), 50);  // the running game picks it up at the next load
    EXPECT_TRUE(console.SetBool(SettingKeys::TutorialFinished.key, true));
    // Unlike the money, this flag is seen by the running game at once.
    EXPECT_TRUE(data().TutorialFinished());
    // The level has to be running for the console's FinishGame to end it in a win.
    levels().StartGame();
    EXPECT_TRUE(console.Invoke("FinishGame"));
    EXPECT_EQ(data().GameState(), GameStates::Win);
    EXPECT_TRUE(console.Invoke("Reset"));
    // Reset gets a run of the engine to take effect. It does not wipe progress: the level stored
    // by the win is still there.
    engine.RunHeadless(1.0f / 60, 1.0f / 60);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::LastLevel.key), 1);  // raised from level 0
    console.Clear();
}

TEST(LevelManager, LevelIndexLoopsOverTheTail) {
    platform::Scene scene;
    auto& lm = scene.CreateGameObject("LM").AddComponent<LevelManager>();
    struct Case {
        int levels, tail, level, index;
    };
    // Levels below the count map to themselves. Past it, the indices from `tail` to the end
    // repeat: with 20 levels and a tail of 5 that is a loop of 15, so 20 gives 5, 34 gives 19 and
    // 35 gives 5 again. A tail beyond the end is held at the last index (3 levels, tail 7: index
    // 2), and a negative level gives 0.
    const Case cases[] = {
        {20, 5, 0, 0},  {20, 5, 19, 19}, {20, 5, 20, 5}, {20, 5, 21, 6}, {20, 5, 34, 19},
        {20, 5, 35, 5}, {1, 0, 0, 0},    {1, 0, 9, 0},   {3, 7, 5, 2},   {3, 0, -4, 0},
    };
    for (const Case& c : cases) {
        lm.startIndexAfterLoop = c.tail;
        lm.currentLevel = c.level;
        EXPECT_EQ(lm.GetLevelIndex(c.levels), c.index) << c.levels << " " << c.tail << " " << c.level;
    }
}

TEST(FXManager, RegistersActiveFeedbacksByObjectName) {
    platform::Scene scene;
    auto& root = scene.CreateGameObject("FX");
    scene.CreateGameObject("OnWin", &root.transform()).AddComponent<platform::FeedbackPlayer>();
    auto& off = scene.CreateGameObject("OnLose", &root.transform());
    off.SetActive(false);
    off.AddComponent<platform::FeedbackPlayer>();
    // Added last, because it collects the feedbacks below it as it is added: the children must
    // already exist, and OnLose must already be inactive to be left out.
    auto& fx = root.AddComponent<FXManager>();
    EXPECT_EQ(fx.List().size(), 1u);
    EXPECT_TRUE(fx.Play("OnWin"));
    platform::LogCapture log;
    // A name that is not registered is no crash: Play returns false and the log names it.
    EXPECT_FALSE(fx.Play("OnLose"));
    EXPECT_TRUE(log.Contains("OnLose"));
}

TEST(SoundManager, PitchSnapsBackOutsideItsBand) {
    platform::Scene scene;
    auto& go = scene.CreateGameObject("Sound");
    auto& source = go.AddComponent<platform::AudioSource>();
    go.AddComponent<Corvane::SoundManager>().myAudioSource = &source;
    // The ends of the band count as outside: 2.5 and 0.1 go back to 1, while 2.49 and 0.11 are
    // kept.
    const std::pair<float, float> cases[] = {{2.5f, 1.0f}, {0.1f, 1.0f}, {2.49f, 2.49f}, {0.11f, 0.11f}};
    for (auto [set, after] : cases) {
        source.SetPitch(set);
        // The pitch is checked during the scene's frame, so SetPitch alone would still show the
        // value just set.
        scene.Frame(1.0f / 60);
        EXPECT_FLOAT_EQ(source.pitch(), after) << set;
    }
}

TEST_F(ShellFixture, TutorialEntersWalkOnEachLevelStartUntilFinished) {
    extra = [](platform::Scene& s) {
        s.CreateGameObject("Tutorial").AddComponent<Corvane::Tutorial::TutorialSM>();
    };
    Boot();
    auto* tutorial = engine.scene().FindObjectOfType<Corvane::Tutorial::TutorialSM>();
    {
        platform::LogCapture log;
        levels().StartGame();
        EXPECT_EQ(tutorial->StateName(), "Walk");
        EXPECT_TRUE(log.Contains("Walk Tutorial Started"));
        EXPECT_TRUE(
            log.Contains("Tutorial bybass gecmek icin CORE.Data.TutorialFinished alaninin True yapin."));
        auto first = tutorial->currentState;
        // Raises the event itself, so the state machine's listener is tested apart from the rest
        // of StartGame.
        levels().OnLevelStart.Invoke();
        EXPECT_NE(tutorial->currentState, first);  // a fresh Walk
        // Compares whole lines and expects two, one for each entry into Walk; Contains could not
        // tell one from two.
        EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                                [](const std::string& line) { return line == "Walk Tutorial Started"; }),
                  2);
    }
    data().SetTutorialFinished(true);
    engine.scenes().LoadSceneNow(1);
    engine.RunHeadless(1.0f / 60, 1.0f / 60);
    platform::LogCapture log;
    levels().StartGame();
    // The reload built a new state machine, so the earlier pointer is stale and must be fetched
    // again.
    tutorial = engine.scene().FindObjectOfType<Corvane::Tutorial::TutorialSM>();
    // With the tutorial finished the component is still in the scene, but it enters no state, so
    // there is no name to return.
    EXPECT_FALSE(tutorial->StateName().has_value());
    EXPECT_FALSE(log.Contains("Walk"));
}

}  // namespace
