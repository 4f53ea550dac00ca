/*
 * Describes the debug options as data and then puts them on the console. Build pairs each name
 * with callbacks, and Start turns each entry into the console control for its kind. Stored values
 * are read and written through the settings store, while actions look up their manager in CORE at
 * the moment they are used.
 */
#include "core/debug_options.h"

#include <algorithm>

#include "core/core.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "core/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/debug/console.h"
#include "platform/io/settings_store.h"

namespace Corvane::Core {

// Needs a scene with a settings store: the callbacks keep the raw pointer and dereference it
// unchecked, so the store must outlive them.
std::vector<DebugOption> DebugOptions::Build(platform::Scene& scene) {
    platform::SettingsStore* settings = scene.services().settings;
    std::vector<DebugOption> options;
    DebugOption reset{"Reset", DebugOption::Kind::Action};
    reset.action = [] {
        // Looked up on each use, so the option does nothing while no UI manager is registered.
        if (UIManager* ui = CORE::UI.get()) ui->ResetGame();
    };
    options.push_back(reset);

    DebugOption lastLevel{SettingKeys::LastLevel.key, DebugOption::Kind::Int};
    // Clamped on reading and on writing: a stored -3 shows as 0, and entering -3 stores 0.
    lastLevel.getInt = [settings] { return std::max(ReadSetting(*settings, SettingKeys::LastLevel), 0); };
    lastLevel.setInt = [settings](int v) { WriteSetting(*settings, SettingKeys::LastLevel, std::max(v, 0)); };
    options.push_back(lastLevel);

    DebugOption tutorial{SettingKeys::TutorialFinished.key, DebugOption::Kind::Bool};
    tutorial.getBool = [settings] { return ReadSetting(*settings, SettingKeys::TutorialFinished); };
    tutorial.setBool = [settings](bool v) { WriteSetting(*settings, SettingKeys::TutorialFinished, v); };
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

    DebugOption money{SettingKeys::Money.key, DebugOption::Kind::Int};
    money.getInt = [settings] { return std::max(ReadSetting(*settings, SettingKeys::Money), 0); };
    money.setInt = [settings](int v) { WriteSetting(*settings, SettingKeys::Money, std::max(v, 0)); };
    options.push_back(money);
    return options;
}

void DebugOptions::Start(platform::Scene& scene, const platform::Object* owner) {
    // Must come before Build, which relies on the store; without one the console is not enabled
    // here either.
    if (!scene.services().settings) return;
    platform::DebugConsole& console = platform::DebugConsole::Get();
    console.enabled = true;
    for (DebugOption& o : Build(scene)) {
        switch (o.kind) {
            case DebugOption::Kind::Action:
                console.AddAction(o.name, o.action, owner);
                break;
            case DebugOption::Kind::Int:
                // Both integer options, level and money, share the range 0 to 1000000.
                console.AddInt(o.name, o.getInt, o.setInt, 0, 1000000, owner);
                break;
            case DebugOption::Kind::Bool:
                console.AddBool(o.name, o.getBool, o.setBool, owner);
                break;
        }
    }
}

}  // namespace Corvane::Core
