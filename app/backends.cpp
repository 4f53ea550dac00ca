#include "app/backends.h"

#include <memory>

#include "platform/backend/bullet/world.h"
#include "platform/backend/sdl/audio_device.h"
#include "platform/backend/sdl/haptics.h"
#include "platform/backend/sqlite/settings_store.h"

namespace app {

namespace {

std::unique_ptr<platform::SettingsStore> OpenSqliteSettings(const std::filesystem::path& file) {
    return std::make_unique<platform::SqliteSettingsStore>(file);
}

std::unique_ptr<platform::PhysicsBackend> NewBulletWorld() {
    return std::make_unique<platform::BulletWorld>();
}

}  // namespace

platform::EngineBackends ProgramBackends(bool devices) {
    platform::EngineBackends backends;
    backends.openSettings = OpenSqliteSettings;
    backends.physics = NewBulletWorld;
    if (devices) {
        backends.openAudioDevice = platform::OpenSdlAudioDevice;
        backends.openHaptics = platform::OpenSdlHaptics;
    }
    return backends;
}

}  // namespace app
