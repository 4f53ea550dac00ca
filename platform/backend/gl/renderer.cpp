#include "platform/backend/gl/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/backend/gl/shaders.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fx/camera_shake.h"
#include "platform/fx/particle_system.h"
#include "platform/render/font.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/system.h"

namespace platform {

namespace {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

struct Instance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

enum class Blend : uint8_t { Opaque, Alpha, Additive };
enum class TextureMode : int { Rgba = 0, Alpha = 1 };

// How a material's shader name is drawn.
struct Surface {
    bool lit = true;
    Blend blend = Blend::Opaque;
    bool scrolling = false;
    bool known = true;
};

Surface SurfaceOf(const std::string& shader) {
    if (shader == "Lit" || shader == "Standard") return {true, Blend::Opaque, false};
    if (shader == "Unlit") return {false, Blend::Opaque, false};
    if (shader == "Transparent") return {true, Blend::Alpha, false};
    if (shader == "UnlitTransparent") return {false, Blend::Alpha, false};
    if (shader == "Additive") return {false, Blend::Additive, false};
    if (shader == "Scrolling") return {true, Blend::Opaque, true};
    if (shader == "ScrollingUnlit") return {false, Blend::Opaque, true};
    if (shader == "ScrollingTransparent") return {true, Blend::Alpha, true};
    return {true, Blend::Opaque, false, false};
}

// What decides whether two mesh draws can share one instanced call.
struct DrawKey {
    const Mesh* mesh = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    const Texture* texture = nullptr;
    glm::vec4 uvTransform{1, 1, 0, 0};
    bool lit = true;
    Blend blend = Blend::Opaque;
    bool doubleSided = false;
    bool mirrored = false;

    auto Tie() const {
        return std::tie(mesh, firstIndex, indexCount, texture, uvTransform.x, uvTransform.y, uvTransform.z,
                        uvTransform.w, lit, blend, doubleSided, mirrored);
    }
    bool operator<(const DrawKey& o) const { return Tie() < o.Tie(); }
    bool operator==(const DrawKey& o) const { return Tie() == o.Tie(); }
};

struct MeshDraw {
    DrawKey key;
    std::shared_ptr<Texture> texture;  // keeps the texture alive until drawn
    Instance instance;
};

// Geometry built on the CPU this frame (text, particles): a range of the dynamic buffers.
struct DynamicDraw {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    std::shared_ptr<Texture> texture;  // null with TextureMode::Alpha: the font atlas
    TextureMode mode = TextureMode::Rgba;
    Blend blend = Blend::Alpha;
};

struct TransparentItem {
    int order = 0;
    float depth = 0.0f;  // along the view, larger is further
    bool dynamic = false;
    MeshDraw mesh;
    DynamicDraw dyn;
};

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

// A box against the six planes of a view-projection matrix.
struct Frustum {
    std::array<glm::vec4, 6> planes;
    explicit Frustum(const glm::mat4& m) {
        const glm::mat4 t = glm::transpose(m);
        planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
        for (auto& p : planes)
            p /= glm::length(glm::vec3(p));
    }
    bool Visible(const Bounds& b) const {
        for (const auto& p : planes) {
            const glm::vec3 n(p);
            const float r = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w < -r) return false;
        }
        return true;
    }
};

void SetupVertexAttributes() {
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(kAttrPosition);
    glVertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(kAttrNormal);
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(kAttrUv);
    glVertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(kAttrColor);
    glVertexAttribPointer(kAttrColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(kAttrInstanceModel + i);
        glVertexAttribDivisor(kAttrInstanceModel + i, 1);
    }
}

float Luminance(const glm::vec4& c) {
    return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
}

}  // namespace

struct GlRenderer::Impl {
    bool gles = false;
    GLuint surfaceProgram = 0, skyProgram = 0, overlayProgram = 0;
    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint dynVao = 0, dynVbo = 0, dynIbo = 0;
    GLsizeiptr dynVboCapacity = 0, dynIboCapacity = 0;
    GLuint overlayVao = 0, overlayVbo = 0, overlayIbo = 0;

    // Render target.
    int samples = 1;
    int width = 0, height = 0;
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    GLuint resolveFbo = 0, resolveColor = 0, resolveDepth = 0;
    bool hasFrame = false;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    GLuint fontTexture = 0;
    uint32_t fontVersion = ~0u;
    int frameIndex = 0;

    std::shared_ptr<Texture> particleDot = Texture::Circle(glm::vec4(1.0f), 64, 0.85f);
    std::shared_ptr<Texture> shadowBlob = Texture::Circle(glm::vec4(0, 0, 0, 1), 64, 0.7f);
    std::shared_ptr<Mesh> shadowQuad = Mesh::Plane(1.0f, 1);

    // Uniform locations of the surface program.
    struct {
        GLint viewProj, uvTransform, texture, textureMode, lit, cameraPos, lightDir, lightColor, ambient, rim,
            rimPower, fog, fogRange;
    } su{};
    struct {
        GLint invViewProj, top, bottom, blend;
    } sky{};
    struct {
        GLint screen, texture, textureMode;
    } ov{};

    // Per-camera scratch, kept to reuse allocations.
    std::vector<MeshDraw> opaque;
    std::vector<TransparentItem> transparent;
    std::vector<Instance> instances;
    std::vector<Vertex> dynVertices;
    std::vector<uint32_t> dynIndices;

    RenderStats* stats = nullptr;
    std::vector<std::string> warnedShaders;

    ~Impl() {
        for (auto& [_, m] : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        for (auto& [_, t] : textures)
            glDeleteTextures(1, &t.id);
        glDeleteTextures(1, &fontTexture);
        DestroyTarget();
        GLuint vaos[] = {emptyVao, dynVao, overlayVao};
        glDeleteVertexArrays(3, vaos);
        GLuint buffers[] = {instanceBuffer, dynVbo, dynIbo, overlayVbo, overlayIbo};
        glDeleteBuffers(5, buffers);
        glDeleteProgram(surfaceProgram);
        glDeleteProgram(skyProgram);
        glDeleteProgram(overlayProgram);
    }

    bool Init(int wantedSamples, std::string* error) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        gles = version && std::strstr(version, "OpenGL ES") != nullptr;
        surfaceProgram = BuildProgram(GlShader::Surface, gles, error);
        skyProgram = surfaceProgram ? BuildProgram(GlShader::Sky, gles, error) : 0;
        overlayProgram = skyProgram ? BuildProgram(GlShader::Overlay, gles, error) : 0;
        if (!overlayProgram) return false;

        auto loc = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
        su = {loc(surfaceProgram, "u_viewProj"), loc(surfaceProgram, "u_uvTransform"),
              loc(surfaceProgram, "u_texture"),  loc(surfaceProgram, "u_textureMode"),
              loc(surfaceProgram, "u_lit"),      loc(surfaceProgram, "u_cameraPos"),
              loc(surfaceProgram, "u_lightDir"), loc(surfaceProgram, "u_lightColor"),
              loc(surfaceProgram, "u_ambient"),  loc(surfaceProgram, "u_rim"),
              loc(surfaceProgram, "u_rimPower"), loc(surfaceProgram, "u_fog"),
              loc(surfaceProgram, "u_fogRange")};
        sky = {loc(skyProgram, "u_invViewProj"), loc(skyProgram, "u_top"), loc(skyProgram, "u_bottom"),
               loc(skyProgram, "u_blend")};
        ov = {loc(overlayProgram, "u_screen"), loc(overlayProgram, "u_texture"),
              loc(overlayProgram, "u_textureMode")};

        glGenVertexArrays(1, &emptyVao);
        glGenBuffers(1, &instanceBuffer);

        glGenVertexArrays(1, &dynVao);
        glGenBuffers(1, &dynVbo);
        glGenBuffers(1, &dynIbo);
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        SetupVertexAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynIbo);

        glGenVertexArrays(1, &overlayVao);
        glGenBuffers(1, &overlayVbo);
        glGenBuffers(1, &overlayIbo);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIbo);
        glBindVertexArray(0);

        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = std::clamp(wantedSamples, 1, std::max(1, static_cast<int>(maxSamples)));
        return glGetError() == GL_NO_ERROR;
    }

    void DestroyTarget() {
        if (msaaFbo) glDeleteFramebuffers(1, &msaaFbo);
        if (msaaColor) glDeleteRenderbuffers(1, &msaaColor);
        if (msaaDepth) glDeleteRenderbuffers(1, &msaaDepth);
        if (resolveFbo) glDeleteFramebuffers(1, &resolveFbo);
        if (resolveColor) glDeleteTextures(1, &resolveColor);
        if (resolveDepth) glDeleteRenderbuffers(1, &resolveDepth);
        msaaFbo = msaaColor = msaaDepth = resolveFbo = resolveColor = resolveDepth = 0;
    }

    void EnsureTarget(int w, int h) {
        if (w == width && h == height && resolveFbo) return;
        DestroyTarget();
        width = w;
        height = h;
        glGenTextures(1, &resolveColor);
        glBindTexture(GL_TEXTURE_2D, resolveColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenFramebuffers(1, &resolveFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor, 0);
        if (samples > 1) {
            glGenRenderbuffers(1, &msaaColor);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            glGenFramebuffers(1, &msaaFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msaaDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Warning("multisampled render target incomplete; drawing without multisampling");
                samples = 1;
                glDeleteFramebuffers(1, &msaaFbo);
                glDeleteRenderbuffers(1, &msaaColor);
                glDeleteRenderbuffers(1, &msaaDepth);
                msaaFbo = msaaColor = msaaDepth = 0;
            }
        }
        if (samples <= 1) {
            glGenRenderbuffers(1, &resolveDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, resolveDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      resolveDepth);
        }
    }

    GLuint drawFbo() const { return msaaFbo ? msaaFbo : resolveFbo; }

    void Resolve() {
        if (!msaaFbo) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
    }

    // --- resources ---

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh) {
        GpuMesh& g = meshes[mesh.get()];
        // A new mesh at the address of a freed one: start over.
        if (g.vao && (g.owner.expired() || g.owner.lock() != mesh)) g.version = 0;
        if (g.vao && g.version == mesh->version()) return &g;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            SetupVertexAttributes();
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        std::vector<Vertex> vertices(mesh->positions.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = {mesh->positions[i],
                           i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0),
                           i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f),
                           i < mesh->colors.size() ? mesh->colors[i] : glm::vec4(1.0f)};
        }
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                     GL_STATIC_DRAW);
        g.version = mesh->version();
        g.owner = mesh;
        return &g;
    }

    GLuint TextureId(const std::shared_ptr<Texture>& tex) {
        const std::shared_ptr<Texture>& t = tex ? tex : Texture::White();
        GpuTexture& g = textures[t.get()];
        if (g.id && (g.owner.expired() || g.owner.lock() != t)) g.version = 0;
        if (g.id && g.version == t->version()) return g.id;
        if (!g.id) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        const bool nearest = t->filter == TextureFilter::Nearest;
        const bool mips = t->mipmaps && !nearest;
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

    GLuint FontTexture() {
        Font& font = Font::Default();
        if (fontTexture && fontVersion == font.atlasVersion()) return fontTexture;
        if (!fontTexture) glGenTextures(1, &fontTexture);
        glBindTexture(GL_TEXTURE_2D, fontTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.atlasPixels().data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        fontVersion = font.atlasVersion();
        return fontTexture;
    }

    // Frees what belongs to meshes and textures that are gone.
    void Collect() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.id);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // --- state ---

    void SetBlend(Blend b) {
        if (b == Blend::Opaque) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            return;
        }
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        if (b == Blend::Alpha)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }

    void SetCull(bool doubleSided, bool mirrored) {
        if (doubleSided) {
            glDisable(GL_CULL_FACE);
            return;
        }
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The view mirrors z (left-handed world, right-handed GL), so outward faces turn clockwise
        // on screen; a mirroring model matrix turns them back.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
    }

    void PointInstances(size_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(Instance);
        const size_t base = first * sizeof(Instance);
        for (GLuint i = 0; i < 4; ++i)
            glVertexAttribPointer(kAttrInstanceModel + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + i * sizeof(glm::vec4)));
        glVertexAttribPointer(kAttrInstanceColor, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(Instance, color)));
    }

    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max<GLsizeiptr>(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
    }

    void UploadDynamic() {
        glBindVertexArray(dynVao);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo);
        const GLsizeiptr vb = static_cast<GLsizeiptr>(dynVertices.size() * sizeof(Vertex));
        if (vb > dynVboCapacity) {
            dynVboCapacity = std::max<GLsizeiptr>(vb, dynVboCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, dynVboCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, vb, dynVertices.data());
        const GLsizeiptr ib = static_cast<GLsizeiptr>(dynIndices.size() * sizeof(uint32_t));
        if (ib > dynIboCapacity) {
            dynIboCapacity = std::max<GLsizeiptr>(ib, dynIboCapacity * 2);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, dynIboCapacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, dynIndices.data());
    }

    void BindSurfaceTexture(GLuint id, TextureMode mode) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, id);
        glUniform1i(su.textureMode, static_cast<int>(mode));
    }

    // One instanced draw of `count` instances starting at `first` in the instance buffer.
    void DrawMeshBatch(const MeshDraw& d, size_t first, size_t count) {
        const DrawKey& k = d.key;
        auto it = meshes.find(k.mesh);
        if (it == meshes.end() || k.indexCount == 0) return;
        glBindVertexArray(it->second.vao);
        PointInstances(first);
        SetBlend(k.blend);
        SetCull(k.doubleSided, k.mirrored);
        glUniform1f(su.lit, k.lit ? 1.0f : 0.0f);
        glUniform4fv(su.uvTransform, 1, glm::value_ptr(k.uvTransform));
        BindSurfaceTexture(TextureId(d.texture), TextureMode::Rgba);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(k.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(k.firstIndex) * sizeof(uint32_t)),
                                static_cast<GLsizei>(count));
        stats->drawCalls++;
        stats->instances += static_cast<int>(count);
        stats->triangles += static_cast<int>(k.indexCount / 3 * count);
    }

    void DrawDynamic(const DynamicDraw& d) {
        glBindVertexArray(dynVao);
        PointInstances(0);  // the identity instance
        SetBlend(d.blend);
        SetCull(true, false);
        glUniform1f(su.lit, 0.0f);
        glUniform4f(su.uvTransform, 1, 1, 0, 0);
        BindSurfaceTexture(d.mode == TextureMode::Alpha && !d.texture ? FontTexture() : TextureId(d.texture),
                           d.mode);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                                reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)),
                                1);
        stats->drawCalls++;
        stats->triangles += static_cast<int>(d.indexCount / 3);
    }

    // --- building a camera's frame ---

    glm::vec4 UvTransform(const Material& m, const Surface& s, double time) const {
        glm::vec2 tiling = m.mainTextureScale;
        glm::vec2 offset = m.mainTextureOffset;
        if (s.scrolling) {
            const glm::vec4 t = m.GetVector("_Tiling", glm::vec4(1, 1, 0, 0));
            tiling *= glm::vec2(t.x, t.y);
            // The pattern travels towards +v at _SpeedMultiplier tiles a second.
            const float speed = m.GetFloat("_SpeedMultiplier", 1.0f);
            offset.y -= static_cast<float>(std::fmod(time * speed, 1024.0));
        }
        return {tiling, offset};
    }

    Surface SurfaceFor(const Material& m) {
        Surface s = SurfaceOf(m.shader);
        if (!s.known &&
            std::find(warnedShaders.begin(), warnedShaders.end(), m.shader) == warnedShaders.end()) {
            warnedShaders.push_back(m.shader);
            Log::Warning("unknown shader \"{}\": drawn as Lit", m.shader);
        }
        // An opaque material faded below full alpha blends (fade tweens work on any material).
        if (s.blend == Blend::Opaque && m.color.a < 0.999f) s.blend = Blend::Alpha;
        return s;
    }

    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                 const glm::vec3& normal) {
        const uint32_t base = static_cast<uint32_t>(dynVertices.size());
        for (int i = 0; i < 4; ++i)
            dynVertices.push_back({corners[i], normal, uvs[i], color});
        dynIndices.insert(dynIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void AddText(const TextMesh& text, const glm::vec3& viewForward) {
        const auto& glyphs = text.glyphs();
        if (glyphs.empty()) return;
        const glm::mat4& m = text.transform().localToWorldMatrix();
        const glm::vec3 normal = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
        const uint32_t first = static_cast<uint32_t>(dynIndices.size());
        auto emit = [&](glm::vec2 offset, const glm::vec4& color) {
            for (const TextMesh::Glyph& g : glyphs) {
                const glm::vec2 lo = g.min + offset, hi = g.max + offset;
                const glm::vec3 c[4] = {
                    glm::vec3(m * glm::vec4(lo.x, lo.y, 0, 1)), glm::vec3(m * glm::vec4(hi.x, lo.y, 0, 1)),
                    glm::vec3(m * glm::vec4(hi.x, hi.y, 0, 1)), glm::vec3(m * glm::vec4(lo.x, hi.y, 0, 1))};
                const glm::vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                AddQuad(c, uv, color, normal);
            }
        };
        if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
            const float w = text.outlineWidth;
            for (int i = 0; i < 8; ++i) {
                const float a = 3.14159265f * 0.25f * static_cast<float>(i);
                emit({std::cos(a) * w, std::sin(a) * w}, text.outlineColor);
            }
        }
        emit({0, 0}, text.color);
        TransparentItem item;
        item.dynamic = true;
        item.order = text.sortingOrder;
        item.depth = glm::dot(text.transform().position(), viewForward);
        item.dyn = {first, static_cast<uint32_t>(dynIndices.size()) - first, nullptr, TextureMode::Alpha,
                    Blend::Alpha};
        transparent.push_back(std::move(item));
    }

    void AddParticles(const ParticleSystem& ps, const glm::vec3& camRight, const glm::vec3& camUp,
                      const glm::vec3& viewForward, const glm::vec3& camPos) {
        const auto& particles = ps.particles();
        if (particles.empty()) return;
        const uint32_t first = static_cast<uint32_t>(dynIndices.size());
        const glm::vec3 normal = -viewForward;
        const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (const Particle& p : particles) {
            const glm::vec3 centre = ps.WorldPosition(p);
            const float half = ps.CurrentSize(p) * 0.5f;
            const float a = glm::radians(p.rotation);
            const glm::vec3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * half;
            const glm::vec3 u = (-camRight * std::sin(a) + camUp * std::cos(a)) * half;
            const glm::vec3 c[4] = {centre - r - u, centre + r - u, centre + r + u, centre - r + u};
            AddQuad(c, uv, ps.CurrentColor(p), normal);
        }
        TransparentItem item;
        item.dynamic = true;
        item.depth = glm::dot(ps.transform().position() - camPos, viewForward);
        item.dyn = {first, static_cast<uint32_t>(dynIndices.size()) - first,
                    ps.texture ? ps.texture : particleDot, TextureMode::Rgba,
                    ps.additive ? Blend::Additive : Blend::Alpha};
        transparent.push_back(std::move(item));
    }

    void RenderCamera(Scene& scene, Camera& camera, RenderRegistry& registry,
                      const RenderSettings& settings) {
        camera.SetTargetSize(width, height);
        const glm::vec4 r = camera.rect;
        const GLint vx = static_cast<GLint>(r.x * width), vy = static_cast<GLint>(r.y * height);
        const GLsizei vw = camera.pixelWidth(), vh = camera.pixelHeight();
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);

        glm::mat4 view = camera.worldToCameraMatrix();
        if (const auto* shake = camera.GetComponent<CameraShake>())
            view = glm::translate(glm::mat4(1.0f), -shake->currentOffset()) * view;
        const glm::mat4 proj = camera.projectionMatrix();
        const glm::mat4 viewProj = proj * view;
        const glm::vec3 camPos = glm::vec3(glm::inverse(view)[3]);
        const glm::vec3 viewForward = camera.transform().forward();
        const glm::vec3 camRight = camera.transform().right();
        const glm::vec3 camUp = camera.transform().up();
        const Frustum frustum(viewProj);

        // Clear.
        const Material* skyMaterial = settings.skybox.get();
        const bool drawSky = camera.clearFlags == CameraClearFlags::Skybox && skyMaterial;
        glDepthMask(GL_TRUE);
        if (camera.clearFlags == CameraClearFlags::Depth) {
            glClear(GL_DEPTH_BUFFER_BIT);
        } else if (camera.clearFlags != CameraClearFlags::Nothing) {
            const glm::vec4 c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (drawSky) {
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glUseProgram(skyProgram);
            const glm::mat4 inv = glm::inverse(viewProj);
            glUniformMatrix4fv(sky.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
            glUniform4fv(sky.top, 1,
                         glm::value_ptr(skyMaterial->GetColor("_TopColor", glm::vec4(0.43f, 0.78f, 1, 1))));
            glUniform4fv(
                sky.bottom, 1,
                glm::value_ptr(skyMaterial->GetColor("_BottomColor", glm::vec4(1, 0.85f, 0.91f, 1))));
            const glm::vec4 blend = skyMaterial->GetVector("_Blend", glm::vec4(-0.25f, 0.45f, 0, 0));
            glUniform2f(sky.blend, blend.x, blend.y);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            stats->drawCalls++;
            stats->triangles++;
        }

        // Gather what this camera sees.
        opaque.clear();
        transparent.clear();
        instances.clear();
        dynVertices.clear();
        dynIndices.clear();
        const double time = scene.time().time;
        std::vector<const MeshRenderer*> casters;
        std::vector<Bounds> receivers;
        for (RendererComponent* rc : registry.renderers) {
            if (!rc->isVisible()) continue;
            if (!(camera.cullingMask & (1u << rc->gameObject().layer()))) continue;
            if (auto* text = dynamic_cast<TextMesh*>(rc)) {
                if (frustum.Visible(text->bounds())) AddText(*text, viewForward);
                continue;
            }
            auto* mr = static_cast<MeshRenderer*>(rc);
            if (!mr->mesh || mr->mesh->indices.empty()) continue;
            const Bounds b = mr->bounds();
            const bool visible = frustum.Visible(b);
            if (mr->castShadows) casters.push_back(mr);
            if (!visible) continue;
            GpuMesh* gpu = Upload(mr->mesh);
            (void)gpu;
            const glm::mat4& model = mr->transform().localToWorldMatrix();
            const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
            bool opaqueAll = true;
            for (int s = 0; s < mr->mesh->subMeshCount(); ++s) {
                const SubMesh sub = mr->mesh->GetSubMesh(s);
                if (sub.indexCount == 0) continue;
                const Material& mat = mr->material(s);
                const Surface surface = SurfaceFor(mat);
                MeshDraw d;
                d.key.mesh = mr->mesh.get();
                d.key.firstIndex = sub.firstIndex;
                d.key.indexCount = sub.indexCount;
                d.key.texture = mat.mainTexture ? mat.mainTexture.get() : nullptr;
                d.key.uvTransform = UvTransform(mat, surface, time);
                d.key.lit = surface.lit;
                d.key.blend = surface.blend;
                d.key.doubleSided = mat.GetFloat("_DoubleSided", 0.0f) > 0.5f;
                d.key.mirrored = mirrored;
                d.texture = mat.mainTexture;
                d.instance = {model, mat.color};
                if (surface.blend == Blend::Opaque) {
                    opaque.push_back(std::move(d));
                } else {
                    opaqueAll = false;
                    TransparentItem item;
                    item.order = mr->sortingOrder;
                    item.depth = glm::dot(b.center - camPos, viewForward);
                    item.mesh = std::move(d);
                    transparent.push_back(std::move(item));
                }
            }
            if (mr->receiveShadows && opaqueAll && !mr->castShadows) receivers.push_back(b);
        }

        // Blob shadows: a soft dark disc on the highest receiving surface under each caster.
        std::vector<Instance> shadows;
        for (const MeshRenderer* c : casters) {
            const Bounds b = c->bounds();
            const glm::vec3 lo = b.min();
            float ground = -1e30f;
            for (const Bounds& rb : receivers) {
                const glm::vec3 rlo = rb.min(), rhi = rb.max();
                if (b.center.x < rlo.x || b.center.x > rhi.x || b.center.z < rlo.z || b.center.z > rhi.z)
                    continue;
                if (rhi.y <= lo.y + 0.05f && rhi.y > ground) ground = rhi.y;
            }
            if (ground < -1e29f) continue;
            const float height = lo.y - ground;
            const float fade = std::clamp(1.0f - height / 3.0f, 0.0f, 1.0f);
            if (fade <= 0.0f) continue;
            const float size = std::max(b.extents.x, b.extents.z) * 2.0f * (1.3f + height * 0.15f);
            const Bounds disc{{b.center.x, ground, b.center.z}, {size * 0.5f, 0.0f, size * 0.5f}};
            if (!frustum.Visible(disc)) continue;
            glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(b.center.x, ground + 0.01f, b.center.z));
            m = glm::scale(m, glm::vec3(size, 1.0f, size));
            shadows.push_back({m, glm::vec4(1, 1, 1, settings.shadowStrength * fade)});
        }

        for (ParticleSystem* ps : registry.particleSystems) {
            if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
            if (!(camera.cullingMask & (1u << ps->gameObject().layer()))) continue;
            AddParticles(*ps, camRight, camUp, viewForward, camPos);
        }

        // Lay out the instance buffer: the identity first (CPU-built geometry), then the batches.
        instances.push_back({glm::mat4(1.0f), glm::vec4(1.0f)});
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const MeshDraw& a, const MeshDraw& b) { return a.key < b.key; });
        struct Batch {
            size_t item, first, count;
        };
        std::vector<Batch> opaqueBatches;
        for (size_t i = 0; i < opaque.size(); ++i) {
            if (opaqueBatches.empty() || !(opaque[opaqueBatches.back().item].key == opaque[i].key))
                opaqueBatches.push_back({i, instances.size(), 0});
            instances.push_back(opaque[i].instance);
            opaqueBatches.back().count++;
        }
        const size_t shadowFirst = instances.size();
        instances.insert(instances.end(), shadows.begin(), shadows.end());

        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const TransparentItem& a, const TransparentItem& b) {
                             if (a.order != b.order) return a.order < b.order;
                             return a.depth > b.depth;
                         });
        std::vector<Batch> transparentBatches;
        for (size_t i = 0; i < transparent.size(); ++i) {
            const TransparentItem& t = transparent[i];
            if (t.dynamic) {
                transparentBatches.push_back({i, 0, 0});
                continue;
            }
            const bool joins = !transparentBatches.empty() &&
                               !transparent[transparentBatches.back().item].dynamic &&
                               transparent[transparentBatches.back().item].mesh.key == t.mesh.key;
            if (!joins) transparentBatches.push_back({i, instances.size(), 0});
            instances.push_back(t.mesh.instance);
            transparentBatches.back().count++;
        }
        UploadInstances();
        if (!dynIndices.empty()) UploadDynamic();

        // Draw.
        glUseProgram(surfaceProgram);
        glUniformMatrix4fv(su.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(su.cameraPos, 1, glm::value_ptr(camPos));
        glUniform1i(su.texture, 0);
        SetLighting(registry, settings);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        for (const Batch& b : opaqueBatches)
            DrawMeshBatch(opaque[b.item], b.first, b.count);

        if (!shadows.empty() && Upload(shadowQuad)) {
            MeshDraw d;
            d.key.mesh = shadowQuad.get();
            d.key.indexCount = static_cast<uint32_t>(shadowQuad->indices.size());
            d.key.lit = false;
            d.key.blend = Blend::Alpha;
            d.key.doubleSided = true;
            d.texture = shadowBlob;
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
            DrawMeshBatch(d, shadowFirst, shadows.size());
            glDisable(GL_POLYGON_OFFSET_FILL);
        }

        for (const Batch& b : transparentBatches) {
            const TransparentItem& t = transparent[b.item];
            if (t.dynamic) {
                DrawDynamic(t.dyn);
            } else {
                DrawMeshBatch(t.mesh, b.first, b.count);
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
    }

    void SetLighting(RenderRegistry& registry, const RenderSettings& settings) {
        const Light* best = nullptr;
        float bestPower = -1.0f;
        for (const Light* l : registry.lights) {
            if (!l->enabled() || l->IsDestroyed() || !l->gameObject().activeInHierarchy()) continue;
            const float power = Luminance(l->color) * l->intensity;
            if (power > bestPower) {
                bestPower = power;
                best = l;
            }
        }
        glm::vec3 dir = glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f));
        glm::vec3 color(1.0f);
        if (best) {
            dir = glm::normalize(best->direction());
            color = glm::vec3(best->color) * best->intensity;
        }
        glUniform3fv(su.lightDir, 1, glm::value_ptr(dir));
        glUniform3fv(su.lightColor, 1, glm::value_ptr(color));
        glUniform3fv(su.ambient, 1, glm::value_ptr(glm::vec3(settings.ambientColor)));
        glUniform4f(su.rim, settings.rimColor.r, settings.rimColor.g, settings.rimColor.b,
                    settings.rimStrength);
        glUniform1f(su.rimPower, settings.rimPower);
        glUniform4f(su.fog, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b,
                    settings.fog ? 1.0f : 0.0f);
        glUniform2f(su.fogRange, settings.fogStart, settings.fogEnd);
    }

    void DrawList2D(const DrawList& list) {
        if (list.indices.empty() || list.commands.empty()) return;
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(overlayProgram);
        glUniform2f(ov.screen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(ov.texture, 0);
        glBindVertexArray(overlayVao);
        glBindBuffer(GL_ARRAY_BUFFER, overlayVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(DrawVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        for (const DrawCommand& cmd : list.commands) {
            if (cmd.indexCount == 0) continue;
            GLuint tex = 0;
            int mode = 0;
            switch (cmd.source) {
                case DrawSource::White:
                    tex = TextureId(Texture::White());
                    break;
                case DrawSource::FontAtlas:
                    tex = FontTexture();
                    mode = 1;
                    break;
                case DrawSource::Texture:
                    tex = TextureId(cmd.texture);
                    break;
            }
            glBindTexture(GL_TEXTURE_2D, tex);
            glUniform1i(ov.textureMode, mode);
            if (cmd.clip.z > 0.0f && cmd.clip.w > 0.0f) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(cmd.clip.x), static_cast<GLint>(cmd.clip.y),
                          static_cast<GLsizei>(cmd.clip.z + 0.5f), static_cast<GLsizei>(cmd.clip.w + 0.5f));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<size_t>(cmd.firstIndex) * sizeof(uint32_t)));
            stats->drawCalls++;
            stats->triangles += static_cast<int>(cmd.indexCount / 3);
        }
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error, int msaaSamples) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    r->impl_->stats = &r->stats_;
    std::string why;
    if (!r->impl_->Init(msaaSamples, &why)) {
        if (error) *error = why.empty() ? "the GL context lacks what the renderer needs" : why;
        return nullptr;
    }
    return r;
}

int GlRenderer::msaaSamples() const {
    return impl_->samples;
}

void GlRenderer::Finish() {
    glFinish();
}

void GlRenderer::Render(Scene& scene, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    Impl& d = *impl_;
    stats_ = {};
    d.EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo());

    RenderSettings& settings = RenderSettings::Of(scene);
    settings.screenSize = {width, height};
    RenderRegistry& registry = RenderRegistry::Of(scene);

    std::vector<Camera*> cameras;
    for (Camera* c : registry.cameras)
        if (c->isActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    if (cameras.empty() || cameras.front()->clearFlags == CameraClearFlags::Depth ||
        cameras.front()->clearFlags == CameraClearFlags::Nothing) {
        const glm::vec4 c = settings.skybox ? settings.skybox->GetColor("_BottomColor", glm::vec4(0, 0, 0, 1))
                                            : glm::vec4(0, 0, 0, 1);
        glClearColor(c.r, c.g, c.b, 1.0f);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras) {
        d.RenderCamera(scene, *c, registry, settings);
        stats_.cameras++;
    }

    if (auto* ui = scene.GetModule<UiSystem>()) d.DrawList2D(ui->drawList());
    d.Resolve();
    d.hasFrame = true;
    if (++d.frameIndex % 120 == 0) d.Collect();
}

void GlRenderer::DrawOverlay(const DrawList& list) {
    Impl& d = *impl_;
    if (!d.hasFrame) return;
    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo());
    d.DrawList2D(list);
    d.Resolve();
}

std::shared_ptr<Texture> GlRenderer::ReadPixels() {
    Impl& d = *impl_;
    if (!d.hasFrame) return nullptr;
    auto tex = std::make_shared<Texture>(d.width, d.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE, tex->mutablePixels().data());
    glBindFramebuffer(GL_FRAMEBUFFER, d.drawFbo());
    // What is on screen is opaque, whatever alpha the blending left behind.
    auto& px = tex->mutablePixels();
    for (size_t i = 3; i < px.size(); i += 4)
        px[i] = 255;
    tex->MarkChanged();
    return tex;
}

void GlRenderer::Present(int drawableWidth, int drawableHeight) {
    Impl& d = *impl_;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, d.resolveFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    if (d.hasFrame) {
        const bool same = drawableWidth == d.width && drawableHeight == d.height;
        glBlitFramebuffer(0, 0, d.width, d.height, 0, 0, drawableWidth, drawableHeight, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace platform
