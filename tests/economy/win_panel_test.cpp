// The win panel's texts, with stored numbers at the limits of an int.
#include <gtest/gtest.h>

#include <limits>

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
        engine.settings().SetInt(SettingKeys::LastLevel.key, c.level);
        engine.settings().SetInt(SettingKeys::HighScore.key, c.best);
        Corvane::WinPanel* panel = nullptr;
        engine.scenes().Register(1, "Game", [&](platform::Scene& s) {
            s.CreateGameObject("GameData").AddComponent<GameData>();
            auto& editor =
                s.CreateGameObject("LevelEditor").AddComponent<Corvane::Tools::LevelEditor::LevelEditor>();
            editor.levelParent = &s.CreateGameObject("LevelParent").transform();
            s.CreateGameObject("LevelManager").AddComponent<LevelManager>();
            platform::GameObject& end = s.CreateGameObject("WinPanel");
            end.SetActive(false);
            panel = &end.AddComponent<Corvane::WinPanel>();
            panel->levelText =
                s.CreateGameObject("LevelText", &end.transform()).AddComponent<platform::Text>();
            panel->bestText = s.CreateGameObject("BestText", &end.transform()).AddComponent<platform::Text>();
        });
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60, 1.0f / 60);
        panel->gameObject().SetActive(true);
        EXPECT_EQ(panel->levelText->text(), c.levelText);
        EXPECT_EQ(panel->bestText->text(), c.bestText);
    }
}

}  // namespace
