#pragma once
// An SDL2 window with an OpenGL context (3.3 core, else ES 3.0), loaded through libepoxy. Works
// with a display and under SDL's offscreen video driver (Mesa EGL), which tests and screenshots use.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace platform {

// A rectangle of the desktop, in window points: a window's place or a display's bounds.
struct DesktopRect {
    glm::ivec2 position{0, 0};
    glm::ivec2 size{0, 0};
    bool operator==(const DesktopRect&) const = default;
};

// Where a window remembered at `place` opens now that `displays` are there: unchanged when it lies
// whole on one of them; else on the display it overlaps most (the nearest when it overlaps none),
// shrunk to that display when larger and moved inside it. Unchanged when there are no displays.
DesktopRect FitOnDisplays(const DesktopRect& place, const std::vector<DesktopRect>& displays);

struct SdlWindowConfig {
    int width = 540;  // window points; portrait 9:16 by default
    int height = 960;
    std::string title = "Runshot";
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    std::optional<glm::ivec2> position;  // centred when unset; else fitted onto a display
    bool fullscreen = false;
};

class SdlWindow {
  public:
    // Null, with the reason in `error`, when SDL's video or the GL context cannot be started.
    static std::unique_ptr<SdlWindow> Create(const SdlWindowConfig& config, std::string* error = nullptr);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    void* glContext() const { return context_; }
    bool gles() const { return gles_; }
    // SDL's video driver ("x11", "wayland", "offscreen", ...).
    std::string driver() const;
    bool offscreen() const;

    // Framebuffer pixels (larger than the window's points on high-DPI screens): what GL really
    // draws into, which may not be what SDL believes (see SetFullscreen).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Pixels per window point.
    float pixelScale() const;

    bool fullscreen() const;
    // Desktop fullscreen on or off. Off puts the window back where it stood and at its size: an
    // X11 session without a window manager never resizes the window, and SDL would otherwise go
    // on reporting the screen's size for it.
    void SetFullscreen(bool on);
    // Where the window stands when not fullscreen (while fullscreen: where it will go back to).
    DesktopRect windowedPlace() const;

    void MakeCurrent();
    void Swap();

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    DesktopRect windowed_;  // kept while fullscreen
};

}  // namespace platform
