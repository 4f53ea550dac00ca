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

struct GameOptions {
    // Plays this level number instead of the stored one.
    std::optional<int> level;
    // Reads "Level N.json" from here instead of the assets' Levels folder.
    std::optional<std::filesystem::path> levelsDir;
    // Stores whether the tutorial is done before anything reads it (a fresh designer's run).
    std::optional<bool> tutorialFinished;
};

// Registers the templates and the two scenes. Returns the level templates' records, which the game
// scene's level editor also holds.
std::shared_ptr<const Corvane::Tools::LevelEditor::LevelTemplateCatalog> RegisterGameContent(
    platform::Engine& engine, const GameOptions& options = {});

// The fault that makes a data file unusable: the level file's first, else the weapon records',
// else the player tuning's.
// Empty while every file read so far could be used.
std::string GameDataError();

// The desktop's pause: shown when the window loses the focus; the quit control ends the program.
void PauseGame(platform::Engine& engine);
bool QuitRequested(platform::Engine& engine);

}  // namespace content
