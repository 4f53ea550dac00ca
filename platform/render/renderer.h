#pragma once
// Draws a scene: every enabled camera in depth order (sky, opaque meshes instanced by shared mesh
// and material, the small ones merged into one draw per look, blob shadows, then transparent meshes
// back to front, neighbours of one look merged, all world text in one batch and the particles in one
// batch per look),
// then the scene's UI draw list on top. The backend (OpenGL) implements it; game code never
// calls it, the loops do.
//
// Material shader names it draws:
//   "Lit"                  directional light (half-Lambert wrap) + ambient + rim, opaque
//   "Unlit"                colour x texture, opaque
//   "Transparent"          lit, alpha blended, drawn back to front
//   "UnlitTransparent"     unlit, alpha blended
//   "Additive"             unlit, added onto what is behind (glows)
//   "Scrolling"            lit; the texture travels along v at "_SpeedMultiplier" tiles a second
//                          and "_Tiling" (x, y) multiplies the tiling (y = -1 mirrors the pattern);
//                          also "ScrollingUnlit" and "ScrollingTransparent"
//   "Sky"                  the skybox material (RenderSettings::skybox): "_TopColor", "_BottomColor"
// An opaque material whose colour alpha is below 1 is blended (fades work on any material), and
// the float "_DoubleSided" set to 1 draws both faces. Unknown names draw as "Lit" (one warning).
#include <memory>
#include <string>

#include "platform/render/draw_list.h"

namespace platform {

class Scene;
class Texture;

struct RenderStats {
    int drawCalls = 0;         // every call of the frame, the screen-space overlay's included
    int overlayDrawCalls = 0;  // of which the overlay's (the UI and debug lists)
    int triangles = 0;
    int instances = 0;  // mesh instances drawn (several per instanced draw call)
    int cameras = 0;
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    // Renders a frame of `width` x `height` pixels into the renderer's own target. Also keeps the
    // scene's screen size (RenderSettings::screenSize, the cameras' pixel size) current.
    virtual void Render(Scene& scene, int width, int height) = 0;
    // Draws a screen-space draw list over the last frame (debug overlays, tests).
    virtual void DrawOverlay(const DrawList& list) = 0;
    // Copies the last frame to the window's framebuffer, scaled to its drawable size.
    virtual void Present(int drawableWidth, int drawableHeight) = 0;
    // The last frame's pixels, bottom row first.
    virtual std::shared_ptr<Texture> ReadPixels() = 0;
    // The last frame as a PNG; false, with the reason in `error`, when it cannot be written.
    bool SaveScreenshot(const std::string& path, std::string* error = nullptr);

    const RenderStats& stats() const { return stats_; }

  protected:
    RenderStats stats_;
};

// Makes a renderer on the current graphics context; null, with the reason in `error`, when it
// cannot. The program chooses which (app/backends.h); the loops only call it.
using RendererFactory = std::unique_ptr<Renderer> (*)(int msaaSamples, std::string* error);

}  // namespace platform
