#pragma once
// The authored world: templates, the boot scene (build index 0) and the game scene (1).
#include <filesystem>
#include <optional>

namespace platform {
class Engine;
}

namespace content {

struct GameOptions {
    // Plays this level number instead of the stored one.
    std::optional<int> level;
    // Reads "Level N.json" from here instead of the assets' Levels folder.
    std::optional<std::filesystem::path> levelsDir;
};

void RegisterGameContent(platform::Engine& engine, const GameOptions& options = {});

}  // namespace content
