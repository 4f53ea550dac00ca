/*
 * Keeps GL copies of meshes, textures and the font atlas, and uploads them on first use or when
 * their version changes. Entries are keyed by the object's address and hold only a weak owner, so
 * the cache keeps nothing alive and can tell when an address has been reused. Collect removes the
 * entries whose owner is gone. All of it, the destructor included, needs the current GL context.
 */
#include "platform/backend/gl/resource_cache.h"

#include <vector>

#include "platform/backend/gl/shaders.h"
#include "platform/render/font.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform {

GlResourceCache::~GlResourceCache() {
    for (auto& [_, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [_, t] : textures_)
        glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &fontTexture_);
}

// Returns with the mesh's vertex array bound on every path, which DrawMeshBatch relies on. A null
// mesh is not handled.
GLuint GlResourceCache::MeshVertexArray(const std::shared_ptr<Mesh>& mesh) {
    // The first lookup inserts an empty entry, whose vao of 0 leads to the creation below.
    GpuMesh& g = meshes_[mesh.get()];
    // A new mesh at the address of a freed one: start over.
    if (g.vao && (g.owner.expired() || g.owner.lock() != mesh)) g.version = 0;
    if (g.vao && g.version == mesh->version()) {
        glBindVertexArray(g.vao);
        return g.vao;
    }
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        // Attribute pointers remember the buffer bound when they are set, so the vertex buffer is
        // bound first.
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        SetupVertexAttributes();
        // The vertex array remembers its index buffer, so the index upload below needs only the
        // array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    }
    std::vector<GlVertex> vertices(mesh->positions.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        // Short or absent streams are filled in: an upward normal, uv 0 and white. With 4
        // positions and 3 colours the fourth vertex is white.
        vertices[i] = {mesh->positions[i], i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0),
                       i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f),
                       i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f)};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    g.version = mesh->version();
    g.owner = mesh;
    return g.vao;
}

// A null texture gives the white one. The id is bound only if an upload took place, so callers
// bind it themselves.
GLuint GlResourceCache::TextureId(const std::shared_ptr<Texture>& tex) {
    const std::shared_ptr<Texture>& t = tex ? tex : Texture::White();
    GpuTexture& g = textures_[t.get()];
    // Version 0 forces a new upload into the existing GL texture, provided the new object's
    // version is not 0.
    if (g.id && (g.owner.expired() || g.owner.lock() != t)) g.version = 0;
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    const bool nearest = t->filter == TextureFilter::Nearest;
    // Nearest filtering wins over the mipmap wish.
    const bool mips = t->mipmaps && !nearest;
    // Built from the level just uploaded, so it has to follow every upload.
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    g.version = t->version();
    g.owner = t;
    return g.id;
}

GLuint GlResourceCache::FontTexture() {
    Font& font = Font::Default();
    // There is one default font, so a version check is enough and no owner is kept.
    if (fontTexture_ && fontVersion_ == font.atlasVersion()) return fontTexture_;
    if (!fontTexture_) glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows hold one byte per pixel; at the default alignment of 4, a width of 510 would be read as
    // 512.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlasPixels().data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    fontVersion_ = font.atlasVersion();
    return fontTexture_;
}

// Render calls this now and then. An address reused before that is caught by the owner check at
// lookup.
void GlResourceCache::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            // erase returns the next entry, so the loop steps forward only when it keeps one.
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace platform
