#include "core/debug_options.h"

#include <algorithm>

#include "core/core.h"
#include "core/level_manager.h"
#include "core/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/debug/console.h"
#include "platform/io/settings_store.h"

namespace Corvane::Core {

std::vector<DebugOption> DebugOptions::Build(platform::Scene& scene) {
    platform::SettingsStore* settings = scene.services().settings;
    std::vector<DebugOption> options;
    DebugOption reset{"Reset", DebugOption::Kind::Action};
    reset.action = [] {
        if (UIManager* ui = CORE::UI.get()) ui->ResetGame();
    };
    options.push_back(reset);

    DebugOption lastLevel{"LastLevel", DebugOption::Kind::Int};
    lastLevel.getInt = [settings] { return std::max(settings->GetInt("LastLevel", 0), 0); };
    lastLevel.setInt = [settings](int v) { settings->SetInt("LastLevel", std::max(v, 0)); };
    options.push_back(lastLevel);

    DebugOption tutorial{"TutorialFinished", DebugOption::Kind::Bool};
    tutorial.getBool = [settings] { return settings->GetInt("TutorialFinished", 0) == 1; };
    tutorial.setBool = [settings](bool v) { settings->SetInt("TutorialFinished", v ? 1 : 0); };
    options.push_back(tutorial);

    DebugOption finish{"FinishGame", DebugOption::Kind::Action};
    finish.action = [] {
        if (LevelManager* lm = CORE::LevelManager.get()) lm->FinishGame();
    };
    options.push_back(finish);

    DebugOption over{"GameOver", DebugOption::Kind::Action};
    over.action = [] {
        if (LevelManager* lm = CORE::LevelManager.get()) lm->GameOver();
    };
    options.push_back(over);

    DebugOption money{"Money", DebugOption::Kind::Int};
    money.getInt = [settings] { return std::max(settings->GetInt("Money", 0), 0); };
    money.setInt = [settings](int v) { settings->SetInt("Money", std::max(v, 0)); };
    options.push_back(money);
    return options;
}

void DebugOptions::Start(platform::Scene& scene, const platform::Object* owner) {
    if (!scene.services().settings) return;
    platform::DebugConsole& console = platform::DebugConsole::Get();
    console.enabled = true;
    for (DebugOption& o : Build(scene)) {
        switch (o.kind) {
            case DebugOption::Kind::Action:
                console.AddAction(o.name, o.action, owner);
                break;
            case DebugOption::Kind::Int:
                console.AddInt(o.name, o.getInt, o.setInt, 0, 1000000, owner);
                break;
            case DebugOption::Kind::Bool:
                console.AddBool(o.name, o.getBool, o.setBool, owner);
                break;
        }
    }
}

}  // namespace Corvane::Core
