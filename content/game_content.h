#pragma once
// The authored world: templates, the boot scene (build index 0) and the game scene (1).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class Engine;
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

// Reads the assets' data records once (their first fault, if any, in `fault`), registers the
// templates and the two scenes, and returns the records every game scene is built from.
std::shared_ptr<const GameRecords> RegisterGameContent(platform::Engine& engine,
                                                       const GameOptions& options = {});

// The desktop's pause: shown when the window loses the focus; the quit control ends the program.
void PauseGame(platform::Engine& engine);
bool QuitRequested(platform::Engine& engine);

}  // namespace content
