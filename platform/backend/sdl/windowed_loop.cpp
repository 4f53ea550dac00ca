/*
 * Runs the engine in a desktop window: opens the window, renderer and optional overlay, then
 * repeats a cycle of measuring, draining events, advancing one frame and pacing until something
 * asks it to stop. Events go to the loop itself first, then to the overlay, then through
 * TranslateSdlEvent to Input. The drawable's size and pointer scale are shared by event
 * translation and rendering, so they are measured anew before either uses them. A separate path
 * renders a single picture of a scene through a small hidden window, without the loop.
 */
#include "platform/backend/sdl/windowed_loop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/backend/sdl/input.h"
#include "platform/backend/sdl/window.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/system.h"

namespace platform {

namespace {

// An overlay takes pointer events while the pointer is over it, keys while it is typed in.
WindowOverlay::EventKind OverlayEventKind(const SDL_Event& e) {
    // This merely labels the event; the overlay decides in TakeEvent whether to keep it. Window
    // and quit events are offered too, as Other.
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return WindowOverlay::EventKind::Pointer;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return WindowOverlay::EventKind::Keyboard;
        default:
            return WindowOverlay::EventKind::Other;
    }
}

// Without a readable image or a surface the window simply keeps the icon it had.
void SetIcon(SDL_Window* window, const std::string& file) {
    const std::shared_ptr<Texture> image = Texture::LoadPng(file);  // warns when unreadable
    if (!image) return;
    // The texture's rows run bottom to top; SDL's top to bottom.
    const int width = image->width(), height = image->height();
    // Four bytes per pixel, RGBA. In a 64-row image, row 0 for SDL is copied from row 63 of the
    // texture.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> rows(image->pixels().size());
    for (int y = 0; y < height; ++y)
        std::copy_n(&image->pixels()[static_cast<size_t>(height - 1 - y) * stride], stride,
                    &rows[y * stride]);
    // The surface borrows the memory of `rows` instead of copying it, so `rows` must live until
    // the surface is freed. SDL_SetWindowIcon makes its own copy, which is why both can go right
    // after it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        rows.data(), width, height, 32, static_cast<int>(stride), SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// Samples per pixel of a picture taken outside the loop, as of the window's frames by default.
constexpr int kScreenshotSamples = 4;

// The chosen renderer on the current context; null, with the reason in `error`.
std::unique_ptr<Renderer> MakeRenderer(RendererFactory newRenderer, int msaaSamples, std::string* error) {
    // An empty factory must be caught here, since calling an empty function object fails. `error`
    // is written without a check, so callers must pass a real string.
    if (!newRenderer) {
        *error = "no renderer was chosen";
        return nullptr;
    }
    return newRenderer(msaaSamples, error);
}

}  // namespace

// When the answer is false, x and y are left untouched. Wheel and finger events count as having no
// place.
bool PointerPlace(const SDL_Event& event, float& x, float& y) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            x = static_cast<float>(event.motion.x);
            y = static_cast<float>(event.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            x = static_cast<float>(event.button.x);
            y = static_cast<float>(event.button.y);
            return true;
        default:
            return false;
    }
}

// Goes by the letter the layout puts on the key, not its physical place, so Ctrl+C follows the
// user's keyboard. Auto-repeat is ignored, so a held shortcut counts once. Either Ctrl key will
// do, and further modifiers do not matter: Ctrl+Shift+C also gives 'c'.
char CtrlLetter(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat || !(event.key.keysym.mod & KMOD_CTRL)) return 0;
    const SDL_Keycode key = event.key.keysym.sym;
    return key >= SDLK_a && key <= SDLK_z ? static_cast<char>('a' + (key - SDLK_a)) : 0;
}

// Returns the number of frames run, or -1 when the window or renderer could not start; in that
// case onClose is not called.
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
    // The renderer needs the GL context that creating the window has just made current.
    std::unique_ptr<Renderer> renderer = MakeRenderer(options.newRenderer, options.msaaSamples, &error);
    if (!renderer) {
        Log::Error("renderer could not start: {}", error);
        return -1;
    }
    if (options.iconFile) SetIcon(window->window(), *options.iconFile);
    // Declared after the window and renderer, so it is destroyed before them, and the window,
    // which owns the GL context, goes last.
    std::unique_ptr<WindowOverlay> overlay = options.newOverlay ? options.newOverlay(*window) : nullptr;

    Input& input = engine.input();

    glm::ivec2 size{0, 0};
    float scale = 1.0f;
    // The drawable's size and the pointer's scale, read again whenever they may have changed: the
    // canvas and the pointer follow what GL draws into, never a size assumed for it.
    const auto measure = [&] {
        size = window->drawableSize();
        scale = window->pixelScale();
        engine.SetScreenSize(size, scale);
    };
    measure();
    // The draw calls are read before Present and the overlay, so nothing those two draw is in the
    // count. The overlay comes after Present so that it lies on top, and the swap shows both.
    const std::function<int()> render = [&] {
        renderer->Render(engine.scene(), size.x, size.y);
        const int drawCalls = renderer->stats().drawCalls;
        renderer->Present(size.x, size.y);
        if (overlay) overlay->Draw();
        window->Swap();
        return drawCalls;
    };
    // maxSeconds is counted in the scene's time from here, not in real time, so a scene that has
    // already run does not end early.
    const double startTime = engine.scene().time().time;
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    bool running = true, visible = true;
    int frames = 0;
    while (running) {
        // Measured before the queue is drained, so the first pointer event is already converted
        // with the current size.
        measure();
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
                        // Done here even though TranslateSdlEvent resets too, because an overlay
                        // that takes the event would keep it from getting there.
                        input.Reset();
                        if (options.onFocus) options.onFocus(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (options.onFocus) options.onFocus(true);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // The pointer events after this one are in the new size.
                        measure();
                        break;
                    default:
                        break;
                }
            }
            // Handled ahead of the overlay and the game, so neither sees the press. Auto-repeat is
            // left out, or holding F11 would keep switching back and forth.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                window->SetFullscreen(!window->fullscreen());
                // Events still in the queue are converted with the size after the switch.
                measure();
                Log::Info("window: {}, drawing {}x{}", window->fullscreen() ? "fullscreen" : "windowed",
                          size.x, size.y);
                continue;
            }
            if (overlay && overlay->TakeEvent(e, OverlayEventKind(e))) continue;
            TranslateSdlEvent(e, input, size.y, scale);
        }
        // Once asked to quit, the loop ends without running another frame.
        if (!running) break;
        // Offscreen and deliberately hidden windows go on running, since nobody needs to see them
        // for their frames to count.
        if (!visible && !window->offscreen() && !options.hidden) {
            // Minimised: no frames, and the clock does not count the pause as a hitch.
            SDL_WaitEventTimeout(nullptr, 100);
            // The wait leaves any event in the queue for the next round. Restarting the clock here
            // keeps the pause out of the next frame's time.
            last = SDL_GetPerformanceCounter();
            continue;
        }

        const uint64_t now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        // A fixed step replaces the measured time entirely, so the scene advances equally however
        // long a frame took. Otherwise a long stall is cut: with a limit of 0.1, two seconds count
        // as 0.1.
        dt = options.fixedFrameSeconds > 0.0f ? options.fixedFrameSeconds
                                              : std::clamp(dt, 0.0f, options.maxFrameSeconds);

        measure();
        engine.Frame(dt, options.beforeFrame, render);
        ++frames;

        if (options.stop && options.stop()) break;
        // The small tolerance absorbs rounding in the summed frame times, so a total a hair below
        // the limit does not cost one more frame. Being checked after the frame, even a limit of 0
        // runs one.
        if (options.maxSeconds && engine.scene().time().time - startTime >= *options.maxSeconds - 1e-9) break;
        // A frame-rate target where the display does not pace the loop.
        const int target = engine.scene().time().targetFrameRate;
        // Fixed-step runs are not paced and go as fast as they can.
        if (target > 0 && options.fixedFrameSeconds <= 0.0f) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            // `last` still holds this frame's start. At a target of 60 with 10 ms spent, about
            // 6.67 ms remain and the delay is cut to 6 ms, erring towards waking early. A
            // remainder of 1 ms or less is not slept.
            const double wait = 1.0 / target - spent;
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
        }
    }
    // Taken while the window and its context still exist. A failure is reported through the
    // callback and does not change the returned frame count.
    if (options.screenshotPath) {
        std::string shotError;
        if (!renderer->SaveScreenshot(*options.screenshotPath, &shotError) && options.onScreenshotError)
            options.onScreenshotError(shotError);
    }
    if (options.onClose) {
        // The window, not the screen, is remembered; fullscreen comes back as a flag.
        WindowPlacement placement;
        placement.fullscreen = window->fullscreen();
        const DesktopRect place = window->windowedPlace();
        placement.position = place.position;
        placement.size = place.size;
        options.onClose(placement);
    }
    return frames;
}

// The scene is rendered as it stands, without advancing its time.
bool RenderScreenshot(RendererFactory newRenderer, Scene& scene, int width, int height,
                      const std::string& path, std::string* error) {
    std::string why;
    // The window exists just to provide a GL context; its 16 x 16 size has no bearing on the
    // picture, whose size goes to Render.
    SdlWindowConfig config;
    config.width = 16;
    config.height = 16;
    config.hidden = true;
    config.resizable = false;
    config.vsync = false;
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(config, &why);
    // A failed window skips the renderer, so a single null check covers both, with `why` holding
    // the reason of whichever failed.
    std::unique_ptr<Renderer> renderer =
        window ? MakeRenderer(newRenderer, kScreenshotSamples, &why) : nullptr;
    if (!renderer) {
        if (error) *error = why;
        return false;
    }
    // The scene keeps this size after the call.
    RenderSettings::Of(scene).screenSize = {width, height};
    if (auto* ui = scene.GetModule<UiSystem>(); ui && ui->screenSize() != glm::ivec2(width, height)) {
        // Lay the UI out again for this picture's size (no input is handled).
        ui->SetScreenSize(width, height);
        ui->Layout();
        ui->BuildDrawList();
    }
    renderer->Render(scene, width, height);
    if (!renderer->SaveScreenshot(path, error)) return false;
    return true;
}

}  // namespace platform
