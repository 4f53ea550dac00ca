#pragma once
// Draws the DebugConsole with Dear ImGui over the presented frame, and takes the input ImGui
// wants (a click on the console does not reach the game).
#include "platform/backend/sdl/window_overlay.h"

struct SDL_Window;

namespace platform {

class DebugConsole;

class ImGuiConsole : public WindowOverlay {
  public:
    // Needs the window's GL context current. `gles`: the context is OpenGL ES.
    ImGuiConsole(SDL_Window* window, void* glContext, bool gles, DebugConsole& console);
    ~ImGuiConsole() override;
    ImGuiConsole(const ImGuiConsole&) = delete;
    ImGuiConsole& operator=(const ImGuiConsole&) = delete;

    bool ready() const { return ready_; }
    // True when ImGui takes the event (pointer over the console, typing into it).
    bool TakeEvent(const SDL_Event& event, EventKind kind) override;
    // Draws the console (or its corner button) to the bound framebuffer.
    void Draw() override;

  private:
    DebugConsole& console_;
    bool ready_ = false;
    bool drewLastFrame_ = false;
};

}  // namespace platform
