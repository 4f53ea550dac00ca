#pragma once
// What one camera draws this frame, worked out from the scene without touching a graphics API:
// the renderers it can see (culled against its frustum and its layers), opaque draws ordered by
// their draw state so equal ones sit together, transparent draws back to front, runs of equal
// draws gathered into instanced batches, blob shadows under the shadow casters, and the quads of
// world text and particles built on the CPU: all text in one batch per sorting order (there is one
// font atlas) and the particles in one batch per image and blend. Small opaque batches, and runs of
// neighbouring transparent draws of one look, are merged on the CPU too (RenderSettings::
// mergeSmallDraws): their triangles in world space, one draw per look. A backend uploads the lists
// and issues one call per batch, in order:
//
//   opaque batches, merged opaque draws, the shadow batch, then transparent batches (mesh batches
//   and quad draws)
//
// Every list is plain data, valid until the next Build; instance 0 is always the identity (the
// quads are already in world space).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/render/particle_list.h"
#include "platform/render/render_view.h"

namespace platform {

struct Frustum;
class Material;
class Mesh;
class MeshRenderer;
class RenderRegistry;
class RenderSettings;
class Texture;
class TextMesh;

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// One copy of a mesh: where it stands and its tint (the layout of the per-instance vertex data).
struct DrawInstance {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// The draw state of a mesh draw: equal keys share one instanced call, and opaque draws are ordered
// by it (so draws of one mesh and one look are drawn together).
struct DrawKey {
    const Mesh* mesh = nullptr;
    uint32_t firstIndex = 0;  // the sub-mesh's range of the mesh's indices
    uint32_t indexCount = 0;
    const Texture* texture = nullptr;   // null: plain white
    glm::vec4 uvTransform{1, 1, 0, 0};  // tiling (x, y), offset (z, w)
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    bool doubleSided = false;
    bool mirrored = false;  // the model matrix mirrors, so front faces wind the other way

    auto Tie() const {
        return std::tie(mesh, firstIndex, indexCount, texture, uvTransform.x, uvTransform.y, uvTransform.z,
                        uvTransform.w, lit, blend, doubleSided, mirrored);
    }
    bool operator<(const DrawKey& o) const { return Tie() < o.Tie(); }
    bool operator==(const DrawKey& o) const { return Tie() == o.Tie(); }
};

// One sub-mesh of one renderer.
struct MeshDraw {
    DrawKey key;
    std::shared_ptr<Mesh> mesh;          // what key.mesh points at, kept alive until drawn
    std::shared_ptr<Texture> texture;    // what key.texture points at
    const Material* material = nullptr;  // the renderer's material for the sub-mesh (null: built-in)
    DrawInstance instance;
};

// World-space geometry built this frame (text, particles, merged meshes).
struct QuadVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec4 color;
};

enum class QuadImage : uint8_t {
    Texture,    // colour from `texture`
    FontAtlas,  // coverage from the font atlas's single channel
};

// A range of the quad indices drawn with one image and blend.
struct QuadDraw {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    QuadImage image = QuadImage::Texture;
    std::shared_ptr<Texture> texture;  // for QuadImage::Texture (null: plain white)
    BlendMode blend = BlendMode::Alpha;
    // Text and particles are unlit and seen from both sides; merged meshes keep their look.
    bool lit = false;
    bool doubleSided = true;
    glm::vec4 uvTransform{1, 1, 0, 0};
    uint32_t meshCount = 0;  // mesh draws merged into it (0: text, particles)
};

// Within a sorting order, transparent meshes go first, then the world text over them (one batch
// per font atlas), then the particles (one batch per image and blend) over both.
enum class TransparentStage : uint8_t { Meshes, Text, Particles };

// Where on screen a draw may leave pixels, in normalised device coordinates: the projected
// corners of its bounds, or the whole plane when a corner lies behind the eye.
struct ScreenRect {
    glm::vec2 min{-1e30f};
    glm::vec2 max{1e30f};

    static ScreenRect Of(const Bounds& bounds, const glm::mat4& viewProjection);
    bool Overlaps(const ScreenRect& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
    void Add(const ScreenRect& o) {
        min = glm::min(min, o.min);
        max = glm::max(max, o.max);
    }
};

// A transparent draw, sorted by `order`, then by `stage`, then back to front by `depth`.
struct TransparentDraw {
    int order = 0;  // the renderer's sortingOrder: higher draws later
    TransparentStage stage = TransparentStage::Meshes;
    float depth = 0.0f;  // along the view, larger is further
    ScreenRect screen;   // text and particles: the whole screen
    bool isQuads = false;
    MeshDraw mesh;   // when !isQuads
    QuadDraw quads;  // when isQuads
};

// One call: the draw at `item` of its list, with `instanceCount` instances from `firstInstance` of
// the instance list (quad draws use the identity, instance 0, and have a count of 0).
struct DrawBatch {
    size_t item = 0;
    size_t firstInstance = 0;
    size_t instanceCount = 0;
};

// The light the surfaces are shaded with: the brightest enabled one, else a soft default.
struct MainLight {
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // where the light travels, unit length
    glm::vec3 color{1.0f};                   // colour times intensity
};

class RenderQueue {
  public:
    RenderQueue();
    ~RenderQueue();

    // Fills the lists for `view` from the scene's renderers and lights, with `particles` (gathered
    // once for the frame) and the scene's clock `time` (seconds; scrolling textures use it).
    void Build(const RenderView& view, const RenderRegistry& registry, const RenderSettings& settings,
               const ParticleList& particles, double time);

    // Opaque draws in draw order, and their batches.
    const std::vector<MeshDraw>& opaque() const { return opaque_; }
    const std::vector<DrawBatch>& opaqueBatches() const { return opaqueBatches_; }
    // Opaque batches too small to be worth a call of their own (few instances of a small mesh),
    // merged on the CPU into world-space geometry of the quad lists: one draw per look, after
    // the opaque batches.
    const std::vector<QuadDraw>& mergedOpaque() const { return mergedOpaque_; }
    // Transparent draws, back to front within each sorting order, and their batches.
    const std::vector<TransparentDraw>& transparent() const { return transparent_; }
    const std::vector<DrawBatch>& transparentBatches() const { return transparentBatches_; }
    // The blob shadows: one draw of the shadow quad with an instance per visible shadow (a count of 0
    // when there are none), and the renderers that cast them, seen by the camera or not.
    const MeshDraw& shadowDraw() const { return shadowDraw_; }
    const DrawBatch& shadowBatch() const { return shadowBatch_; }
    const std::vector<const MeshRenderer*>& shadowCasters() const { return shadowCasters_; }
    // Every batch's instances, the identity first.
    const std::vector<DrawInstance>& instances() const { return instances_; }
    // The quads of world text and particles and the merged meshes, indexed by the quad draws.
    const std::vector<QuadVertex>& quadVertices() const { return quadVertices_; }
    const std::vector<uint32_t>& quadIndices() const { return quadIndices_; }
    const MainLight& light() const { return light_; }

  private:
    struct Look;
    Look LookOf(const Material& material);
    void AddMeshRenderer(const MeshRenderer& renderer, const RenderView& view, const Frustum& frustum,
                         double time);
    void AddText(const TextMesh& text);
    void AddSprites(const ParticleList& particles, const ParticleGroup& group, const RenderView& view);
    void AddTextBatches();
    void AddParticleBatches(const ParticleList& particles, const RenderView& view);
    void AddShadows(const Frustum& frustum, const RenderSettings& settings);
    void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                 const glm::vec3& normal);
    void SortAndBatch(bool merge);
    void MergeSmallOpaqueBatches();
    void GroupTransparentDraws();
    void AppendWorldSpace(const MeshDraw& draw, QuadDraw& into);
    void ChooseLight(const RenderRegistry& registry);

    std::vector<MeshDraw> opaque_;
    std::vector<DrawBatch> opaqueBatches_;
    std::vector<QuadDraw> mergedOpaque_;
    std::vector<TransparentDraw> transparent_;
    std::vector<DrawBatch> transparentBatches_;
    MeshDraw shadowDraw_;
    DrawBatch shadowBatch_;
    std::vector<const MeshRenderer*> shadowCasters_;
    std::vector<Bounds> shadowReceivers_;
    std::vector<DrawInstance> shadowInstances_;
    std::vector<DrawInstance> instances_;
    std::vector<QuadVertex> quadVertices_;
    std::vector<uint32_t> quadIndices_;
    MainLight light_;

    // What the quad batches gather this frame, with where each sorts.
    template <typename T>
    struct Sorted {
        const T* item = nullptr;
        float depth = 0.0f;
        int order = 0;
    };
    std::vector<Sorted<TextMesh>> texts_;
    std::vector<Sorted<ParticleGroup>> particleGroups_;

    std::shared_ptr<Texture> particleDot_;
    std::vector<std::string> warnedShaders_;
};

}  // namespace platform
