// The win panel's texts, with stored numbers at the limits of an int, and its summary of the level.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "core/core.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "economy/win_panel.h"
#include "level/level_editor.h"
#include "platform/engine/engine.h"
#include "platform/ui/text.h"

namespace {

using namespace Corvane::Core;

// A stored level or best slot at the limit once wrapped round to "LEVEL -2147483648".
TEST(WinPanel, NumbersAtTheLimitStayThere) {
    // The panel shows each stored number plus one, so a stored 4 reads "LEVEL 5". The largest int
    // has no plus one, and the texts for it must stay at 2147483647.
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int level;
        int best;
        const char* levelText;
        const char* bestText;
    };
    const Case cases[] = {
        {4, 2, "LEVEL 5", "BEST 3"},
        {kMax, kMax, "LEVEL 2147483647", "BEST 2147483647"},
        {-3, 0, "LEVEL 1", "BEST 1"},  // a negative stored level plays level 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levelText);
        platform::Engine engine{[] {
            platform::EngineConfig config;
            config.assetsDir = "/nonexistent/runshot-assets";  // no level is built
            return config;
        }()};
        // Both numbers are stored before the scene loads, so anything that reads them while the
        // scene starts up already finds the case's values.
        engine.settings().SetInt(SettingKeys::LastLevel.key, c.level);
        engine.settings().SetInt(SettingKeys::HighScore.key, c.best);
        Corvane::WinPanel* panel = nullptr;
        // The builder captures by reference and fills in panel, which stays null until the scene
        // has been built. The load below must therefore come before the first use of panel.
        engine.scenes().Register(1, "Game", [&](platform::Scene& s) {
            s.CreateGameObject("GameData").AddComponent<GameData>();
            auto& editor =
                s.CreateGameObject("LevelEditor").AddComponent<Corvane::Tools::LevelEditor::LevelEditor>();
            editor.levelParent = &s.CreateGameObject("LevelParent").transform();
            s.CreateGameObject("LevelManager").AddComponent<LevelManager>();
            platform::GameObject& end = s.CreateGameObject("WinPanel");
            // The object is switched off before the panel component is added, so the panel isn't
            // switched on until its texts are assigned and the scene has run.
            end.SetActive(false);
            panel = &end.AddComponent<Corvane::WinPanel>();
            panel->levelText =
                s.CreateGameObject("LevelText", &end.transform()).AddComponent<platform::Text>();
            panel->bestText = s.CreateGameObject("BestText", &end.transform()).AddComponent<platform::Text>();
        });
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0f / 60);
        // No frame runs between switching the panel on and reading the texts, so activation itself
        // has to write them.
        panel->gameObject().SetActive(true);
        EXPECT_EQ(panel->levelText->text(), c.levelText);
        EXPECT_EQ(panel->bestText->text(), c.bestText);
    }
}

// Under the slot: the level's earnings and the weapon the height leads to, with the feet to go, until
// the tally takes that place.
TEST(WinPanel, SummaryTellsTheEarningsAndTheNextWeaponUntilTheTallyShows) {
    struct Case {
        // The tier goes into numberOfHeight, while the name expected is that of the weapon still
        // ahead: tier 0 expects DEAGLE with 18 feet to go. Tier 13 is past the last threshold, so
        // the caption changes and the distance is empty.
        int tier;
        int earned;
        const char* name;
        const char* caption;
        const char* toGo;
    };
    const Case cases[] = {
        {0, 50, "DEAGLE", "NEXT WEAPON", "18 FT TO GO"},  // the first threshold, from the ground
        {3, 0, "SHOTGUN MID", "NEXT WEAPON", "47 FT TO GO"},
        {13, 7, "ROCKETLAUNCHER", "TOP WEAPON", ""},  // nothing after the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Engine engine{[] {
            platform::EngineConfig config;
            config.assetsDir = "/nonexistent/runshot-assets";
            return config;
        }()};
        Corvane::WinPanel* panel = nullptr;
        engine.scenes().Register(1, "Game", [&](platform::Scene& s) {
            s.CreateGameObject("GameData").AddComponent<GameData>();
            platform::GameObject& end = s.CreateGameObject("WinPanel");
            end.SetActive(false);
            panel = &end.AddComponent<Corvane::WinPanel>();
            // Each text is made as a child of the panel's object, so it is switched on and off
            // together with the panel.
            auto text = [&](const char* name) {
                return platform::Ref<platform::Text>(
                    s.CreateGameObject(name, &end.transform()).AddComponent<platform::Text>());
            };
            panel->summary = s.CreateGameObject("Summary", &end.transform());
            panel->tally = s.CreateGameObject("Tally", &end.transform());
            // The tally starts switched off, which leaves the place to the summary for the first
            // group of checks.
            panel->tally->SetActive(false);
            panel->earnedText = text("Earned");
            panel->nextWeaponName = text("Name");
            panel->nextWeaponCaption = text("Caption");
            panel->nextWeaponHeight = text("ToGo");
        });
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0f / 60);
        // CORE::Data is reached only after the load, because the scene's builder is what creates
        // the GameData component.
        GameData& data = *CORE::Data;
        data.SetInitials();  // as the level's start does
        // Adding to the current amount, after SetInitials, makes the difference exactly the case's
        // earnings whatever the money was before: 50 must read "+50", and 0 must still read "+0".
        data.SetMoney(data.Money() + c.earned);
        data.numberOfHeight = c.tier;
        panel->gameObject().SetActive(true);
        EXPECT_EQ(panel->earnedText->text(), "+" + std::to_string(c.earned));
        EXPECT_EQ(panel->nextWeaponName->text(), c.name);
        EXPECT_EQ(panel->nextWeaponCaption->text(), c.caption);
        EXPECT_EQ(panel->nextWeaponHeight->text(), c.toGo);
        EXPECT_TRUE(panel->summary->activeSelf());
        panel->tally->SetActive(true);
        // Hiding the summary is given a frame to happen, unlike the texts, which are checked
        // straight after activation.
        engine.RunHeadless(1.0f / 60, 1.0f / 60);
        EXPECT_FALSE(panel->summary->activeSelf());
    }
}

}  // namespace
