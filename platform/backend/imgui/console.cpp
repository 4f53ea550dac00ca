/*
 * Puts the DebugConsole's entries on screen as Dear ImGui widgets and routes window events to
 * them. The constructor starts ImGui and records success in ready_; without it, events are
 * declined and drawing does nothing. Draw builds a whole ImGui frame from the console's state and
 * passes changes back through the entries' callbacks. TakeEvent answers for later events from what
 * that frame put up.
 */
#include "platform/backend/imgui/console.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <cfloat>

#include "platform/backend/imgui/imgui_start.h"
#include "platform/core/log.h"
#include "platform/debug/console.h"

namespace platform {

ImGuiConsole::ImGuiConsole(SDL_Window* window, void* glContext, bool gles, DebugConsole& console)
    : console_(console) {
    // The game's font at a size readable on a phone-sized window.
    const ImGuiLook look{.windowRounding = 8.0f, .frameRounding = 6.0f, .sizeScale = 1.25f, .fontPixels = 17.0f};
    if (!StartImGui(window, glContext, gles, look)) {
        Log::Warning("debug console unavailable: Dear ImGui could not start");
        return;
    }
    ready_ = true;
}

ImGuiConsole::~ImGuiConsole() {
    StopImGui(ready_);
}

bool ImGuiConsole::TakeEvent(const SDL_Event& event, EventKind kind) {
    if (!ready_) return false;
    // ImGui is fed even while none of its windows is up, so its pointer and key state is current
    // when the console opens.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!drewLastFrame_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (kind) {
        case EventKind::Pointer:
            return io.WantCaptureMouse;
        case EventKind::Keyboard:
            return io.WantCaptureKeyboard;
        case EventKind::Other:
            return false;
    }
    return false;
}

void ImGuiConsole::Draw() {
    if (!ready_) return;
    // The backends go first: ImGui::NewFrame reads the display size and time that the SDL one
    // sets.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    drewLastFrame_ = false;
    if (console_.isOpen()) {
        drewLastFrame_ = true;
        ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
        ImGui::SetNextWindowSizeConstraints(ImVec2(300, 0), ImVec2(FLT_MAX, FLT_MAX));
        ImGui::SetNextWindowBgAlpha(0.9f);
        bool open = true;
        if (ImGui::Begin("Options", &open, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::TextDisabled("F1 or ` toggles this page");
            ImGui::Separator();
            // Copied: an action may add or remove entries while the list is drawn.
            const std::vector<DebugConsole::Entry> entries = console_.entries();
            for (const DebugConsole::Entry& e : entries) {
                // ImGui tells widgets apart by label and id stack, so the pushed id lets two
                // entries share a name.
                ImGui::PushID(e.id);
                switch (e.kind) {
                    case DebugConsole::Kind::Action:
                        if (ImGui::Button(e.name.c_str(), ImVec2(-1, 0)) && e.action) e.action();
                        break;
                    case DebugConsole::Kind::Int: {
                        // A missing getter shows 0 and a missing setter drops the change. The
                        // value is read afresh each frame, so the slider follows whatever the
                        // setter made of it.
                        int v = e.getInt ? e.getInt() : 0;
                        if (ImGui::SliderInt(e.name.c_str(), &v, e.min, e.max) && e.setInt) e.setInt(v);
                        break;
                    }
                    case DebugConsole::Kind::Bool: {
                        bool v = e.getBool ? e.getBool() : false;
                        if (ImGui::Checkbox(e.name.c_str(), &v) && e.setBool) e.setBool(v);
                        break;
                    }
                }
                ImGui::PopID();
            }
            if (entries.empty()) ImGui::TextDisabled("(nothing registered)");
        }
        // End pairs with Begin even when Begin returned false, as it does for a collapsed window.
        ImGui::End();
        if (!open) console_.SetOpen(false);
    } else if (console_.enabled && console_.showToggleButton) {
        // The pivot (0, 1) places the window's bottom left corner: on a 720 high display it sits
        // at (6, 714) and the window grows upwards.
        drewLastFrame_ = true;
        // Bottom left, clear of the HUD's corners.
        ImGui::SetNextWindowPos(ImVec2(6, ImGui::GetIO().DisplaySize.y - 6), 0, ImVec2(0, 1));
        ImGui::SetNextWindowBgAlpha(0.25f);
        const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                       ImGuiWindowFlags_NoMove;
        if (ImGui::Begin("##console-toggle", nullptr, flags)) {
            if (ImGui::SmallButton("=")) console_.SetOpen(true);
        }
        ImGui::End();
    }
    // Reached with or without a window, since each NewFrame needs its Render.
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
