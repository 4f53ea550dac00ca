/*
 * Maps a window's position, size and fullscreen flag to five separate settings and back, bounding
 * the size only on the way in.
 */
#include "app/window_placement.h"

#include <algorithm>

#include "core/names.h"
#include "platform/io/settings_store.h"

namespace app {

using namespace Corvane::Core;

// The width's key alone decides whether a placement exists, so a store without it gives none even
// if it holds the others. A stored size of 100 by 10000 comes back as 160 by 8192.
std::optional<SavedWindow> ReadWindowPlacement(const platform::SettingsStore& settings) {
    if (!settings.HasKey(SettingKeys::WindowWidth.key)) return std::nullopt;
    SavedWindow w;
    w.position = {ReadSetting(settings, SettingKeys::WindowX), ReadSetting(settings, SettingKeys::WindowY)};
    // A size that could not be a window falls back to the default, clamped to something usable.
    w.size = {std::clamp(ReadSetting(settings, SettingKeys::WindowWidth), 160, 8192),
              std::clamp(ReadSetting(settings, SettingKeys::WindowHeight), 160, 8192)};
    w.fullscreen = ReadSetting(settings, SettingKeys::WindowFullscreen);
    return w;
}

// Sizes are stored as given, since reading clamps them.
void WriteWindowPlacement(platform::SettingsStore& settings, const SavedWindow& window) {
    WriteSetting(settings, SettingKeys::WindowX, window.position.x);
    WriteSetting(settings, SettingKeys::WindowY, window.position.y);
    WriteSetting(settings, SettingKeys::WindowWidth, window.size.x);
    WriteSetting(settings, SettingKeys::WindowHeight, window.size.y);
    WriteSetting(settings, SettingKeys::WindowFullscreen, window.fullscreen);
}

}  // namespace app
