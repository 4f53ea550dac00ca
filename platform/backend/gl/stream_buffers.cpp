/*
 * Owns the GL buffers whose contents are replaced as drawing goes on, and the vertex arrays that
 * read them. Create makes the objects and records the attribute layouts once; the Upload methods
 * then only replace data, so the layouts stay valid. Instance and quad buffers keep a capacity and
 * grow by at least doubling, while the overlay buffers get new storage on each upload. Create must
 * run before any upload, and the GL context must be current for every call, destruction included.
 */
#include "platform/backend/gl/stream_buffers.h"

#include <algorithm>

#include "platform/backend/gl/shaders.h"

namespace platform {

// GL ignores the name 0, so members that Create never filled are skipped.
GlStreamBuffers::~GlStreamBuffers() {
    GLuint vaos[] = {emptyVao_, quadVao_, overlayVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {instanceBuffer_, quadVbo_, quadIbo_, overlayVbo_, overlayIbo_};
    glDeleteBuffers(5, buffers);
}

void GlStreamBuffers::Create() {
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceBuffer_);

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    SetupVertexAttributes();
    // The element buffer binding is stored in the vertex array, so this must come while quadVao_
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);

    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVbo_);
    glGenBuffers(1, &overlayIbo_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    // The overlay has two-float positions and no normals or instance data, so it sets its own
    // attributes instead of calling SetupVertexAttributes. Its slots match the locations in the
    // overlay vertex shader.
    const GLsizei stride = sizeof(DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, position)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(DrawVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo_);
    // Unbound so that a later element buffer binding cannot change the overlay's vertex array.
    glBindVertexArray(0);
}

void GlStreamBuffers::UploadInstances(const std::vector<DrawInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(DrawInstance));
    // With 80-byte instances, 10 of them first allocate 800 bytes; 11 then need 880, so the
    // capacity doubles to 1600. Reallocating drops the old contents, which is fine as the whole
    // list is written next. The buffer keeps its name, so attribute pointers into it still hold.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes, instanceCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
}

void GlStreamBuffers::PointInstances(size_t first) const {
    PointInstanceAttributes(instanceBuffer_, first);
}

void GlStreamBuffers::UploadQuads(const std::vector<QuadVertex>& vertices,
                                  const std::vector<uint32_t>& indices) {
    // Bound first because the GL_ELEMENT_ARRAY_BUFFER calls below act on the bound vertex array's
    // index buffer; with another one bound they would overwrite its indices.
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    const GLsizeiptr vb = static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex));
    if (vb > quadVboCapacity_) {
        quadVboCapacity_ = std::max<GLsizeiptr>(vb, quadVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, quadVboCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, vb, vertices.data());
    const GLsizeiptr ib = static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t));
    if (ib > quadIboCapacity_) {
        quadIboCapacity_ = std::max<GLsizeiptr>(ib, quadIboCapacity_ * 2);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, quadIboCapacity_, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, indices.data());
}

void GlStreamBuffers::UploadOverlay(const DrawList& list) {
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
}

}  // namespace platform
