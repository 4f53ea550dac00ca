#pragma once
#include <map>
#include <string>

namespace Corvane::Tools::LevelEditor {

// Settings of the authoring tool that places templates: named folders and the template folder.
struct PrefabPainterSetting {
    std::map<std::string, std::string> Folders;
    std::string templateFolder;
};

}  // namespace Corvane::Tools::LevelEditor
