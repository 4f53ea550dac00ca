#include "platform/backend/imgui/tool_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/backend/imgui/imgui_start.h"
#include "platform/core/log.h"

namespace platform {

ImGuiToolOverlay::ImGuiToolOverlay(SDL_Window* window, void* glContext, bool gles,
                                   std::function<void(ToolGui&)> draw)
    : draw_(std::move(draw)) {
    // Latin-1 and the punctuation the level checker writes (… – · ×).
    static const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x00D7, 0x00D7, 0};
    const ImGuiLook look{.windowRounding = 6.0f, .frameRounding = 4.0f, .fontPixels = 15.0f, .glyphs = kGlyphs};
    if (!StartImGui(window, glContext, gles, look)) {
        Log::Warning("editor window unavailable: Dear ImGui could not start");
        return;
    }
    ready_ = true;
}

ImGuiToolOverlay::~ImGuiToolOverlay() {
    StopImGui(ready_);
}

bool ImGuiToolOverlay::TakeEvent(const SDL_Event& event, EventKind kind) {
    if (!ready_) return false;
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    if (float x = 0, y = 0; PointerPlace(event, x, y)) {
        pointerX_ = x;
        pointerY_ = y;
        pointerKnown_ = true;
    }
    if (const char letter = CtrlLetter(event)) {
        shortcuts_ += letter;
        return true;
    }
    switch (kind) {
        case EventKind::Pointer:
            return io.WantCaptureMouse;
        case EventKind::Keyboard:
            // The editor's shortcuts are the editor's, not the game's.
            return io.WantCaptureKeyboard;
        case EventKind::Other:
            return false;
    }
    return false;
}

void ImGuiToolOverlay::Draw() {
    if (!ready_) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The backend asks SDL where the pointer is, which, while a button is held under a pointer
    // grab, can keep the place of the press: the events' own place is always right.
    if (pointerKnown_) ImGui::GetIO().MousePos = ImVec2(pointerX_, pointerY_);
    ImGui::NewFrame();
    gui_.SetShortcuts(std::move(shortcuts_));
    shortcuts_.clear();
    if (draw_) draw_(gui_);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
