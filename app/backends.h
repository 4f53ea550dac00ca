#pragma once
// The program's backends, chosen here and nowhere else: the settings store in a SQLite file,
// physics on Bullet, drawing on OpenGL with the debug console on Dear ImGui over the window, and
// with `devices` (a run with a window) SDL's audio output and haptics; without, the engine's
// silent ones. The game's programs and tools put their engines and windows together with these.
//
//   config.backends = app::ProgramBackends(!headless);
//   window.newRenderer = app::NewRenderer;
//   window.newOverlay = app::NewConsoleOverlay;
#include <memory>
#include <string>

#include "platform/backend/sdl/window_overlay.h"
#include "platform/engine/engine.h"
#include "platform/render/renderer.h"

namespace app {

platform::EngineBackends ProgramBackends(bool devices);

// On the current GL context (RunWindowed, RenderScreenshot).
std::unique_ptr<platform::Renderer> NewRenderer(int msaaSamples, std::string* error);

// The debug console over the window; none in the browser, which has no console.
std::unique_ptr<platform::WindowOverlay> NewConsoleOverlay(platform::SdlWindow& window);

}  // namespace app
