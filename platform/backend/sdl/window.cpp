/*
 * Opens an SDL window with a current OpenGL context and closes both again. Create starts SDL's
 * video, sets the framebuffer attributes, places the window, then tries desktop GL before ES; the
 * order matters because SDL reads the attributes when the window and the context are made. The
 * object owns both handles, and its size queries give the factor between window points and
 * framebuffer pixels that input and rendering rely on.
 */
#include "platform/backend/sdl/window.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/core/log.h"

namespace platform {

namespace {

// SDL's video is reference counted per subsystem; every window holds one reference.
bool StartVideo(std::string* error) {
    // A driver named in the environment wins over this choice. The hint has to be set before the
    // video subsystem starts, because that is when SDL picks its driver.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        // No display to open: draw offscreen rather than fail.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Asks for one kind of context and returns null when the driver cannot give it, so the caller can
// try the next. The attributes stay set afterwards, hence all three are written on each try.
SDL_GLContext TryContext(SDL_Window* window, int profile, int major, int minor) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, minor);
    return SDL_GL_CreateContext(window);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowConfig& config, std::string* error) {
    if (!StartVideo(error)) return nullptr;
    // GL attributes belong to SDL as a whole, not to a window: without the reset, an ES profile
    // requested for an earlier window would still be in force.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The renderer draws into its own multisampled target; the window needs only colour.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (config.position) {
        // A remembered place is used only while it is still on a display (one may be unplugged).
        const SDL_Point corner{config.position->x, config.position->y};
        // Only the top-left corner is tested. A corner at (1920, 0) fits a second display that
        // starts at x = 1920; once that display is gone no bounds contain it and the window stays
        // centred.
        for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&corner, &bounds)) {
                x = corner.x;
                y = corner.y;
                break;
            }
        }
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), x, y, std::max(config.width, 1),
                                  std::max(config.height, 1), flags);
    if (!w->window_) {
        if (error) *error = std::string("window could not be made: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The browser has WebGL 2 only, which is OpenGL ES 3.0.
    SDL_GLContext ctx = nullptr;
#else
    SDL_GLContext ctx = TryContext(w->window_, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3);
#endif
    if (!ctx) {
        ctx = TryContext(w->window_, SDL_GL_CONTEXT_PROFILE_ES, 3, 0);
        // Set only when the ES fallback succeeded, so gles() tells which of the two kinds the
        // context is.
        w->gles_ = ctx != nullptr;
    }
    if (!ctx) {
        if (error) *error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and video
    }
    w->context_ = ctx;
    SDL_GL_MakeCurrent(w->window_, ctx);
    // The interval applies to the current context, so this follows MakeCurrent. -1 asks for
    // adaptive vsync, where a late frame is shown at once; where that is refused, plain vsync is
    // used.
    if (config.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!config.vsync) SDL_GL_SetSwapInterval(0);
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes before the window it was made for, and video stops last. The checks let a
    // half-built window, such as one without a context, be destroyed too.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlWindow::driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    // SDL returns null while no video driver is running, and a std::string must not be built from
    // null.
    return d ? d : "";
}

bool SdlWindow::offscreen() const {
    return driver() == "offscreen";
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // At least 1 × 1, so that pixelScale and aspect ratios do not divide by zero.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

float SdlWindow::pixelScale() const {
    // Taken from the widths alone: 1080 pixels across 540 points gives 2.
    return static_cast<float>(drawableSize().x) / static_cast<float>(windowSize().x);
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace platform
