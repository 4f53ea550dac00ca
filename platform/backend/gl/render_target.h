#pragma once
// The renderer's own frame: a multisampled colour and depth target drawn into, resolved into a
// single-sampled texture that is read back and shown. Without multisampling the frame is drawn
// into the single-sampled target directly.
#include "platform/backend/gl/gl_api.h"

namespace platform {

class GlRenderTarget {
  public:
    GlRenderTarget() = default;
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;
    ~GlRenderTarget();

    // Asks for `wanted` samples a pixel; the context may allow fewer (at least 1).
    void ChooseSamples(int wanted);
    // Makes the target `width` x `height` (again when the size changed).
    void Ensure(int width, int height);
    // The framebuffer drawn into.
    GLuint drawFbo() const { return msaaFbo_ ? msaaFbo_ : resolveFbo_; }
    // The single-sampled framebuffer holding the finished frame.
    GLuint resolveFbo() const { return resolveFbo_; }
    // Copies the multisampled frame into the single-sampled one (nothing without multisampling).
    void Resolve();

    int samples() const { return samples_; }
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Destroy();

    int samples_ = 1;
    int width_ = 0, height_ = 0;
    GLuint msaaFbo_ = 0, msaaColor_ = 0, msaaDepth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0, resolveDepth_ = 0;
};

}  // namespace platform
