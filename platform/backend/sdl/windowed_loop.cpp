#include "platform/backend/sdl/windowed_loop.h"

#include "platform/backend/stb/png_file.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>

#include "platform/backend/gl/renderer.h"
#include "platform/backend/imgui/console.h"
#include "platform/backend/sdl/input.h"
#include "platform/backend/sdl/window.h"
#include "platform/core/log.h"
#include "platform/debug/console.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/ui/system.h"

namespace platform {

namespace {

bool IsConsoleKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat &&
           (e.key.keysym.sym == SDLK_F1 || e.key.keysym.sym == SDLK_BACKQUOTE);
}

// The debug console takes pointer events while the pointer is over it, keys while it is typed in.
ImGuiConsole::EventKind ConsoleEventKind(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return ImGuiConsole::EventKind::Pointer;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return ImGuiConsole::EventKind::Keyboard;
        default:
            return ImGuiConsole::EventKind::Other;
    }
}

void SetIcon(SDL_Window* window, const std::string& file) {
    PngFile::Image image;
    std::string error;
    if (!PngFile::Read(file, image, error)) {
        Log::Warning("window icon not set: {}", error);
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(image.rgba.data(), image.width, image.height,
                                                              32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
    SdlWindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.title = options.title;
    config.hidden = options.hidden;
    config.vsync = options.vsync;
    config.position = options.position;
    config.fullscreen = options.fullscreen;
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(config, &error);
    if (!window) {
        Log::Error("{} (without a display, run with SDL_VIDEODRIVER=offscreen)", error);
        return -1;
    }
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(&error, options.msaaSamples);
    if (!renderer) {
        Log::Error("renderer could not start: {}", error);
        return -1;
    }
    if (options.iconFile) SetIcon(window->window(), *options.iconFile);
    ImGuiConsole imgui(window->window(), window->glContext(), window->gles());
    DebugConsole& console = DebugConsole::Get();

    Input& input = engine.input();

    glm::ivec2 size = window->drawableSize();
    float scale = window->pixelScale();
    const std::function<int()> render = [&] {
        renderer->Render(engine.scene(), size.x, size.y);
        const int drawCalls = renderer->stats().drawCalls;
        renderer->Present(size.x, size.y);
        imgui.Draw(console);
        window->Swap();
        return drawCalls;
    };
    const double startTime = engine.scene().time().time;
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true, visible = true;
    int frames = 0;
    while (running) {
        size = window->drawableSize();
        scale = window->pixelScale();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT) {
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        running = false;
                        break;
                    case SDL_WINDOWEVENT_HIDDEN:
                    case SDL_WINDOWEVENT_MINIMIZED:
                        visible = false;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_EXPOSED:
                        visible = true;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        input.Reset();
                        if (options.onFocus) options.onFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (options.onFocus) options.onFocus(true);
                        break;
                    default:
                        break;
                }
            }
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                const bool full = (SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
                SDL_SetWindowFullscreen(window->window(), full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
                continue;
            }
            if (IsConsoleKey(e)) {
                console.Toggle();
                continue;
            }
            if (imgui.ProcessEvent(&e, ConsoleEventKind(e))) continue;
            TranslateSdlEvent(e, input, size.y, scale);
        }
        if (!running) break;
        if (!visible && !window->offscreen() && !options.hidden) {
            // Minimised: no frames, and the clock does not count the pause as a hitch.
            SDL_WaitEventTimeout(nullptr, 100);
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const uint64_t now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        dt = options.fixedFrameSeconds > 0.0f ? options.fixedFrameSeconds
                                              : std::clamp(dt, 0.0f, options.maxFrameSeconds);

        size = window->drawableSize();
        scale = window->pixelScale();
        engine.SetScreenSize(size, scale);
        engine.Frame(dt, options.beforeFrame, render);
        ++frames;

        if (options.stop && options.stop()) break;
        if (options.maxSeconds && engine.scene().time().time - startTime >= *options.maxSeconds - 1e-9) break;
        // A frame-rate target where the display does not pace the loop.
        const int target = engine.scene().time().targetFrameRate;
        if (target > 0 && options.fixedFrameSeconds <= 0.0f) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            const double wait = 1.0 / target - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    if (options.screenshotPath) renderer->SaveScreenshot(*options.screenshotPath);
    if (options.onClose) {
        WindowPlacement placement;
        placement.fullscreen = (SDL_GetWindowFlags(window->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (placement.fullscreen)
            SDL_SetWindowFullscreen(window->window(), 0);  // remember the window, not the screen
        SDL_GetWindowPosition(window->window(), &placement.position.x, &placement.position.y);
        placement.size = window->windowSize();
        options.onClose(placement);
    }
    return frames;
}

bool RenderScreenshot(Scene& scene, int width, int height, const std::string& path, std::string* error) {
    std::string why;
    SdlWindowConfig config;
    config.width = 16;
    config.height = 16;
    config.hidden = true;
    config.resizable = false;
    config.vsync = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(config, &why);
    std::unique_ptr<GlRenderer> renderer = window ? GlRenderer::Create(&why) : nullptr;
    if (!renderer) {
        if (error) *error = why;
        return false;
    }
    RenderSettings::Of(scene).screenSize = {width, height};
    if (auto* ui = scene.GetModule<UiSystem>(); ui && ui->screenSize() != glm::ivec2(width, height)) {
        // Lay the UI out again for this picture's size (no input is handled).
        ui->SetScreenSize(width, height);
        ui->Layout();
        ui->BuildDrawList();
    }
    renderer->Render(scene, width, height);
    if (!renderer->SaveScreenshot(path)) {
        if (error) *error = "the image " + path + " could not be written";
        return false;
    }
    return true;
}

}  // namespace platform
