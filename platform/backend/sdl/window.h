#pragma once
// An SDL2 window with an OpenGL context (3.3 core, else ES 3.0), loaded through libepoxy. Works
// with a display and under SDL's offscreen video driver (Mesa EGL), which tests and screenshots use.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;

namespace platform {

struct SdlWindowConfig {
    int width = 540;  // window points; portrait 9:16 by default
    int height = 960;
    std::string title = "Runshot";
    bool hidden = false;
    bool resizable = true;
    bool vsync = true;
    std::optional<glm::ivec2> position;  // centred when unset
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

    // Framebuffer pixels (larger than the window's points on high-DPI screens).
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    // Pixels per window point.
    float pixelScale() const;

    void MakeCurrent();
    void Swap();

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
};

}  // namespace platform
