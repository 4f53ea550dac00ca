#pragma once
// Dear ImGui over the game's window, as each of its overlays (the debug console, the tool windows)
// starts and stops it: a context with the game's own font, and its SDL2 and OpenGL3 backends.
#include <imgui.h>

struct SDL_Window;

namespace platform {

struct ImGuiLook {
    float windowRounding = 6.0f;
    float frameRounding = 4.0f;
    float sizeScale = 1.0f;       // every size of the style, for a larger window
    float fontPixels = 15.0f;
    const ImWchar* glyphs = nullptr;  // ImGui's glyph ranges; null for Latin-1
};

// Makes the context and starts the backends; false (the context made all the same) when the
// backends could not start.
bool StartImGui(SDL_Window* window, void* glContext, bool gles, const ImGuiLook& look);
// Undoes StartImGui; `started` is what it returned.
void StopImGui(bool started);

}  // namespace platform
