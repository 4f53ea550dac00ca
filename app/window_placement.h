#pragma once
// The desktop window's place between runs: read from the settings store before the window opens,
// written back when it closes.
#include <glm/vec2.hpp>
#include <optional>

namespace platform {
class SettingsStore;
}

namespace app {

struct SavedWindow {
    glm::ivec2 position{0, 0};
    glm::ivec2 size{540, 960};
    bool fullscreen = false;
};

// None before a window was ever closed (the first run opens centred at the default size).
std::optional<SavedWindow> ReadWindowPlacement(const platform::SettingsStore& settings);
void WriteWindowPlacement(platform::SettingsStore& settings, const SavedWindow& window);

}  // namespace app
