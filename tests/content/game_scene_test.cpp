// The authored scenes, booted headless: HUD, start screen, settings panel and level flow.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/game_content.h"
#include "content/level_map.h"
#include "content/level_themes.h"
#include "content/palette.h"
#include "core/core.h"
#include "core/fps_display.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "core/ui_manager.h"
#include "fixtures/test_backends.h"
#include "kit/swipe_hint.h"
#include "level/run_log.h"
#include "platform/audio/system.h"
#include "platform/core/number_text.h"
#include "platform/engine/engine.h"
#include "platform/fx/renderer_flash.h"
#include "platform/input/input.h"
#include "platform/io/analytics.h"
#include "platform/io/settings_store.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "player/player_controller_sm.h"

using Corvane::Core::CORE;
namespace SettingKeys = Corvane::Core::SettingKeys;

namespace {

struct GameSceneFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};

    void SetUp() override { content::RegisterGameContent(engine); }
    void Load(int index) {
        engine.scenes().LoadSceneNow(index);
        Frames(1);
    }
    // RunHeadless takes a duration, so the frame count becomes seconds at 60 frames a second: 30
    // frames are 0.5 s.
    void Frames(int n) { engine.RunHeadless(1.0f / 60, n / 60.0); }
    platform::GameObject& Find(const char* name) {
        platform::GameObject* go = engine.scene().Find(name);
        EXPECT_NE(go, nullptr) << name;
        return *go;
    }
    glm::vec2 Anchored(const platform::Component& c) {
        return c.GetComponent<platform::RectTransform>()->anchoredPosition;
    }
};

TEST_F(GameSceneFixture, BootShowsTheTitleThenLoadsTheGame) {
    Load(0);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 0);
    // 40 frames are about 0.67 s. The title has to give way to scene 1 within that time, with no
    // input.
    Frames(40);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
}

TEST_F(GameSceneFixture, EachGameSceneKeepsARunLogOfItsOwnLevel) {
    using Corvane::Tools::LevelEditor::RunLog;
    Load(1);
    RunLog* first = RunLog::Of(engine.scene());
    ASSERT_NE(first, nullptr);
    const size_t objects = first->objects().size();
    EXPECT_GT(objects, 0u);  // the level built in the first frame
    first->CountKill(RunLog::Kill::Capsule);
    first->NoteFinishSlot(3);

    Load(1);
    RunLog* second = RunLog::Of(engine.scene());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->kills(RunLog::Kill::Capsule), 0);
    EXPECT_EQ(second->finishSlot(), -1);
    EXPECT_EQ(second->objects().size(), objects);
    Load(0);
    EXPECT_EQ(RunLog::Of(engine.scene()), nullptr);  // the boot screen plays no level
}

TEST_F(GameSceneFixture, FirstLaunchHudAndLevel) {
    Load(1);
    Corvane::Core::UIManager& ui = *CORE::UI;
    EXPECT_EQ(ui.levelText->text(), "Level 1");
    // With nothing stored, the purse starts at 50.
    EXPECT_EQ(ui.moneyText->text(), "50");
    EXPECT_FALSE(ui.fpsPanel->activeSelf());
    EXPECT_FALSE(ui.upgradeGroup->activeSelf());  // hidden on the first level
    EXPECT_TRUE(ui.soundToggle->isOn());
    EXPECT_EQ(CORE::LevelManager->builtLevelIndex(), 0);
    EXPECT_NE(engine.scene().Find("Finish"), nullptr);

    // The stored level counts from 0 and the label from 1, so a stored 1 shows "Level 2" and
    // builds index 1. It takes effect through the load that follows.
    engine.settings().SetInt(SettingKeys::LastLevel.key, 1);
    Load(1);
    // CORE::UI is read again here because the reference taken above belongs to the scene that was
    // replaced.
    EXPECT_TRUE(CORE::UI->upgradeGroup->activeSelf());
    EXPECT_EQ(CORE::UI->levelText->text(), "Level 2");
    EXPECT_EQ(CORE::LevelManager->builtLevelIndex(), 1);
}

// The HUD on a phone held upright, sideways and small: the top bar's pieces and the tutorial's
// hint each stand clear of the others and on the screen.
TEST_F(GameSceneFixture, TheHudKeepsItsPiecesApartHeldEitherWay) {
    Load(1);
    // The hint as the first run shows it.
    engine.scene().FindObjectOfType<Corvane::Tutorial::SwipeHint>()->hint->SetActive(true);
    const char* const pieces[] = {"SettingsButton", "LevelPill",  "MoneyPill", "WeaponBarCaption",
                                  "CurrentWeapon",  "NextWeapon", "HintPlate"};
    for (const glm::ivec2 screen : {glm::ivec2(390, 844), glm::ivec2(844, 390), glm::ivec2(360, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        engine.SetScreenSize(screen, 1.0f);
        Frames(1);
        std::vector<platform::UiRect> rects;
        for (const char* name : pieces) {
            platform::GameObject* go = engine.scene().Find(name);
            ASSERT_NE(go, nullptr) << name;
            const platform::UiRect r = go->GetComponent<platform::RectTransform>()->screenRect();
            EXPECT_GE(r.x, 0.0f) << name;
            EXPECT_GE(r.y, 0.0f) << name;
            EXPECT_LE(r.x + r.width, static_cast<float>(screen.x)) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(screen.y)) << name;
            rects.push_back(r);
        }
        constexpr float kRoom = 4.0f;  // pixels between two pieces at least
        for (size_t a = 0; a < rects.size(); ++a)
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const platform::UiRect& p = rects[a];
                const platform::UiRect& q = rects[b];
                const bool apart = p.x + p.width + kRoom <= q.x || q.x + q.width + kRoom <= p.x ||
                                   p.y + p.height + kRoom <= q.y || q.y + q.height + kRoom <= p.y;
                EXPECT_TRUE(apart) << pieces[a] << " and " << pieces[b];
            }
    }
    // At the first tier the bar shows the weapon in hand and the next one, not one twice.
    const auto& data = *CORE::Data;
    EXPECT_NE(data.currentWeaponImage->sprite, data.targetWeaponImage->sprite);
    // The title is the boot screen's: the start screen shows the track, not the name across it.
    for (const platform::Text* text :
         engine.scene().Find("StartScreen")->GetComponentsInChildren<platform::Text>(true))
        EXPECT_NE(text->text(), "RUNSHOT");
}

// The upgrade values the runner loads at the start are reported with the level being played: the
// level manager has chosen it by then.
TEST_F(GameSceneFixture, UpgradeEventsAtTheStartCarryTheLevelPlayed) {
    engine.settings().SetInt(SettingKeys::LastLevel.key, 4);
    Load(1);
    std::vector<std::pair<std::string, int>> custom;
    for (const platform::AnalyticsEvent& e : engine.analytics().events())
        if (e.kind == platform::AnalyticsEventKind::Custom) custom.emplace_back(e.name, e.level);
    EXPECT_EQ(
        custom,
        (std::vector<std::pair<std::string, int>>{
            {"Height_Upgrade", 5}, {"Range_Upgrade", 5}, {"Income_Upgrade", 5}, {"FireRate_Upgrade", 5}}));
}

// A purchase, tapped as a finger taps it, punches its button for a fifth of a second, back to its
// own size after, and plays the achievement sound.
TEST_F(GameSceneFixture, APurchaseIsSeenAndHeard) {
    engine.settings().SetInt(SettingKeys::LastLevel.key, 2);  // the shop shows from the second level
    engine.settings().SetInt(SettingKeys::Money.key, 500);
    Load(1);
    Frames(5);
    platform::GameObject& button = Find("UpgradeRange");
    const glm::vec3 rest = button.transform().localScale();
    const glm::vec2 at = button.GetComponent<platform::RectTransform>()->screenRect().center();
    engine.audio().ClearPlayed();
    engine.input().PointerButton(0, true, at);
    Frames(1);
    engine.input().PointerButton(0, false, at);
    auto* runnerFlash =
        Corvane::Tools::States::PlayerControllerSM::instance->GetComponent<platform::RendererFlash>();
    ASSERT_NE(runnerFlash, nullptr);
    bool runnerFlashed = false;  // the purchase shows on the runner too
    float largest = 0.0f;
    for (int frame = 0; frame < 14; ++frame) {  // the release, then 0.2 s and a frame
        Frames(1);
        largest = std::max(largest, button.transform().localScale().x / rest.x);
        runnerFlashed = runnerFlashed || runnerFlash->IsFlashing();
    }
    EXPECT_TRUE(runnerFlashed);
    EXPECT_EQ(CORE::Data->Money(), 470);  // bought
    EXPECT_GT(largest, 1.1f);
    EXPECT_EQ(button.transform().localScale(), rest);
    int achievements = 0;
    for (const platform::PlayedSound& played : engine.audio().played())
        achievements += played.clip == "Upgrade";
    EXPECT_EQ(achievements, 1);
}

// A Height bought before the run lifts the runner and the level; the height on the track goes up
// with them and reads the new height, instead of staying under the lifted track.
TEST_F(GameSceneFixture, AHeightBoughtShowsAtTheRunnersFeet) {
    engine.settings().SetInt(SettingKeys::LastLevel.key, 2);
    engine.settings().SetInt(SettingKeys::Money.key, 500);
    Load(1);
    Frames(5);
    const glm::vec2 at = Find("UpgradeHeight").GetComponent<platform::RectTransform>()->screenRect().center();
    engine.input().PointerButton(0, true, at);
    Frames(1);
    engine.input().PointerButton(0, false, at);
    Frames(120);  // the lift runs at 5 units a second
    auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->height, 0.0f);
    platform::TextMesh* label = player->T_height.get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, platform::WholeNumberText(player->height) + " FT");
    EXPECT_NEAR(label->transform().position().y, player->transform().position().y, 0.2f);
}

// The end screen's next control wins the level and pays the stair bonus: one commit, so that a
// kill between them neither loses the bonus nor pays it again on a replay of the level.
TEST_F(GameSceneFixture, TheLevelAdvanceAndTheStairBonusAreOneCommit) {
    engine.settings().SetInt(SettingKeys::LastLevel.key, 2);
    engine.settings().SetInt(SettingKeys::Money.key, 100);
    Load(1);
    Frames(2);
    CORE::LevelManager->StartGame();
    auto* player = engine.scene().FindObjectOfType<Corvane::Tools::States::PlayerControllerSM>(true);
    ASSERT_NE(player, nullptr);
    CORE::Data->numberOfStair = 7.0f;
    player->income = 2.0f;
    player->ChangeState("Stop");
    platform::Button* next = nullptr;
    for (platform::Button* button : engine.scene().FindObjectsOfType<platform::Button>(true))
        if (button->gameObject().name() == Corvane::Core::Controls::NextButton) next = button;
    ASSERT_NE(next, nullptr);
    auto& store = dynamic_cast<platform::MemorySettingsStore&>(engine.settings());
    const int before = store.commits();
    next->onClick.Invoke();
    EXPECT_EQ(store.commits() - before, 1);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::LastLevel.key), 3);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), 114);
    Frames(1);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Money.key), 114);  // paid once
}

// The scenery takes the look of the level that was built: the first level the meadow, the
// second its own; the sky follows from the first frame.
TEST_F(GameSceneFixture, EachLevelDressesTheSceneryInItsTheme) {
    for (int level : {0, 1, 2}) {
        SCOPED_TRACE(level);
        engine.settings().SetInt(SettingKeys::LastLevel.key, level);
        Load(1);
        // This stops the test if another level was built, since the colours below would then be
        // compared with the wrong theme.
        ASSERT_EQ(CORE::LevelManager->builtLevelIndex(), level);
        const content::LevelTheme& theme = content::ThemeOfLevel(level);
        const platform::RenderSettings& settings = platform::RenderSettings::Of(engine.scene());
        EXPECT_EQ(settings.fogColor, theme.skyBottom);
        EXPECT_EQ(settings.skybox->GetColor("_BottomColor"), theme.skyBottom);
    }
    // The loop would also pass if the themes were all alike. This shows that the first two really
    // differ.
    EXPECT_NE(content::ThemeOfLevel(0).skyBottom, content::ThemeOfLevel(1).skyBottom);
    EXPECT_EQ(content::ThemeOfLevel(0).skyBottom, content::Palette::SkyBottom);
}

TEST_F(GameSceneFixture, TheSpeedControlIsOnlyForTheDebugConfiguration) {
    Load(1);
    EXPECT_FALSE(CORE::Data->DynamicGameSpeed);
    // Four steps down, one in each frame, so that a wheel still wired to the game speed would have
    // pulled the time scale below 1.
    for (int i = 0; i < 4; ++i) {
        engine.input().Scroll({0, -1});
        Frames(1);
    }
    EXPECT_EQ(engine.scene().time().timeScale, 1.0f);  // the scroll wheel leaves the run alone
    engine.remoteConfig().Set("Debugger", true);
    // The flag is picked up during a load, so setting it needs a reload before DynamicGameSpeed
    // changes.
    Load(1);
    EXPECT_TRUE(CORE::Data->DynamicGameSpeed);
}

TEST_F(GameSceneFixture, StartControlBeginsTheRunAndHidesTheStartScreen) {
    Load(1);
    // The reference is taken while the screen is still showing, so the check after the press does
    // not depend on looking up an inactive object.
    platform::GameObject& start = Find("StartScreen");
    // The purse moves from 50 to 80 before the start. If the press did not set a new baseline, the
    // level's earnings would read 30 further down instead of 0.
    CORE::Data->SetMoney(80);
    Find("PlayButton").GetComponent<platform::Button>()->Press();
    EXPECT_FALSE(start.activeSelf());
    EXPECT_EQ(CORE::Data->GameState(), Corvane::Core::GameStates::Tutorial);
    EXPECT_EQ(CORE::Data->totalMoneyFromLevel(), 0);  // the level's earnings count from here
    // The player's four upgrade reports at its start, then the level start.
    ASSERT_EQ(engine.analytics().events().size(), 5u);
    // Index 4 is the last of the five events. The size assertion ends the test before this could
    // read past the end.
    EXPECT_EQ(engine.analytics().events()[4].kind, platform::AnalyticsEventKind::LevelStarted);
}

TEST_F(GameSceneFixture, KeysPressTheSameControlsAndEscapePausesTheRunWhereItIs) {
    Load(1);
    // Press and release each get a frame of their own, so one call costs two frames and the next
    // key counts as a new press.
    auto key = [&](platform::KeyCode k) {
        engine.input().Key(k, true);
        Frames(1);
        engine.input().Key(k, false);
        Frames(1);
    };
    platform::GameObject& start = Find("StartScreen");
    key(platform::KeyCode::Return);  // the start control, as a tap would press it
    EXPECT_FALSE(start.activeSelf());
    EXPECT_EQ(CORE::Data->GameState(), Corvane::Core::GameStates::Tutorial);
    // Half a second of running, so that the pause interrupts a run in progress.
    Frames(30);
    platform::GameObject* player = engine.scene().Find("Player");
    ASSERT_NE(player, nullptr);
    key(platform::KeyCode::Escape);
    platform::GameObject& panel = Find("PausePanel");
    EXPECT_TRUE(panel.activeSelf());
    // Position and time are noted after the two frames of the Escape key, when the pause is
    // already in force. That is why the comparisons below can ask for exact equality.
    const float z = player->transform().position().z;
    const double t = engine.scene().time().time;
    engine.RunHeadless(1.0f / 60, 0.5);  // a paused run does not move, however long it waits
    EXPECT_EQ(player->transform().position().z, z);
    EXPECT_EQ(engine.scene().time().time, t);
    key(platform::KeyCode::Space);  // the main control of the pause panel: resume
    EXPECT_FALSE(panel.activeSelf());
    Frames(10);
    // The two frames of the Space key and ten more give about 0.2 s, in which the player has to
    // cover more than half a unit from the paused position.
    EXPECT_GT(player->transform().position().z, z + 0.5f);
}

TEST_F(GameSceneFixture, SettingsPanelSlidesOpenAndShutAndTogglesReachTheOptions) {
    Load(1);
    Corvane::Core::UIManager& ui = *CORE::UI;
    Find("SettingsButton").GetComponent<platform::Button>()->Press();
    // 20 frames are 0.33 s, just longer than the tweens, so the controls have arrived and their
    // positions can be compared exactly.
    Frames(20);  // 0.3 s tweens
    EXPECT_EQ(Anchored(*ui.soundToggle), glm::vec2(160, -210));
    EXPECT_EQ(Anchored(*ui.vibrationToggle), glm::vec2(95, -325));
    EXPECT_EQ(Anchored(*ui.fpsToggle), glm::vec2(160, -440));
    EXPECT_EQ(ui.fpsPanel->GetComponent<platform::RectTransform>()->anchoredPosition, glm::vec2(150, -600));

    ui.soundToggle->SetIsOn(false);
    // The fallback passed here is 1, the opposite of the expected value, so a 0 proves that the
    // toggle really wrote the setting. The FPS check below uses a fallback of 0 for the same
    // reason.
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::Sound.key, 1), 0);
    EXPECT_EQ(engine.audio().masterVolume(), 0.0f);
    ui.fpsToggle->SetIsOn(true);
    EXPECT_EQ(engine.settings().GetInt(SettingKeys::FPS.key, 0), 1);
    EXPECT_TRUE(ui.fpsPanel->activeSelf());

    Find("SettingsButton").GetComponent<platform::Button>()->Press();
    Frames(20);
    // Shut, the controls lie on top of each other: both checked here return to the same point,
    // whatever their open positions were.
    EXPECT_EQ(Anchored(*ui.soundToggle), glm::vec2(95, -80));
    EXPECT_EQ(Anchored(*ui.fpsToggle), glm::vec2(95, -80));
}

TEST_F(GameSceneFixture, FrameTimeReadoutClimbsTowardsTheRealValue) {
    // The option is stored before the load because the panel is inactive by default. This way the
    // readout is running from the first frame.
    engine.settings().SetInt(SettingKeys::FPS.key, 1);
    Load(1);
    auto* fps = engine.scene().FindObjectOfType<Corvane::Core::FPSDisplay>();
    ASSERT_NE(fps, nullptr);
    const float first = fps->smoothedDeltaTime();
    EXPECT_NEAR(first, (1.0f / 60) * 0.1f, 1e-4f);  // one frame of smoothing from 0
    Frames(150);
    // If each frame closes a tenth of the gap, 0.9 to the power 151 of it is left after 151
    // frames, far below the tolerance.
    EXPECT_NEAR(fps->smoothedDeltaTime(), 1.0f / 60, 1e-5f);
    // 1/60 s is 16.67 ms, which the text rounds to 17, while the rate keeps one decimal.
    EXPECT_EQ(Find("FPSText").GetComponent<platform::Text>()->text(), "17ms\n60.0 FPS");
}

TEST_F(GameSceneFixture, ResetReloadsTheGameScene) {
    Load(1);
    // The count is compared with its value before the reset, so the loads made by the setup do not
    // matter.
    const int loads = engine.scenes().loadCount();
    CORE::UI->ResetGame();
    // The frame gives a load that was only requested the chance to happen before it is counted.
    Frames(1);
    EXPECT_EQ(engine.scenes().loadCount(), loads + 1);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
}

// --map shades each obstacle's room, taken from its template's record, under it, so that what
// turns or slides shows where it reaches; nothing else is shaded. Packaged level 12 holds two saw
// lines and two turning saws among its coins, gates and blocks.
TEST(LevelMap, ShadesTheRoomOfEachObstacleAndNothingElse) {
    platform::Engine engine([] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }());
    content::GameOptions options;
    options.level = 12;
    content::RegisterGameContent(engine, options);
    engine.scenes().LoadSceneNow(1);
    engine.RunHeadless(1.0f / 60, 1.0 / 60);
    content::PrepareLevelMap(engine.scene());

    struct Shade {
        int index;
        float minX, maxX, minZ, maxZ;
    };
    const Shade shades[] = {
        {3, -2.8f, 2.8f, 25.2f, 26.8f},   // a saw line at x 0: its blade slides 2 each way
        {8, -1.3f, 1.3f, 46.7f, 49.3f},   // a turning saw of radius 1.3
        {21, -2.8f, 2.8f, 79.2f, 80.8f},  // another saw line
        {23, -2.9f, -0.3f, 102.7f, 105.3f},
    };
    int found = 0;
    for (platform::GameObject* go : engine.scene().RootObjects())
        for (platform::Transform* t : go->transform().children())
            found += t->gameObject().name().rfind("MapRoom ", 0) == 0;
    EXPECT_EQ(found, 4);
    for (const Shade& s : shades) {
        SCOPED_TRACE(s.index);
        platform::GameObject* shade = engine.scene().Find("MapRoom " + std::to_string(s.index));
        ASSERT_NE(shade, nullptr);
        const platform::Bounds b = shade->GetComponent<platform::MeshRenderer>()->bounds();
        EXPECT_NEAR(b.min().x, s.minX, 1e-3f);
        EXPECT_NEAR(b.max().x, s.maxX, 1e-3f);
        EXPECT_NEAR(b.min().z, s.minZ, 1e-3f);
        EXPECT_NEAR(b.max().z, s.maxZ, 1e-3f);
    }
}

}  // namespace
