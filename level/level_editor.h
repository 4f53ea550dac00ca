#pragma once
// Turns a level's records into scene objects under the level parent, and empties it again.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace Corvane::Tools::LevelEditor {

class LevelTemplateCatalog;

class LevelEditor : public platform::Behaviour {
  public:
    std::shared_ptr<const LevelData> levelData;
    platform::Ref<platform::Transform> levelParent;
    // The records of the templates levels are made of, for what reads the built level (the map,
    // the built-in player).
    std::shared_ptr<const LevelTemplateCatalog> catalog;

    const std::shared_ptr<const LevelData>& GetLevelData() const { return levelData; }
    void SetLevelData(std::shared_ptr<const LevelData> data) { levelData = std::move(data); }

    // Clears the level parent, then creates every record's object under it. False, with
    // loadError() naming the object and the member, when an object's parameters don't fit its
    // record (a member of the wrong type); what was built stays for the caller to clear.
    // The scene's run log, when it has one, starts afresh and lists every record.
    bool LoadData();
    const std::string& loadError() const { return loadError_; }
    // Destroys everything under the level parent, at once.
    void Clear();

    // Two-step confirmation of the authoring tools.
    void SaveDataSure() {
        SaveSure = true;
        ClearSure = false;
    }
    void NotSure() { SaveSure = false; }
    void SaveData() { SaveSure = false; }
    void ClearQuestion() {
        SaveSure = false;
        ClearSure = true;
    }
    void ClearNot() { ClearSure = false; }
    bool saveSure() const { return SaveSure; }
    bool clearSure() const { return ClearSure; }

  private:
    bool SaveSure = false;
    bool ClearSure = false;
    std::string loadError_;
};

}  // namespace Corvane::Tools::LevelEditor
