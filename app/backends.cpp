/*
 * Supplies the factories through which an engine and its window get their concrete backends.
 * ProgramBackends only stores functions in a struct, so filling it opens no settings file, physics
 * world or device; that happens when a stored function is called.
 */
#include "app/backends.h"

#include <memory>

#include "platform/backend/bullet/world.h"
#include "platform/backend/gl/renderer.h"
#include "platform/backend/sdl/audio_device.h"
#include "platform/backend/sdl/haptics.h"
#include "platform/backend/sdl/window.h"
#include "platform/backend/sqlite/settings_store.h"
#include "platform/debug/console.h"
#ifndef __EMSCRIPTEN__
#include "platform/backend/imgui/console.h"
#endif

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
    // With false, as for a headless run or an editor script, both openers keep the defaults
    // EngineBackends gives them.
    if (devices) {
        backends.openAudioDevice = platform::OpenSdlAudioDevice;
        backends.openHaptics = platform::OpenSdlHaptics;
    }
    return backends;
}

std::unique_ptr<platform::Renderer> NewRenderer(int msaaSamples, std::string* error) {
    // The arguments swap places here: Create takes the error pointer first.
    return platform::GlRenderer::Create(error, msaaSamples);
}

std::unique_ptr<platform::WindowOverlay> NewConsoleOverlay(platform::SdlWindow& window) {
#ifdef __EMSCRIPTEN__
    (void)window;
    return nullptr;
#else
    // The overlay gets the same console object on which main sets enabled to false.
    return std::make_unique<platform::ImGuiConsole>(window.window(), window.glContext(), window.gles(),
                                                    platform::DebugConsole::Get());
#endif
}

}  // namespace app
