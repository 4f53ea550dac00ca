#pragma once
// The desktop frame loop: an SDL2 window and its events into the engine's Input, then the engine's
// frame (Engine::Frame) with the real frame time, drawn by the renderer the program chose with its
// overlay (the debug console) over it, and the swap. Under SDL's offscreen video driver it runs the
// same way without a display (screenshots, tests).
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "platform/backend/sdl/window_overlay.h"
#include "platform/render/renderer.h"

namespace platform {

class Engine;
class Scene;

// Where the window was and how big, to open it there again next time.
struct WindowPlacement {
    glm::ivec2 position{0, 0};
    glm::ivec2 size{540, 960};
    bool fullscreen = false;
};

struct WindowOptions {
    int width = 540;  // window points; portrait 9:16
    int height = 960;
    std::string title = "Runshot";
    // The window's icon, a PNG file; none when unset or unreadable.
    std::optional<std::string> iconFile;
    // Opens there (clamped onto a display) instead of centred; F11 toggles fullscreen.
    std::optional<glm::ivec2> position;
    bool fullscreen = false;
    // Told where the window stood when the loop ends.
    std::function<void(const WindowPlacement&)> onClose;
    // Told when the window loses or regains the keyboard focus (a game pauses itself).
    std::function<void(bool focused)> onFocus;
    // Written from the last rendered frame when the loop ends; told why when it cannot be.
    std::optional<std::string> screenshotPath;
    std::function<void(const std::string& error)> onScreenshotError;
    // Ends the run after this much game time.
    std::optional<double> maxSeconds;
    // Asked after every frame; true ends the loop.
    std::function<bool()> stop;
    // Called before each frame, after the events are in (automation injects input here).
    std::function<void()> beforeFrame;
    // A frame never advances the game by more than this (a hitch or a breakpoint).
    float maxFrameSeconds = 0.1f;
    // When positive every frame lasts exactly this long (reproducible runs); else real time.
    float fixedFrameSeconds = 0.0f;
    bool vsync = true;
    bool hidden = false;
    int msaaSamples = 4;
    // Makes the renderer once the window's GL context exists; without one the loop cannot run.
    RendererFactory newRenderer = nullptr;
    // Drawn over every frame, seeing the window's events first; none when unset.
    WindowOverlayFactory newOverlay = nullptr;
};

// Runs until the window is closed, `stop` says so or maxSeconds have passed. Returns the number of
// frames run, or -1 (with an error logged) when no window, GL context or renderer could be made.
int RunWindowed(Engine& engine, const WindowOptions& options);

// Renders one frame of the scene as it stands into a PNG with a renderer `newRenderer` makes,
// offscreen (no window shown, no display needed). False, with the reason in `error`, when GL, the
// renderer or the file fails.
bool RenderScreenshot(RendererFactory newRenderer, Scene& scene, int width, int height,
                      const std::string& path, std::string* error = nullptr);

}  // namespace platform
