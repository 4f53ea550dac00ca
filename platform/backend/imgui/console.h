#pragma once
// Draws the DebugConsole with Dear ImGui over the presented frame, and takes the input ImGui
// wants (a click on the console does not reach the game).
#include <memory>

union SDL_Event;
struct SDL_Window;

namespace platform {

class DebugConsole;

class ImGuiConsole {
  public:
    // Needs the window's GL context current. `gles`: the context is OpenGL ES.
    ImGuiConsole(SDL_Window* window, void* glContext, bool gles);
    ~ImGuiConsole();
    ImGuiConsole(const ImGuiConsole&) = delete;
    ImGuiConsole& operator=(const ImGuiConsole&) = delete;

    bool ready() const { return ready_; }
    // What a window event is about; the window backend, which reads the event, says.
    enum class EventKind { Pointer, Keyboard, Other };
    // True when ImGui takes the event (pointer over the console, typing into it).
    bool ProcessEvent(const SDL_Event* event, EventKind kind);
    // Draws the console (or its corner button) to the bound framebuffer.
    void Draw(DebugConsole& console);

  private:
    bool ready_ = false;
    bool drewLastFrame_ = false;
};

}  // namespace platform
