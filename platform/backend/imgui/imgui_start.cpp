/*
 * Starts and stops Dear ImGui for an overlay: context first, then style and font, then the SDL2
 * and OpenGL3 backends. StopImGui takes StartImGui's result, because the context exists even after
 * a failed start.
 */
#include "platform/backend/imgui/imgui_start.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <cstddef>

namespace platform {

// The UI font, embedded in the binary by the build.
extern const unsigned char kEmbeddedFontDejaVuSansBold[];
extern const size_t kEmbeddedFontDejaVuSansBoldSize;

bool StartImGui(SDL_Window* window, void* glContext, bool gles, const ImGuiLook& look) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = look.windowRounding;
    style.FrameRounding = look.frameRounding;
    // Scaling comes after the roundings are set, so it applies to them too: a window rounding of 8
    // at scale 1.25 becomes 10.
    if (look.sizeScale != 1.0f) style.ScaleAllSizes(look.sizeScale);
    // ImGui only reads the font's bytes.
    ImFontConfig font;
    // The bytes are a constant array in the binary, so the atlas must not free them.
    font.FontDataOwnedByAtlas = false;
    io.Fonts->AddFontFromMemoryTTF(const_cast<unsigned char*>(kEmbeddedFontDejaVuSansBold),
                                   static_cast<int>(kEmbeddedFontDejaVuSansBoldSize), look.fontPixels, &font,
                                   look.glyphs);
    return ImGui_ImplSDL2_InitForOpenGL(window, glContext) &&
           ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330 core");
}

// Takes things down in reverse order, the context last because the backends keep their state in
// it. The GL context must still be current, as the OpenGL3 backend deletes its GL objects.
void StopImGui(bool started) {
    if (started) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext();
}

}  // namespace platform
