#pragma once
// A tool window drawn with Dear ImGui over the game's frames (the level editor): each frame it
// hands a ToolGui to `draw`, and takes the pointer and keys while they are over or typed into one
// of its panels, so that the rest of the window still reaches the game.
#include <functional>
#include <string>

#include "platform/backend/imgui/tool_gui.h"
#include "platform/backend/sdl/window_overlay.h"

struct SDL_Window;

namespace platform {

class ImGuiToolOverlay : public WindowOverlay {
  public:
    // Needs the window's GL context current. `gles`: the context is OpenGL ES.
    ImGuiToolOverlay(SDL_Window* window, void* glContext, bool gles, std::function<void(ToolGui&)> draw);
    ~ImGuiToolOverlay() override;
    ImGuiToolOverlay(const ImGuiToolOverlay&) = delete;
    ImGuiToolOverlay& operator=(const ImGuiToolOverlay&) = delete;

    bool ready() const { return ready_; }
    bool TakeEvent(const SDL_Event& event, EventKind kind) override;
    void Draw() override;

  private:
    std::function<void(ToolGui&)> draw_;
    ToolGui gui_;
    std::string shortcuts_;
    float pointerX_ = 0, pointerY_ = 0;  // the last pointer event's place
    bool pointerKnown_ = false;          // Ctrl+letter keys pressed since the last frame
    bool ready_ = false;
};

}  // namespace platform
