#pragma once
// The authored world: templates, the boot scene (build index 0) and the game scene (1).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
}

namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

struct GameRecords;

struct GameOptions {
    // Plays this level number instead of the stored one.
    std::optional<int> level;
    // Reads "Level N.json" from here instead of the assets' Levels folder.
    std::optional<std::filesystem::path> levelsDir;
    // Stores whether the tutorial is done before anything reads it (a fresh designer's run).
    std::optional<bool> tutorialFinished;
};

// What the content was registered with: the assets' data records, read once (their first fault,
// if any, in `fault`), and the level templates' records, which the game scene's level editor also
// holds.
struct RegisteredContent {
    std::shared_ptr<const GameRecords> records;
    std::shared_ptr<const Corvane::Tools::LevelEditor::LevelTemplateCatalog> catalog;
};

// Reads the data records, registers the templates and the two scenes that every game scene is
// built from.
RegisteredContent RegisterGameContent(platform::Engine& engine, const GameOptions& options = {});

// The desktop's pause: shown when the window loses the focus; the quit control ends the program.
void PauseGame(platform::Engine& engine);
bool QuitRequested(platform::Engine& engine);

}  // namespace content
