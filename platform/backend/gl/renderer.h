#pragma once
// The OpenGL 3.3 core / OpenGL ES 3.0 renderer. Needs a current context (see SdlWindow). It draws
// into its own multisampled target; Present copies the frame to the window.
#include <memory>
#include <string>

#include "platform/render/renderer.h"

namespace platform {

class GlRenderer : public Renderer {
  public:
    // Null, with a message in `error`, when the context lacks what the renderer needs or a
    // shader does not build.
    static std::unique_ptr<GlRenderer> Create(std::string* error = nullptr, int msaaSamples = 4);
    ~GlRenderer() override;

    void Render(Scene& scene, int width, int height) override;
    void DrawOverlay(const DrawList& list) override;
    std::shared_ptr<Texture> ReadPixels() override;

    void Present(int drawableWidth, int drawableHeight) override;
    // Samples per pixel of the render target (1 when multisampling is not available).
    int msaaSamples() const;
    // Waits until the GPU has finished everything asked of it (benchmarks).
    void Finish();

  private:
    struct Impl;
    GlRenderer();
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
