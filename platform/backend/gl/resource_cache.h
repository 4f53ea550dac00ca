#pragma once
// The GPU copies of meshes, textures and the font atlas, made on first use and made again when
// their source changed (each keeps a version). Copies of meshes and textures that are gone are
// freed by Collect.
#include "platform/backend/gl/gl_api.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace platform {

class Mesh;
class Texture;

class GlResourceCache {
  public:
    GlResourceCache() = default;
    GlResourceCache(const GlResourceCache&) = delete;
    GlResourceCache& operator=(const GlResourceCache&) = delete;
    ~GlResourceCache();

    // The vertex array drawing `mesh`, its buffers up to date. Leaves it bound.
    GLuint MeshVertexArray(const std::shared_ptr<Mesh>& mesh);
    // The texture object of `texture` (null: plain white), up to date.
    GLuint TextureId(const std::shared_ptr<Texture>& texture);
    // The default font's atlas, a single channel.
    GLuint FontTexture();
    // Frees what belongs to meshes and textures that are gone.
    void Collect();

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        std::weak_ptr<Mesh> owner;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        std::weak_ptr<Texture> owner;
    };

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    GLuint fontTexture_ = 0;
    uint32_t fontVersion_ = ~0u;
};

}  // namespace platform
