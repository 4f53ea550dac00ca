/*
 * Owns the framebuffers a frame is drawn into and resolved to. ChooseSamples fixes the sample
 * count, Ensure builds the attachments for a size, and Resolve brings the finished colour into the
 * single-sampled texture. ChooseSamples has to come before the first Ensure, which does not
 * rebuild for a changed count alone.
 */
#include "platform/backend/gl/render_target.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

GlRenderTarget::~GlRenderTarget() {
    Destroy();
}

void GlRenderTarget::ChooseSamples(int wanted) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With a limit of 4, a wish for 8 gives 4 and a wish for 0 gives 1.
    samples_ = std::clamp(wanted, 1, std::max(1, static_cast<int>(maxSamples)));
}

void GlRenderTarget::Destroy() {
    if (msaaFbo_) glDeleteFramebuffers(1, &msaaFbo_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    if (msaaDepth_) glDeleteRenderbuffers(1, &msaaDepth_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    if (resolveColor_) glDeleteTextures(1, &resolveColor_);
    if (resolveDepth_) glDeleteRenderbuffers(1, &resolveDepth_);
    // Zeroed names keep a second Destroy from deleting twice and make drawFbo fall back correctly.
    msaaFbo_ = msaaColor_ = msaaDepth_ = resolveFbo_ = resolveColor_ = resolveDepth_ = 0;
}

void GlRenderTarget::Ensure(int w, int h) {
    // An early return leaves the framebuffer binding alone, a rebuild changes it, so callers bind
    // drawFbo() afterwards.
    if (w == width_ && h == height_ && resolveFbo_) return;
    Destroy();
    width_ = w;
    height_ = h;
    glGenTextures(1, &resolveColor_);
    glBindTexture(GL_TEXTURE_2D, resolveColor_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    if (samples_ > 1) {
        glGenRenderbuffers(1, &msaaColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, w, h);
        glGenRenderbuffers(1, &msaaDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, w, h);
        glGenFramebuffers(1, &msaaFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msaaDepth_);
        // On failure the count stays at 1, so later resizes do not try multisampling again.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("multisampled render target incomplete; drawing without multisampling");
            samples_ = 1;
            glDeleteFramebuffers(1, &msaaFbo_);
            glDeleteRenderbuffers(1, &msaaColor_);
            glDeleteRenderbuffers(1, &msaaDepth_);
            msaaFbo_ = msaaColor_ = msaaDepth_ = 0;
        }
    }
    // Tested anew rather than as an else, so the fallback above also gets a depth buffer on the
    // single-sampled target.
    if (samples_ <= 1) {
        glGenRenderbuffers(1, &resolveDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  resolveDepth_);
    }
}

void GlRenderTarget::Resolve() {
    if (!msaaFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // A multisample resolve needs equal rectangles. Only colour is copied; the multisampled frame
    // stays intact, so DrawOverlay can draw on it and resolve again.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
}

}  // namespace platform
