// Screen-space draw lists (the UI, debug overlays) over the 3D frame, in order, without depth.
#include "platform/backend/gl/renderer_impl.h"
#include "platform/render/texture.h"

namespace platform {

// Draws into the framebuffer that is bound, so callers bind the target's draw framebuffer first
// and call Resolve afterwards.
void GlRenderer::Impl::DrawList2D(const DrawList& list) {
    if (list.indices.empty() || list.commands.empty()) return;
    const int width = target.width(), height = target.height();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Alpha takes GL_ONE so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs.overlay);
    glUniform2f(programs.ov.screen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(programs.ov.texture, 0);
    buffers.UploadOverlay(list);
    // Chosen before the loop because TextureId may upload, and so bind, on the active unit.
    glActiveTexture(GL_TEXTURE0);
    for (const DrawCommand& cmd : list.commands) {
        if (cmd.indexCount == 0) continue;
        GLuint tex = 0;
        int mode = 0;
        switch (cmd.source) {
            case DrawSource::White:
                tex = resources.TextureId(Texture::White());
                break;
            case DrawSource::FontAtlas:
                tex = resources.FontTexture();
                mode = 1;
                break;
            case DrawSource::Texture:
                tex = resources.TextureId(cmd.texture);
                break;
        }
        glBindTexture(GL_TEXTURE_2D, tex);
        glUniform1i(programs.ov.textureMode, mode);
        // A clip without a positive width and height means no clipping.
        if (cmd.clip.z > 0.0f && cmd.clip.w > 0.0f) {
            glEnable(GL_SCISSOR_TEST);
            // The origin is cut and the size rounded: x 10.7 becomes 10, width 20.6 becomes 21. GL
            // counts y from the bottom edge.
            glScissor(static_cast<GLint>(cmd.clip.x), static_cast<GLint>(cmd.clip.y),
                      static_cast<GLsizei>(cmd.clip.z + 0.5f), static_cast<GLsizei>(cmd.clip.w + 0.5f));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        // With a bound index buffer the last argument is a byte offset: firstIndex 6 gives 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
        stats->drawCalls++;
        stats->overlayDrawCalls++;
        stats->triangles += static_cast<int>(cmd.indexCount / 3);
    }
    // The scissor also limits glBlitFramebuffer, so left on it would cut the following Resolve to
    // the last clip.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace platform
