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
    if (n <= 0) return 0;
    // A stored level number below zero plays the first level.
    const int c = std::max(currentLevel, 0);
    if (c < n) return c;
    // The looped tail needs at least one level: keep its start inside the list.
    const int s = std::clamp(startIndexAfterLoop, 0, n - 1);
    return s + (c - n) % (n - s);
}

void LevelManager::GetLevelCount() {
    // Level templates are registered by name, "{folder}/Level {n}", counted from 0 while they exist.
    levelObjectCount_ = 0;
    if (const platform::TemplateLibrary* templates = scene().services().templates) {
        while (templates->Has(fmt::format("{}/Level {}", levelFolderPath, levelObjectCount_)))
            ++levelObjectCount_;
    }
    const platform::Resources* resources = scene().services().resources;
    if (levelsFolderOverride) {
        dataAssetCount_ = static_cast<int>(platform::Resources(*levelsFolderOverride).List("").size());
    } else {
        dataAssetCount_ = resources ? static_cast<int>(resources->List(SOFolderPath).size()) : 0;
    }
}

std::shared_ptr<const LevelManager::LevelData> LevelManager::LoadLevelFile(int index) {
    const std::string name = fmt::format("Level {}", index);
    platform::TextResource text;
    if (levelsFolderOverride) {
        text = platform::Resources(*levelsFolderOverride).ReadText(name);
    } else if (const platform::Resources* resources = scene().services().resources) {
        text = resources->ReadText(fmt::format("{}/{}", SOFolderPath, name));
    }
    if (!text) {
        // A gap in the numbering: no level, as for an empty source.
        platform::Log::Warning("{}",
                               text.error.empty() ? fmt::format("{}: no such level", name) : text.error);
        return nullptr;
    }
    auto data = std::make_shared<LevelData>();
    const std::string fileName = text.file.empty() ? name + ".json" : text.file.filename().string();
    if (auto r = LevelData::Parse(*text.text, fileName, *data, scene().services().templates); !r) {
        levelError_ = r.error();
        platform::Log::Error("level not built: {}", levelError_);
        return nullptr;
    }
    return data;
}

void LevelManager::Start() {
    GameData* data = CORE::Data.get();
    const int stored = data ? data->LastLevel() : 0;
    currentLevel = customLevel ? customLevelNo : stored;
    // The level played: the stored one, or the one the command line chose.
    if (UIManager* ui = CORE::UI.get())
        ui->SetLevelText(fmt::format("Level {}", SaturatingAdd(currentLevel, 1)));

    if (LevelListType == LevelListTypes::PrefabFromFolder ||
        LevelListType == LevelListTypes::DataAssetFromFolder)
        GetLevelCount();

    int n = 0;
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
        case LevelListTypes::DataAssetFromFolder:
            n = dataAssetCount_;
            if (n > 0) currentSO = LoadLevelFile(GetLevelIndex(n));
            break;
    }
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
        if (!currentSO || !levelEditor_) return;
        levelEditor_->SetLevelData(currentSO);
        levelEditor_->LoadData();
    }
    builtLevelIndex_ = GetLevelIndex(n);
    OnLevelLoad.Invoke();
}

void LevelManager::StartGame() {
    FXManager::PlayFeedback("OnStart");
    OnLevelStart.Invoke();
    if (GameData* data = CORE::Data.get())
        data->SetGameState(data->TutorialFinished() ? GameStates::OnGame : GameStates::Tutorial);
}

void LevelManager::FinishGame() {
    GameData* data = CORE::Data.get();
    if (!data || (data->GameState() != GameStates::Tutorial && data->GameState() != GameStates::OnGame))
        return;
    OnLevelEnd.Invoke();
    FXManager::PlayFeedback("OnWin");
    data->SetGameState(GameStates::Win);
    LevelUp();
}

void LevelManager::GameOver() {
    GameData* data = CORE::Data.get();
    if (!data || (data->GameState() != GameStates::Tutorial && data->GameState() != GameStates::OnGame))
        return;
    OnLevelEnd.Invoke();
    FXManager::PlayFeedback("OnLose");
    data->SetGameState(GameStates::Fail);
}

void LevelManager::LevelUp() {
    if (GameData* data = CORE::Data.get()) data->SetLastLevel(SaturatingAdd(data->LastLevel(), 1));
}

}  // namespace Corvane::Core
