/*
 * Picks a level from one of four kinds of source, builds it at scene start, and raises the stored
 * level number after a win. Start relies on the Awake calls before it: they find the level editor
 * and fill the CORE slots it reads. It turns the level number into an index, then either
 * instantiates a template or hands level data to the editor. A level file that can't be used
 * leaves its reason in levelError_, and OnLevelLoad is not invoked. StartGame, FinishGame and
 * GameOver later move the game state kept in GameData.
 */
#include "core/level_manager.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/core.h"
#include "core/fx_manager.h"
#include "core/game_data.h"
#include "core/names.h"
#include "core/saturating.h"
#include "core/ui_manager.h"
#include "level/level_editor.h"
#include "level/level_end_rule.h"
#include "level/level_folder.h"
#include "level/run_log.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/io/resources.h"
#include "platform/io/settings_store.h"

namespace Corvane::Core {
void LevelManager::Awake() {
    levelEditor_ = scene().FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true);
    CORE::LevelManager = this;
}

int LevelManager::GetLevelIndex(int n) const {
    // An empty source gets 0 as well, so callers must check n before they use the index.
    if (n <= 0) return 0;
    // A stored level number below zero plays the first level.
    const int c = std::max(currentLevel, 0);
    if (c < n) return c;
    // The looped tail needs at least one level: keep its start inside the list.
    const int s = std::clamp(startIndexAfterLoop, 0, n - 1);
    // With n = 5 and s = 2, levels 5, 6, 7 and 8 play indices 2, 3, 4 and 2; the first two levels
    // are not repeated.
    return s + (c - n) % (n - s);
}

void LevelManager::GetLevelCount() {
    // Level templates are registered by name, "{folder}/Level {n}", counted from 0 while they exist.
    levelObjectCount_ = 0;
    if (const platform::TemplateLibrary* templates = scene().services().templates) {
        // Counting stops at the first gap: with levels 0, 1 and 3 registered the count is 2, and
        // level 3 is not reached.
        while (templates->Has(fmt::format("{}/Level {}", levelFolderPath, levelObjectCount_)))
            ++levelObjectCount_;
    }
    dataAssetCount_ = static_cast<int>(LevelFiles().numbers().size());
}

const Corvane::Tools::LevelEditor::LevelFolder& LevelManager::LevelFiles() {
    // The listing is made once and not replaced, so the returned reference holds for as long as
    // this object lives.
    if (levelFiles_) return *levelFiles_;
    if (levelsFolderOverride) return levelFiles_.emplace(*levelsFolderOverride);
    const platform::Resources* resources = scene().services().resources;
    return levelFiles_.emplace(resources ? resources->root() / SOFolderPath
                                         : std::filesystem::path(SOFolderPath));
}

// Returns null when the file can't be read or parsed, with the reason in levelError_; showing it
// on screen is left to the caller.
std::shared_ptr<const LevelManager::LevelData> LevelManager::LoadLevelFile(
    const Corvane::Tools::LevelEditor::LevelFolder& folder, int number) {
    std::string error;
    const std::optional<std::string> text = folder.Read(number, error);
    if (!text) {
        levelError_ = error;
        platform::Log::Info("level not built: {}", levelError_);
        return nullptr;
    }
    auto data = std::make_shared<LevelData>();
    const std::string fileName = folder.PathOf(number).filename().string();
    if (auto r = LevelData::Parse(*text, fileName, *data, scene().services().templates); !r) {
        levelError_ = r.error();
        platform::Log::Info("level not built: {}", levelError_);
        return nullptr;
    }
    // Set only once the file has parsed; Start puts this name in front of faults found later,
    // while building.
    levelFileName_ = fileName;
    return data;
}

void LevelManager::Start() {
    GameData* data = CORE::Data.get();
    const int stored = data ? data->LastLevel() : 0;
    // A custom number affects this object alone; LevelUp still counts on from the stored one.
    currentLevel = customLevel ? customLevelNo : stored;
    // The level played: the stored one, or the one the command line chose.
    if (UIManager* ui = CORE::UI.get())
        ui->SetLevelText(fmt::format("Level {}", SaturatingAdd(currentLevel, 1)));

    if (LevelListType == LevelListTypes::PrefabFromFolder ||
        LevelListType == LevelListTypes::DataAssetFromFolder)
        GetLevelCount();

    int n = 0;
    // Stays -1 unless a level file is chosen, because a file's number can differ from its position
    // in the list.
    int playedNumber = -1;
    switch (LevelListType) {
        case LevelListTypes::PrefabList:
            n = static_cast<int>(levelPrefabs.size());
            if (n > 0) currentLevelObject = levelPrefabs[static_cast<size_t>(GetLevelIndex(n))];
            break;
        case LevelListTypes::PrefabFromFolder:
            n = levelObjectCount_;
            if (n > 0) currentLevelObject = fmt::format("{}/Level {}", levelFolderPath, GetLevelIndex(n));
            break;
        case LevelListTypes::DataAssetList:
            n = static_cast<int>(levelDataAssets.size());
            if (n > 0) currentSO = levelDataAssets[static_cast<size_t>(GetLevelIndex(n))];
            break;
        case LevelListTypes::DataAssetFromFolder: {
            const Corvane::Tools::LevelEditor::LevelFolder& folder = LevelFiles();
            // The lookup below needs at least one number, so it relies on an empty folder being
            // reported as a fault.
            if (!folder.fault().empty()) {
                levelError_ = folder.fault();
                platform::Log::Info("level not built: {}", levelError_);
                ShowLevelError();
                return;
            }
            // The level of that number when the folder holds it; else the stored progress runs
            // through the levels there are, looping from startIndexAfterLoop.
            const std::vector<int>& numbers = folder.numbers();
            n = static_cast<int>(numbers.size());
            // With numbers 1, 2 and 5, custom level 5 plays file 5. Custom level 4 isn't there, so
            // it is treated like stored progress: with a loop start of 0 it becomes index 1, which
            // is file 2.
            const int number = customLevel && folder.Has(customLevelNo)
                                   ? customLevelNo
                                   : numbers[static_cast<size_t>(GetLevelIndex(n))];
            currentSO = LoadLevelFile(folder, number);
            if (!currentSO) ShowLevelError();
            playedNumber = number;
            break;
        }
    }
    // An empty source ends here without a message: nothing is built and builtLevelIndex_ stays -1.
    if (n <= 0) return;

    const bool fromTemplates =
        LevelListType == LevelListTypes::PrefabList || LevelListType == LevelListTypes::PrefabFromFolder;
    if (fromTemplates) {
        if (currentLevelObject.empty()) return;
        const platform::SettingsStore* settings = scene().services().settings;
        const float h =
            settings ? ReadSetting(*settings, SettingKeys::Height) : SettingKeys::Height.defaultValue;
        if (!scene().Instantiate(currentLevelObject, glm::vec3(0.0f, h, 0.0f), glm::quat(1, 0, 0, 0))) return;
    } else {
        // A level file that failed to load has been reported in the switch above, so there is
        // nothing more to say here.
        if (!currentSO || !levelEditor_) return;
        levelEditor_->SetLevelData(currentSO);
        if (!levelEditor_->LoadData()) {
            // Parameters of the wrong type: the level is not played half-built.
            levelEditor_->Clear();
            levelError_ = fmt::format("{}: {}", levelFileName_, levelEditor_->loadError());
            platform::Log::Info("level not built: {}", levelError_);
            ShowLevelError();
            return;
        }
        // Nor one that could never end (the level checker says the same), once each object's own
        // faults have had their say.
        using Corvane::Tools::LevelEditor::LevelEndRule;
        if (LevelListType == LevelListTypes::DataAssetFromFolder) {
            // Runs on level files only, not on levelDataAssets. The objects already stand in the
            // scene by now, so a fault has to clear them again, and just the first fault is
            // reported.
            if (const auto faults = LevelEndRule::Check(*currentSO, Templates::Finish); !faults.empty()) {
                levelEditor_->Clear();
                levelError_ = fmt::format("{}: {}", levelFileName_, faults.front().ToString());
                platform::Log::Info("level not built: {}", levelError_);
                ShowLevelError();
                return;
            }
        }
    }
    // Set before the event, so that listeners of OnLevelLoad find both the finished level and its
    // index.
    builtLevelIndex_ = playedNumber >= 0 ? playedNumber : GetLevelIndex(n);
    OnLevelLoad.Invoke();
}

// The fault is said once, by whoever runs the scene (the program prints a line from the run log)
// and on screen; the log lines above are for the log file.
void LevelManager::ShowLevelError() {
    if (auto* log = Corvane::Tools::LevelEditor::RunLog::Of(scene())) log->NoteLevelFault(levelError_);
    if (UIManager* ui = CORE::UI.get()) ui->ShowError(levelError_);
}

void LevelManager::StartGame() {
    FXManager::PlayFeedback("OnStart");
    // Listeners run before the state changes, so they still see the phase the game was in before
    // the start.
    OnLevelStart.Invoke();
    if (GameData* data = CORE::Data.get())
        data->SetGameState(data->TutorialFinished() ? GameStates::OnGame : GameStates::Tutorial);
}

void LevelManager::FinishGame() {
    GameData* data = CORE::Data.get();
    // A level ends only once: after a win or a loss the state is Win or Fail, and a further call
    // does nothing.
    if (!data || (data->GameState() != GameStates::Tutorial && data->GameState() != GameStates::OnGame))
        return;
    // The state is still Tutorial or OnGame while listeners run, so they must not call FinishGame
    // or GameOver; the check above would let them through.
    OnLevelEnd.Invoke();
    FXManager::PlayFeedback("OnWin");
    // Has to come before LevelUp, because SetGameState reports the stored number plus 1. With 4
    // stored, level 5 is reported as completed and 5 is stored afterwards; the other way round, 6
    // would be reported.
    data->SetGameState(GameStates::Win);
    LevelUp();
}

void LevelManager::GameOver() {
    GameData* data = CORE::Data.get();
    if (!data || (data->GameState() != GameStates::Tutorial && data->GameState() != GameStates::OnGame))
        return;
    OnLevelEnd.Invoke();
    FXManager::PlayFeedback("OnLose");
    // The stored number is left alone, so the same level comes up at the next scene start.
    data->SetGameState(GameStates::Fail);
}

void LevelManager::LevelUp() {
    // Written to the store at once, but currentLevel keeps its value, so the new number counts
    // from the next scene start. At the largest int the number stays there instead of overflowing.
    if (GameData* data = CORE::Data.get()) data->SetLastLevel(SaturatingAdd(data->LastLevel(), 1));
}

}  // namespace Corvane::Core
