#pragma once
// Chooses the level to play, builds it when the scene starts, and marks a level's start, win
// and loss for the rest of the game.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "level/level_data.h"
#include "level/level_folder.h"
#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"
#include "platform/core/object.h"

namespace Corvane::Tools::LevelEditor {
class LevelEditor;
}

namespace Corvane::Core {

class LevelManager : public platform::Behaviour {
  public:
    enum class LevelListTypes : int32_t {
        PrefabList = 0,
        PrefabFromFolder = 1,
        DataAssetList = 2,
        DataAssetFromFolder = 3
    };
    using LevelData = Corvane::Tools::LevelEditor::LevelData;

    // Authored.
    LevelListTypes LevelListType = LevelListTypes::DataAssetFromFolder;
    std::vector<std::string> levelPrefabs;  // template names
    std::vector<std::shared_ptr<const LevelData>> levelDataAssets;
    std::string levelFolderPath = "Levels";
    std::string SOFolderPath = "Levels";
    bool customLevel = false;
    int customLevelNo = 0;
    int startIndexAfterLoop = 0;
    platform::Ref<platform::GameObject> finishSlots;
    // Reads "Level N.json" from this folder instead of the assets' SOFolderPath.
    std::optional<std::filesystem::path> levelsFolderOverride;

    platform::EventList<> OnLevelLoad;
    platform::EventList<> OnLevelStart;
    platform::EventList<> OnLevelEnd;

    int currentLevel = 0;

    void StartGame();
    void FinishGame();
    void GameOver();
    // Counts the levels of both folder sources.
    void GetLevelCount();
    int GetLevelIndex(int totalLevelNumber) const;

    int levelObjectCount() const { return levelObjectCount_; }
    int dataAssetCount() const { return dataAssetCount_; }
    // The index into the source of the level that was built (for level files: N of "Level N.json"),
    // -1 when none was.
    int builtLevelIndex() const { return builtLevelIndex_; }
    // Why the chosen level file could not be used; empty when it could.
    const std::string& levelError() const { return levelError_; }

    void Awake() override;
    void Start() override;

  private:
    void LevelUp();
    // The level files, listed the first time they are asked for: the count and the choice of the
    // level at a scene start read one listing, and the next scene lists the folder again.
    const Corvane::Tools::LevelEditor::LevelFolder& LevelFiles();
    void ShowLevelError();
    std::shared_ptr<const LevelData> LoadLevelFile(const Corvane::Tools::LevelEditor::LevelFolder& folder,
                                                   int number);

    int levelObjectCount_ = 0;
    int dataAssetCount_ = 0;
    std::optional<Corvane::Tools::LevelEditor::LevelFolder> levelFiles_;
    std::string currentLevelObject;
    std::shared_ptr<const LevelData> currentSO;
    platform::Ref<Corvane::Tools::LevelEditor::LevelEditor> levelEditor_;
    int builtLevelIndex_ = -1;
    std::string levelError_;
    std::string levelFileName_;
};

}  // namespace Corvane::Core
