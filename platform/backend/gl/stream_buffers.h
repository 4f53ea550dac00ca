#pragma once
// The buffers refilled every frame: the instance buffer (model matrix and colour per instance),
// the world-space quads of text and particles, and the overlay's screen-space triangles, each
// with its vertex array; and an empty vertex array for draws that make their vertices up.
#include "platform/backend/gl/gl_api.h"

#include <cstdint>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/render_queue.h"

namespace platform {

class GlStreamBuffers {
  public:
    GlStreamBuffers() = default;
    GlStreamBuffers(const GlStreamBuffers&) = delete;
    GlStreamBuffers& operator=(const GlStreamBuffers&) = delete;
    ~GlStreamBuffers();

    void Create();

    // Replaces the instance buffer's contents (it grows as needed).
    void UploadInstances(const std::vector<DrawInstance>& instances);
    // Points the bound vertex array's per-instance attributes at instance `first` onwards.
    void PointInstances(size_t first) const;
    // Replaces the quad buffers' contents; leaves the quad vertex array bound.
    void UploadQuads(const std::vector<QuadVertex>& vertices, const std::vector<uint32_t>& indices);
    // Fills the overlay buffers with `list`; leaves the overlay vertex array bound.
    void UploadOverlay(const DrawList& list);

    GLuint quadVertexArray() const { return quadVao_; }
    GLuint emptyVertexArray() const { return emptyVao_; }

  private:
    GLuint emptyVao_ = 0;
    GLuint instanceBuffer_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    GLuint quadVao_ = 0, quadVbo_ = 0, quadIbo_ = 0;
    GLsizeiptr quadVboCapacity_ = 0, quadIboCapacity_ = 0;
    GLuint overlayVao_ = 0, overlayVbo_ = 0, overlayIbo_ = 0;
};

}  // namespace platform
