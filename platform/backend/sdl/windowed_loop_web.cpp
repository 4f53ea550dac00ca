// The windowed loop in the browser. A page may not block, so instead of looping, RunWindowed hands
// one frame at a time to the browser's animation frames (emscripten_set_main_loop_arg) and never
// returns: the caller's stack stays as it is, so what the options refer to lives on. The canvas
// fills the page (its size comes from the page's CSS) and follows it on a resize or rotation; how
// many pixels the game draws is the render scale's choice (render_scale.h): the canvas holds the
// most it will draw, and a lower quality draws fewer, stretched onto the canvas when presented (a
// canvas resize stalls the page for a frame or more, a smaller frame does not).
// There is no overlay (no debug console), and screenshots are the page's business.
#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "platform/backend/sdl/input.h"
#include "platform/backend/sdl/render_scale.h"
#include "platform/backend/sdl/window.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/system.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

struct WebLoop {
    Engine* engine = nullptr;
    WindowOptions options;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Renderer> renderer;
    glm::ivec2 size{1, 1};  // of this frame's drawing, in pixels
    float scale = 1.0f;     // of this frame's drawing, pixels per CSS pixel
    std::function<int()> render;
    double startTime = 0.0;
    uint64_t last = 0;
    double frequency = 1.0;
    int frames = 0;
    RenderScale renderScale;
    glm::vec4 insets{0.0f};       // the screen's safe-area insets in drawing pixels
    glm::ivec2 insetsSize{0, 0};  // the drawing size they were last read for
};

// The canvas's pixels. SDL's own drawable size is the page size times the device's pixel ratio,
// whatever the canvas holds.
glm::ivec2 CanvasSize() {
    int width = 0, height = 0;
    emscripten_get_canvas_element_size("#canvas", &width, &height);
    return {std::max(width, 1), std::max(height, 1)};
}

// Gives the canvas the most pixels the render scale draws (the page's CSS keeps it filling the
// screen; SDL sets the full pixel count again on a resize, so this runs every frame), and sets
// this frame's drawing size and its pixels per CSS pixel, which touches and the UI follow.
void ApplyRenderScale(WebLoop& loop) {
    const glm::vec2 css = loop.window->windowSize();
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    const glm::ivec2 canvas = loop.renderScale.MostPixels(css, ratio);
    if (CanvasSize() != canvas) emscripten_set_canvas_element_size("#canvas", canvas.x, canvas.y);
    loop.size = loop.renderScale.PixelSize(css, ratio);
    loop.scale = static_cast<float>(loop.size.x) / css.x;
}

// What covers the screen's edges, from the page's #safe-area element (its padding is the CSS
// env(safe-area-inset-*) values), in this frame's drawing pixels: left, bottom, right, top.
glm::vec4 SafeAreaInsets(const WebLoop& loop) {
    const auto inset = [](int side) {
        return EM_ASM_DOUBLE(
            {
                const element = document.getElementById("safe-area");
                if (!element) return 0;
                const style = getComputedStyle(element);
                // (no commas here: they would split the macro's argument)
                const name = $0 == 0 ? "paddingLeft" : $0 == 1 ? "paddingBottom" : $0 == 2 ? "paddingRight" : "paddingTop";
                return parseFloat(style[name]) || 0;
            },
            side);
    };
    return glm::vec4(inset(0), inset(1), inset(2), inset(3)) * loop.scale;
}

// The page asks about the running game through the exported functions below.
WebLoop* runningLoop = nullptr;

int Render(WebLoop& loop) {
    loop.renderer->Render(loop.engine->scene(), loop.size.x, loop.size.y);
    const int drawCalls = loop.renderer->stats().drawCalls;
    const glm::ivec2 canvas = CanvasSize();
    loop.renderer->Present(canvas.x, canvas.y);
    loop.window->Swap();
    // The page measures its load up to this moment.
    EM_ASM({
        if (!Module["firstFrameTime"]) {
            Module["firstFrameTime"] = performance.now();
            if (Module["onFirstFrame"]) Module["onFirstFrame"](Module["firstFrameTime"]);
        }
    });
    return drawCalls;
}

void RunFrame(void* arg) {
    WebLoop& loop = *static_cast<WebLoop*>(arg);
    Engine& engine = *loop.engine;
    Input& input = engine.input();
    const WindowOptions& options = loop.options;

    // The drawing size is the one the last frame set (or RunWindowed); a resize sets it again.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            input.Reset();
            if (options.onFocus) options.onFocus(false);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            if (options.onFocus) options.onFocus(true);
        } else if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // The touches after this one are in the new size.
            ApplyRenderScale(loop);
            engine.SetScreenSize(loop.size, loop.scale);
        }
        TranslateSdlEvent(e, input, loop.size.y, loop.scale);
    }

    // A hidden tab gets no animation frames: the first one back is clamped like any hitch.
    const uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>(static_cast<double>(now - loop.last) / loop.frequency);
    loop.last = now;
    if (loop.renderScale.AddFrame(dt))
        Log::Info("frames run late: drawing at {:.0f} % of the full picture",
                  loop.renderScale.quality() * 100.0f);
    dt = options.fixedFrameSeconds > 0.0f ? options.fixedFrameSeconds
                                          : std::clamp(dt, 0.0f, options.maxFrameSeconds);

    ApplyRenderScale(loop);
    engine.SetScreenSize(loop.size, loop.scale);
    // A phone turned round moves its notch: the insets are read again when the size changes, and
    // given to every frame's scene (a scene load starts a UI of its own).
    if (loop.size != loop.insetsSize) {
        loop.insets = SafeAreaInsets(loop);
        loop.insetsSize = loop.size;
    }
    UiSystem::Of(engine.scene()).SetSafeAreaInsets(loop.insets);
    engine.Frame(dt, options.beforeFrame, loop.render);
    ++loop.frames;

    const bool timeUp =
        options.maxSeconds && engine.scene().time().time - loop.startTime >= *options.maxSeconds - 1e-9;
    if ((options.stop && options.stop()) || timeUp) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module["onGameEnded"]) Module["onGameEnded"]();
        });
    }
}

}  // namespace

int RunWindowed(Engine& engine, const WindowOptions& options) {
    SdlWindowConfig config;
    // The page's CSS sizes the canvas; these are its first size in points.
    config.width = std::max(1, EM_ASM_INT({ return window.innerWidth; }));
    config.height = std::max(1, EM_ASM_INT({ return window.innerHeight; }));
    config.title = options.title;
    config.vsync = true;
    std::string error;
    auto* loop = new WebLoop();  // lives as long as the page
    loop->window = SdlWindow::Create(config, &error);
    if (!loop->window) {
        Log::Error("{}", error);
        delete loop;
        return -1;
    }
    if (options.newRenderer) {
        loop->renderer = options.newRenderer(options.msaaSamples, &error);
    } else {
        error = "no renderer was chosen";
    }
    if (!loop->renderer) {
        Log::Error("renderer could not start: {}", error);
        delete loop;
        return -1;
    }
    // The page may fix the quality (Module.renderQuality, 0.25 to 1); by default it adapts.
    if (const double fixed = EM_ASM_DOUBLE({ return Module["renderQuality"] || 0; }); fixed > 0.0) {
        RenderScale::Settings settings;
        settings.quality = settings.minimumQuality = std::clamp(static_cast<float>(fixed), 0.25f, 1.0f);
        loop->renderScale = RenderScale(settings);
    }
    ApplyRenderScale(*loop);
    loop->engine = &engine;
    loop->options = options;
    loop->render = [loop] { return Render(*loop); };
    loop->startTime = engine.scene().time().time;
    loop->last = SDL_GetPerformanceCounter();
    loop->frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    runningLoop = loop;
    // Paced by the browser's animation frames; does not return.
    emscripten_set_main_loop_arg(&RunFrame, loop, 0, 1);
    return 0;
}

bool RenderScreenshot(RendererFactory, Scene&, int, int, const std::string&, std::string* error) {
    if (error) *error = "pictures of the game are not taken in the browser";
    return false;
}

}  // namespace platform

extern "C" {

// The screen rectangles of the UI elements named `name`, as a JSON list in the canvas's CSS pixels
// from its top-left corner ({"x","y","width","height"}); empty when there is none. The string stays
// valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* runshot_ui_rects(const char* name) {
    static std::string answer;
    answer = "[";
    platform::WebLoop* loop = platform::runningLoop;
    if (loop && name) {
        const glm::ivec2 size = loop->size;
        const float scale = loop->scale;
        for (auto* rect : loop->engine->scene().FindObjectsOfType<platform::RectTransform>()) {
            if (rect->gameObject().name() != name) continue;
            const platform::UiRect r = rect->screenRect();
            char text[160];
            std::snprintf(text, sizeof text, "%s{\"x\":%.1f,\"y\":%.1f,\"width\":%.1f,\"height\":%.1f}",
                          answer.size() > 1 ? "," : "", r.x / scale,
                          (static_cast<float>(size.y) - r.y - r.height) / scale, r.width / scale,
                          r.height / scale);
            answer += text;
        }
    }
    answer += "]";
    return answer.c_str();
}

// The texts shown by the UI elements named `name` that carry one, as a JSON list of strings
// (["Level 2"]); empty when there is none. The string stays valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* runshot_ui_texts(const char* name) {
    static std::string answer;
    answer = "[";
    platform::WebLoop* loop = platform::runningLoop;
    if (loop && name) {
        for (auto* text : loop->engine->scene().FindObjectsOfType<platform::Text>()) {
            if (text->gameObject().name() != name) continue;
            if (answer.size() > 1) answer += ',';
            answer += '"';
            for (const char c : text->text()) {
                if (c == '"' || c == '\\') {
                    answer += '\\';
                    answer += c;
                } else if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    answer += escaped;
                } else {
                    answer += c;
                }
            }
            answer += '"';
        }
    }
    answer += "]";
    return answer.c_str();
}

}  // extern "C"
