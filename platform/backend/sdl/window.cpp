#include "platform/backend/sdl/window.h"

#include <SDL2/SDL.h>

#include <algorithm>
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

long long Area(glm::ivec2 size) {
    return static_cast<long long>(std::max(size.x, 0)) * std::max(size.y, 0);
}

glm::ivec2 Overlap(const DesktopRect& a, const DesktopRect& b) {
    const glm::ivec2 low = glm::max(a.position, b.position);
    const glm::ivec2 high = glm::min(a.position + a.size, b.position + b.size);
    return glm::max(high - low, glm::ivec2(0));
}

// How far the centre of `a` lies from `b` (0 inside it).
long long Distance(const DesktopRect& a, const DesktopRect& b) {
    const glm::ivec2 centre = a.position + a.size / 2;
    const glm::ivec2 nearest = glm::clamp(centre, b.position, b.position + b.size);
    const glm::ivec2 d = centre - nearest;
    return static_cast<long long>(d.x) * d.x + static_cast<long long>(d.y) * d.y;
}

// The displays as SDL knows them, without the panels and docks where it can tell.
std::vector<DesktopRect> Displays() {
    std::vector<DesktopRect> displays;
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(d, &r) != 0 && SDL_GetDisplayBounds(d, &r) != 0) continue;
        if (r.w > 0 && r.h > 0) displays.push_back({{r.x, r.y}, {r.w, r.h}});
    }
    return displays;
}

template <typename Function>
Function GlFunction(const char* name) {
    void* address = SDL_GL_GetProcAddress(name);
    Function function = nullptr;
    static_assert(sizeof function == sizeof address);
    std::memcpy(&function, &address, sizeof function);
    return function;
}

// Without a window manager, X11's desktop fullscreen exists only in SDL's books: the X window keeps
// its size while SDL reports the screen's. GLX knows what the drawable really measures.
std::optional<glm::ivec2> GlxDrawableSize() {
    if (SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE)) return std::nullopt;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using QueryDrawable = void (*)(void*, unsigned long, int, unsigned int*);
    constexpr int kGlxWidth = 0x801D, kGlxHeight = 0x801E;
    const auto display = GlFunction<CurrentDisplay>("glXGetCurrentDisplay");
    const auto drawable = GlFunction<CurrentDrawable>("glXGetCurrentDrawable");
    const auto query = GlFunction<QueryDrawable>("glXQueryDrawable");
    if (!display || !drawable || !query || !display() || !drawable()) return std::nullopt;
    unsigned int width = 0, height = 0;
    query(display(), drawable(), kGlxWidth, &width);
    query(display(), drawable(), kGlxHeight, &height);
    if (width == 0 || height == 0) return std::nullopt;
    return glm::ivec2(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

DesktopRect FitOnDisplays(const DesktopRect& place, const std::vector<DesktopRect>& displays) {
    if (displays.empty()) return place;
    const DesktopRect* best = &displays.front();
    for (const DesktopRect& d : displays) {
        if (Overlap(place, d) == glm::max(place.size, glm::ivec2(0))) return place;  // whole on it
        const long long overlap = Area(Overlap(place, d)), bestOverlap = Area(Overlap(place, *best));
        if (overlap > bestOverlap || (overlap == bestOverlap && Distance(place, d) < Distance(place, *best)))
            best = &d;
    }
    DesktopRect fitted;
    fitted.size = glm::clamp(place.size, glm::ivec2(1), best->size);
    fitted.position = glm::clamp(place.position, best->position, best->position + best->size - fitted.size);
    return fitted;
}

std::unique_ptr<SdlWindow> SdlWindow::Create(const SdlWindowConfig& config, std::string* error) {
    if (!StartVideo(error)) return nullptr;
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
    DesktopRect place{{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED},
                     {std::max(config.width, 1), std::max(config.height, 1)}};
    if (config.position) {
        // A remembered place may lie off every display now (one unplugged, a smaller screen), or
        // be larger than any: it is brought whole onto one.
        place = FitOnDisplays({*config.position, place.size}, Displays());
    }
    w->window_ = SDL_CreateWindow(config.title.c_str(), place.position.x, place.position.y, place.size.x,
                                  place.size.y, flags);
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
        w->gles_ = ctx != nullptr;
    }
    if (!ctx) {
        if (error) *error = std::string("no OpenGL 3.3 or ES 3.0 context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window and video
    }
    w->context_ = ctx;
    w->windowed_ = place;
    if (!config.position) {
        // Where SDL centred it, on the display it opened on.
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w->window_), 0), &bounds) == 0)
            w->windowed_.position = {bounds.x + (bounds.w - place.size.x) / 2,
                                     bounds.y + (bounds.h - place.size.y) / 2};
    }
    SDL_GL_MakeCurrent(w->window_, ctx);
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
    // Only a fullscreen size is SDL's assumption; otherwise it is what the system reported.
    if (fullscreen() && !gles_ && driver() == "x11")
        if (std::optional<glm::ivec2> real = GlxDrawableSize()) return *real;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

float SdlWindow::pixelScale() const {
    // SDL's two sizes, right or wrong, are wrong together: their ratio holds.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return static_cast<float>(std::max(w, 1)) / static_cast<float>(windowSize().x);
}

bool SdlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void SdlWindow::SetFullscreen(bool on) {
    if (on == fullscreen()) return;
    if (on) {
        windowed_ = windowedPlace();
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window_, 0);
    // Setting the size makes SDL read back the X window's real one.
    SDL_SetWindowSize(window_, windowed_.size.x, windowed_.size.y);
    SDL_SetWindowPosition(window_, windowed_.position.x, windowed_.position.y);
}

DesktopRect SdlWindow::windowedPlace() const {
    if (fullscreen()) return windowed_;
    DesktopRect place;
    SDL_GetWindowPosition(window_, &place.position.x, &place.position.y);
    place.size = windowSize();
    return place;
}

void SdlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

}  // namespace platform
