/*
 * Turns one frame's visible renderers, texts, particles and lights into sorted draw batches over a
 * shared instance list. Build empties its lists, gathers mesh draws, adds shadow discs, text quads
 * and particle quads, then sorts, optionally merges small draws and picks one light. Batches name
 * draws by index and instances by range, so they are made after sorting. Quads and CPU-merged
 * meshes share one world-space vertex and index buffer, where a draw owns a contiguous index
 * range; one draw's indices must therefore be finished before the next draw starts.
 */
#include "platform/render/render_queue.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace platform {

namespace {

float Luminance(const glm::vec4& c) {
    return c.r * 0.3f + c.g * 0.59f + c.b * 0.11f;
}

// Bit n of the mask stands for layer n: a mask of 5 draws layers 0 and 2. The layer must lie in 0
// to 31, since a wider shift of a 32-bit value is undefined.
bool Drawn(uint32_t cullingMask, int layer) {
    return (cullingMask & (1u << layer)) != 0;
}

// Along the view, larger is further.
float DepthOf(const glm::vec3& point, const RenderView& view) {
    return glm::dot(point - view.position, view.forward);
}

}  // namespace

ScreenRect ScreenRect::Of(const Bounds& bounds, const glm::mat4& viewProjection) {
    // Starts inside out, so the first projected corner sets both min and max.
    ScreenRect r{glm::vec2(1e30f), glm::vec2(-1e30f)};
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the counter pick the signs: corner 5 (binary 101) is +x, -y, +z.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        const glm::vec4 clip = viewProjection * glm::vec4(bounds.center + bounds.extents * sign, 1.0f);
        // A corner level with or behind the eye has no usable projection, and dividing by its w
        // would flip it or throw it far away. One such corner makes the whole box fall back to the
        // default rectangle.
        if (clip.w <= 1e-4f) return ScreenRect{};
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        r.min = glm::min(r.min, ndc);
        r.max = glm::max(r.max, ndc);
    }
    return r;
}

// How a material's shader name is drawn.
struct RenderQueue::Look {
    bool lit = true;
    BlendMode blend = BlendMode::Opaque;
    bool scrolling = false;
    bool known = true;

    // Names match exactly, case included. The listed ones leave `known` at its default of true;
    // the last return clears it so that LookOf can warn while the material still draws as Lit.
    static Look Of(const std::string& shader) {
        if (shader == "Lit" || shader == "Standard") return {true, BlendMode::Opaque, false};
        if (shader == "Unlit") return {false, BlendMode::Opaque, false};
        if (shader == "Transparent") return {true, BlendMode::Alpha, false};
        if (shader == "UnlitTransparent") return {false, BlendMode::Alpha, false};
        if (shader == "Additive") return {false, BlendMode::Additive, false};
        if (shader == "Scrolling") return {true, BlendMode::Opaque, true};
        if (shader == "ScrollingUnlit") return {false, BlendMode::Opaque, true};
        if (shader == "ScrollingTransparent") return {true, BlendMode::Alpha, true};
        return {true, BlendMode::Opaque, false, false};
    }

    glm::vec4 UvTransform(const Material& m, double time) const {
        glm::vec2 tiling = m.mainTextureScale;
        glm::vec2 offset = m.mainTextureOffset;
        if (scrolling) {
            // The property scales the material's own tiling rather than replacing it, and its z
            // and w are ignored.
            const glm::vec4 t = m.GetVector("_Tiling", glm::vec4(1, 1, 0, 0));
            tiling *= glm::vec2(t.x, t.y);
            // The pattern travels towards +v at _SpeedMultiplier tiles a second.
            const float speed = m.GetFloat("_SpeedMultiplier", 1.0f);
            // The wrap is done in double before narrowing, so the scroll stays precise in a long
            // session. 1024 is a whole number of tiles, so a repeating texture does not jump:
            // speed 2 at 600 seconds gives 1200, which wraps to 176.
            offset.y -= static_cast<float>(std::fmod(time * speed, 1024.0));
        }
        return {tiling, offset};
    }
};

// The shadow look is built once and shared by the shadow discs. The plane has edge 1, so an
// instance's scale is directly the disc's width, and the black is in the texture, which leaves the
// instance colour's alpha free to carry the strength. The key holds raw pointers for comparison;
// the shared pointers beside it keep those objects alive.
RenderQueue::RenderQueue() : particleDot_(Texture::Circle(glm::vec4(1.0f), 64, 0.85f)) {
    shadowDraw_.mesh = Mesh::Plane(1.0f, 1);
    shadowDraw_.texture = Texture::Circle(glm::vec4(0, 0, 0, 1), 64, 0.7f);
    shadowDraw_.key.mesh = shadowDraw_.mesh.get();
    shadowDraw_.key.indexCount = static_cast<uint32_t>(shadowDraw_.mesh->indices.size());
    shadowDraw_.key.texture = shadowDraw_.texture.get();
    shadowDraw_.key.lit = false;
    shadowDraw_.key.blend = BlendMode::Alpha;
    shadowDraw_.key.doubleSided = true;
}

RenderQueue::~RenderQueue() = default;

void RenderQueue::Build(const RenderView& view, const RenderRegistry& registry,
                        const RenderSettings& settings, const ParticleList& particles, double time) {
    // The later steps append to these lists, and leftover draws would refer to index ranges and
    // instances of the previous frame.
    opaque_.clear();
    opaqueBatches_.clear();
    mergedOpaque_.clear();
    transparent_.clear();
    transparentBatches_.clear();
    shadowCasters_.clear();
    shadowReceivers_.clear();
    shadowInstances_.clear();
    instances_.clear();
    quadVertices_.clear();
    quadIndices_.clear();

    texts_.clear();
    particleGroups_.clear();

    const Frustum frustum(view.viewProjection);
    for (const RendererComponent* rc : registry.renderers) {
        if (!rc->isVisible()) continue;
        if (!Drawn(view.cullingMask, rc->gameObject().layer())) continue;
        // Texts are only collected here. Their quads are written once the whole list is known,
        // because they must be sorted before they go into the shared buffer.
        if (const auto* text = dynamic_cast<const TextMesh*>(rc)) {
            if (frustum.Visible(text->bounds()) && !text->glyphs().empty())
                texts_.push_back({text, DepthOf(text->transform().position(), view), text->sortingOrder});
            continue;
        }
        // Whatever is not a TextMesh is taken to be a MeshRenderer without a check, so a new kind
        // of renderer component needs its own branch above this line.
        AddMeshRenderer(static_cast<const MeshRenderer&>(*rc), view, frustum, time);
    }
    // Shadows need the complete caster and receiver lists, so they wait for the loop to end. Text
    // and particles must be added before SortAndBatch, which orders them among the transparent
    // meshes.
    AddShadows(frustum, settings);
    AddTextBatches();
    for (const ParticleGroup& group : particles.groups) {
        if (group.spriteCount == 0 || !Drawn(view.cullingMask, group.layer)) continue;
        // The entry points into the caller's particle list, which must stay unchanged while Build
        // runs. Order is 0 for all groups, so depth alone sorts them.
        particleGroups_.push_back({&group, DepthOf(group.origin, view), 0});
    }
    AddParticleBatches(particles, view);
    SortAndBatch(settings.mergeSmallDraws);
    ChooseLight(registry);
}

RenderQueue::Look RenderQueue::LookOf(const Material& m) {
    Look look = Look::Of(m.shader);
    // Warned names are remembered in the queue, so an unknown shader is logged once instead of on
    // each frame and sub-mesh.
    if (!look.known &&
        std::find(warnedShaders_.begin(), warnedShaders_.end(), m.shader) == warnedShaders_.end()) {
        warnedShaders_.push_back(m.shader);
        Log::Warning("unknown shader \"{}\": drawn as Lit", m.shader);
    }
    // An opaque material faded below full alpha blends (fade tweens work on any material).
    if (look.blend == BlendMode::Opaque && m.color.a < 0.999f) look.blend = BlendMode::Alpha;
    return look;
}

void RenderQueue::AddMeshRenderer(const MeshRenderer& mr, const RenderView& view, const Frustum& frustum,
                                  double time) {
    if (!mr.mesh || mr.mesh->indices.empty()) return;
    const Bounds b = mr.bounds();
    // Casters out of view still throw their shadow into it.
    if (mr.castShadows) shadowCasters_.push_back(&mr);
    if (!frustum.Visible(b)) return;
    const glm::mat4& model = mr.transform().localToWorldMatrix();
    // A negative determinant means the transform turns triangles inside out. Scale (-1, 1, 1) does
    // so, while (-1, -1, 1) is a plain half turn and does not.
    const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
    bool opaqueAll = true;
    for (int s = 0; s < mr.mesh->subMeshCount(); ++s) {
        const SubMesh sub = mr.mesh->GetSubMesh(s);
        if (sub.indexCount == 0) continue;
        // This is the const lookup, which clamps: a mesh with more sub-meshes than the renderer
        // has materials reuses the last material.
        const Material& mat = mr.material(s);
        const Look look = LookOf(mat);
        MeshDraw d;
        d.key.mesh = mr.mesh.get();
        d.key.firstIndex = sub.firstIndex;
        d.key.indexCount = sub.indexCount;
        d.key.texture = mat.mainTexture ? mat.mainTexture.get() : nullptr;
        d.key.uvTransform = look.UvTransform(mat, time);
        d.key.lit = look.lit;
        d.key.blend = look.blend;
        d.key.doubleSided = mat.GetFloat("_DoubleSided", 0.0f) > 0.5f;
        d.key.mirrored = mirrored;
        d.mesh = mr.mesh;
        d.texture = mat.mainTexture;
        d.material = &mat;
        d.instance = {model, mat.color};
        if (look.blend == BlendMode::Opaque) {
            opaque_.push_back(std::move(d));
        } else {
            opaqueAll = false;
            TransparentDraw item;
            item.order = mr.sortingOrder;
            // Depth and rectangle come from the box of the whole mesh, so a renderer's transparent
            // sub-meshes tie and the stable sort leaves them in sub-mesh order.
            item.depth = DepthOf(b.center, view);
            item.screen = ScreenRect::Of(b, view.viewProjection);
            item.mesh = std::move(d);
            transparent_.push_back(std::move(item));
        }
    }
    // A receiver is in view, has no blended sub-mesh and casts no shadow itself. One faded
    // sub-mesh is enough to stop the renderer from catching discs.
    if (mr.receiveShadows && opaqueAll && !mr.castShadows) shadowReceivers_.push_back(b);
}

// Corners run around the quad, and both triangles share the diagonal from corner 0 to corner 2.
// With 8 vertices already stored, the indices added are 8, 9, 10 and 8, 10, 11.
void RenderQueue::AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color,
                          const glm::vec3& normal) {
    const uint32_t base = static_cast<uint32_t>(quadVertices_.size());
    for (int i = 0; i < 4; ++i)
        quadVertices_.push_back({corners[i], normal, uvs[i], color});
    quadIndices_.insert(quadIndices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void RenderQueue::AddText(const TextMesh& text) {
    const auto& glyphs = text.glyphs();
    const glm::mat4& m = text.transform().localToWorldMatrix();
    // Glyphs lie in the local plane z = 0 and face -z; w = 0 keeps the translation out of the
    // normal.
    const glm::vec3 normal = glm::normalize(glm::vec3(m * glm::vec4(0, 0, -1, 0)));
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
    // The outline: the glyphs eight times around, under the text.
    if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
        // The copies sit 45 degrees apart on a circle of radius outlineWidth, in the text's local
        // units, so the outline scales with the text. Width 0.1 gives offsets (0.1, 0), then about
        // (0.071, 0.071), and so on. An outlined glyph costs nine quads instead of one.
        const float w = text.outlineWidth;
        for (int i = 0; i < 8; ++i) {
            const float a = 3.14159265f * 0.25f * static_cast<float>(i);
            emit({std::cos(a) * w, std::sin(a) * w}, text.outlineColor);
        }
    }
    emit({0, 0}, text.color);
}

void RenderQueue::AddSprites(const ParticleList& particles, const ParticleGroup& group,
                             const RenderView& view) {
    const glm::vec3 normal = -view.forward;
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (uint32_t i = 0; i < group.spriteCount; ++i) {
        const ParticleSprite& p = particles.sprites[group.firstSprite + i];
        const float half = p.size * 0.5f;
        const float a = glm::radians(p.rotation);
        // r and u are the view's right and up axes turned by the particle's rotation and scaled to
        // half its size, so the quad faces the view. At 90 degrees r points along the view's up
        // and u along its left.
        const glm::vec3 r = (view.right * std::cos(a) + view.up * std::sin(a)) * half;
        const glm::vec3 u = (-view.right * std::sin(a) + view.up * std::cos(a)) * half;
        const glm::vec3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                p.position - r + u};
        AddQuad(c, uv, p.color, normal);
    }
}

namespace {

// Back to front within each sorting order, the order kept among equals.
template <typename T>
void SortBackToFront(std::vector<T>& list) {
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) {
        if (a.order != b.order) return a.order < b.order;
        return a.depth > b.depth;
    });
}

}  // namespace

// All visible text in one draw per sorting order (one font atlas), its quads back to front so that
// nearer text covers farther text; the batch goes over the transparent meshes of its order.
void RenderQueue::AddTextBatches() {
    SortBackToFront(texts_);
    for (size_t i = 0; i < texts_.size();) {
        const uint32_t first = static_cast<uint32_t>(quadIndices_.size());
        size_t j = i;
        // Takes the run of texts with the same order. Orders 0, 0, 1 give two draws, the first
        // holding two texts.
        for (; j < texts_.size() && texts_[j].order == texts_[i].order; ++j)
            AddText(*texts_[j].item);
        TransparentDraw item;
        item.isQuads = true;
        item.stage = TransparentStage::Text;
        item.order = texts_[i].order;
        // The run is sorted back to front, so its last entry is the nearest text.
        item.depth = texts_[j - 1].depth;
        item.quads = {first, static_cast<uint32_t>(quadIndices_.size()) - first, QuadImage::FontAtlas,
                      nullptr, BlendMode::Alpha};
        transparent_.push_back(std::move(item));
        i = j;
    }
}

// The particles in one draw per look (image and blend), each look's systems back to front; the
// looks are drawn in the order of their nearest system, over the meshes and the text.
void RenderQueue::AddParticleBatches(const ParticleList& particles, const RenderView& view) {
    SortBackToFront(particleGroups_);
    std::vector<bool> done(particleGroups_.size(), false);
    for (size_t i = 0; i < particleGroups_.size(); ++i) {
        if (done[i]) continue;
        // The lead is the farthest system not yet drawn, and the inner loop gathers the others of
        // its look, marking them done. With systems A, B, A at depths 30, 20 and 10, A becomes one
        // draw at depth 10 and B one at 20, so B is drawn first and the far A system ends up over
        // it.
        const ParticleGroup& lead = *particleGroups_[i].item;
        const uint32_t first = static_cast<uint32_t>(quadIndices_.size());
        float nearest = particleGroups_[i].depth;
        for (size_t j = i; j < particleGroups_.size(); ++j) {
            const ParticleGroup& g = *particleGroups_[j].item;
            if (done[j] || g.texture != lead.texture || g.additive != lead.additive) continue;
            done[j] = true;
            nearest = particleGroups_[j].depth;
            AddSprites(particles, g, view);
        }
        TransparentDraw item;
        item.isQuads = true;
        item.stage = TransparentStage::Particles;
        item.depth = nearest;
        item.quads = {first, static_cast<uint32_t>(quadIndices_.size()) - first, QuadImage::Texture,
                      lead.texture ? lead.texture : particleDot_,
                      lead.additive ? BlendMode::Additive : BlendMode::Alpha};
        transparent_.push_back(std::move(item));
    }
}

// A soft dark disc on the highest receiving surface under each caster, fading as the caster rises.
void RenderQueue::AddShadows(const Frustum& frustum, const RenderSettings& settings) {
    for (const MeshRenderer* c : shadowCasters_) {
        const Bounds b = c->bounds();
        const glm::vec3 lo = b.min();
        float ground = -1e30f;
        for (const Bounds& rb : shadowReceivers_) {
            const glm::vec3 rlo = rb.min(), rhi = rb.max();
            // The caster's centre must lie above the receiver's box in x and z; overlapping edges
            // do not count.
            if (b.center.x < rlo.x || b.center.x > rhi.x || b.center.z < rlo.z || b.center.z > rhi.z)
                continue;
            // The tolerance of 0.05 lets an object that has sunk slightly into its floor still
            // find it. Among the surfaces that qualify, the highest wins.
            if (rhi.y <= lo.y + 0.05f && rhi.y > ground) ground = rhi.y;
        }
        if (ground < -1e29f) continue;
        // A caster 1 wide and 1.5 above the ground gets a fade of 0.5 and a disc of 1 * (1.3 +
        // 0.225) = 1.525. From 3 units up the fade is 0 and no disc is made.
        const float height = lo.y - ground;
        const float fade = std::clamp(1.0f - height / 3.0f, 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        const float size = std::max(b.extents.x, b.extents.z) * 2.0f * (1.3f + height * 0.15f);
        const Bounds disc{{b.center.x, ground, b.center.z}, {size * 0.5f, 0.0f, size * 0.5f}};
        if (!frustum.Visible(disc)) continue;
        // Lifted by 0.01 so that the disc does not fight with the surface for the same depth.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(b.center.x, ground + 0.01f, b.center.z));
        m = glm::scale(m, glm::vec3(size, 1.0f, size));
        shadowInstances_.push_back({m, glm::vec4(1, 1, 1, settings.shadowStrength * fade)});
    }
}

namespace {

// A run of draws with fewer vertices than this together is merged on the CPU; larger ones stay
// instanced, so the per-frame copying stays small.
constexpr size_t kMergedVertexLimit = 2048;

// What merged draws must share: everything of the draw key but the mesh and the mirroring (the
// merge turns mirrored triangles round).
bool SameLook(const DrawKey& a, const DrawKey& b) {
    return a.texture == b.texture && a.uvTransform == b.uvTransform && a.lit == b.lit && a.blend == b.blend &&
           a.doubleSided == b.doubleSided;
}

// Counts the whole mesh even for a single sub-mesh, because AppendWorldSpace copies all its
// vertices.
size_t VerticesOf(const MeshDraw& d) {
    return d.mesh->positions.size();
}

// An empty quad draw, at the end of the quad indices, with the look of `lead`.
QuadDraw MergedDraw(const MeshDraw& lead, uint32_t firstIndex) {
    // The index count is left for AppendWorldSpace to fill in, which measures from firstIndex to
    // the end of the buffer.
    QuadDraw draw;
    draw.firstIndex = firstIndex;
    draw.texture = lead.texture;
    draw.blend = lead.key.blend;
    draw.lit = lead.key.lit;
    draw.doubleSided = lead.key.doubleSided;
    draw.uvTransform = lead.key.uvTransform;
    return draw;
}

}  // namespace

void RenderQueue::SortAndBatch(bool merge) {
    // Instance 0 is an identity transform in white. Quad batches point at it, as their vertices
    // are already in world space and carry their colour.
    instances_.push_back({glm::mat4(1.0f), glm::vec4(1.0f)});

    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const MeshDraw& a, const MeshDraw& b) { return a.key < b.key; });
    for (size_t i = 0; i < opaque_.size(); ++i) {
        // Sorting has put equal keys side by side, so comparing with the current batch's first
        // draw is enough: keys A, A, B give a batch of two and a batch of one.
        if (opaqueBatches_.empty() || !(opaque_[opaqueBatches_.back().item].key == opaque_[i].key))
            opaqueBatches_.push_back({i, 0, 0});
        opaqueBatches_.back().instanceCount++;
    }
    if (merge) MergeSmallOpaqueBatches();
    for (DrawBatch& b : opaqueBatches_) {
        // Instance ranges are assigned after merging, so draws that were merged on the CPU take no
        // place in the instance list.
        b.firstInstance = instances_.size();
        for (size_t k = b.item; k < b.item + b.instanceCount; ++k)
            instances_.push_back(opaque_[k].instance);
    }

    shadowBatch_ = {0, instances_.size(), shadowInstances_.size()};
    instances_.insert(instances_.end(), shadowInstances_.begin(), shadowInstances_.end());

    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const TransparentDraw& a, const TransparentDraw& b) {
                         // Sorting order outranks stage, and stage outranks depth: a mesh with a
                         // higher order is drawn after text with a lower one, however far away it
                         // is.
                         if (a.order != b.order) return a.order < b.order;
                         if (a.stage != b.stage) return a.stage < b.stage;
                         return a.depth > b.depth;
                     });
    if (merge) GroupTransparentDraws();
    // Only neighbours join: a run of equal mesh draws with nothing between them.
    for (size_t i = 0; i < transparent_.size(); ++i) {
        const TransparentDraw& t = transparent_[i];
        if (t.isQuads) {
            transparentBatches_.push_back({i, 0, 0});
            continue;
        }
        // Quad draws add no instances and always end a run, so a batch's instances stay
        // contiguous. The sequence A, A, B, A gives three batches; joining the last A to the first
        // two would draw it too early.
        const bool joins = !transparentBatches_.empty() &&
                           !transparent_[transparentBatches_.back().item].isQuads &&
                           transparent_[transparentBatches_.back().item].mesh.key == t.mesh.key;
        if (!joins) transparentBatches_.push_back({i, instances_.size(), 0});
        instances_.push_back(t.mesh.instance);
        transparentBatches_.back().instanceCount++;
    }
}

// Every small batch of a look goes into one merged draw; the looks come in the order of their
// first small batch (opaque: the order only settles exact ties in depth). The batches kept keep
// their order.
void RenderQueue::MergeSmallOpaqueBatches() {
    // The limit applies to each batch by itself: 85 instances of a 24-vertex mesh (2040) are
    // merged, 86 (2064) stay instanced. A merged draw made of several small batches may exceed it.
    auto small = [&](const DrawBatch& b) {
        return VerticesOf(opaque_[b.item]) * b.instanceCount < kMergedVertexLimit;
    };
    std::vector<DrawBatch> kept;
    std::vector<bool> merged(opaqueBatches_.size(), false);
    for (size_t i = 0; i < opaqueBatches_.size(); ++i) {
        if (merged[i]) continue;
        if (!small(opaqueBatches_[i])) {
            kept.push_back(opaqueBatches_[i]);
            continue;
        }
        const MeshDraw& lead = opaque_[opaqueBatches_[i].item];
        QuadDraw draw = MergedDraw(lead, static_cast<uint32_t>(quadIndices_.size()));
        // Starting at i includes the lead itself, so a small batch with no partner still becomes a
        // merged draw. It must then leave opaqueBatches_, or it would be drawn twice.
        for (size_t j = i; j < opaqueBatches_.size(); ++j) {
            const DrawBatch& b = opaqueBatches_[j];
            if (merged[j] || !small(b) || !SameLook(opaque_[b.item].key, lead.key)) continue;
            merged[j] = true;
            for (size_t k = b.item; k < b.item + b.instanceCount; ++k)
                AppendWorldSpace(opaque_[k], draw);
        }
        mergedOpaque_.push_back(std::move(draw));
    }
    opaqueBatches_ = std::move(kept);
}

// Transparent draws are drawn back to front, but the order matters only where they cover the same
// pixels: a draw may go ahead of draws whose screen rectangles it does not touch, to join an
// earlier group of its look. A group of one mesh stays an instanced batch; a small group of several
// meshes becomes one merged draw, its vertices in drawing order (which the GPU keeps).
void RenderQueue::GroupTransparentDraws() {
    struct Group {
        std::vector<size_t> members;
        ScreenRect rect;
        size_t vertices = 0;
        bool severalMeshes = false;
    };
    std::vector<Group> groups;
    for (size_t i = 0; i < transparent_.size(); ++i) {
        const TransparentDraw& t = transparent_[i];
        Group* into = nullptr;
        // Walks from the newest group to the oldest. Looks are compared before rectangles, because
        // joining a group puts the draw after its members and so keeps their order even where they
        // overlap. With draws A1, B, A2, A2 passes B and joins A1 if it does not touch B's
        // rectangle; otherwise it opens a new group. Quad draws skip the search and stand alone.
        for (size_t g = groups.size(); !t.isQuads && g-- > 0;) {
            Group& group = groups[g];
            const TransparentDraw& lead = transparent_[group.members.front()];
            if (!lead.isQuads && SameLook(lead.mesh.key, t.mesh.key)) {
                // A group of one identical key may grow without limit, since it costs no copying.
                // Adding a different mesh turns the group into a CPU merge, so the total must then
                // stay below the limit.
                const bool instanced = !group.severalMeshes && lead.mesh.key == t.mesh.key;
                if (instanced || group.vertices + VerticesOf(t.mesh) < kMergedVertexLimit) {
                    into = &group;
                    break;
                }
            }
            if (group.rect.Overlaps(t.screen)) break;
        }
        if (!into) {
            groups.emplace_back();
            into = &groups.back();
            into->rect = t.screen;
        } else {
            // The rectangle grows to cover the new member too, so later draws are tested against
            // everything the group holds.
            into->rect.Add(t.screen);
            into->severalMeshes =
                into->severalMeshes || !(transparent_[into->members.front()].mesh.key == t.mesh.key);
        }
        into->members.push_back(i);
        if (!t.isQuads) into->vertices += VerticesOf(t.mesh);
    }

    std::vector<TransparentDraw> out;
    out.reserve(transparent_.size());
    for (const Group& group : groups) {
        // Each index belongs to exactly one group, so moving the draws out here leaves the members
        // of later groups intact.
        if (!group.severalMeshes) {
            for (size_t i : group.members)
                out.push_back(std::move(transparent_[i]));
            continue;
        }
        const TransparentDraw& lead = transparent_[group.members.front()];
        TransparentDraw merged;
        merged.order = lead.order;
        merged.stage = lead.stage;
        merged.depth = lead.depth;
        merged.screen = group.rect;
        // Marked as quads so that SortAndBatch gives it a batch of its own with no instances.
        merged.isQuads = true;
        merged.quads = MergedDraw(lead.mesh, static_cast<uint32_t>(quadIndices_.size()));
        for (size_t i : group.members)
            AppendWorldSpace(transparent_[i].mesh, merged.quads);
        out.push_back(std::move(merged));
    }
    // The groups' order is now the drawing order. Sorting by depth again would undo the grouping,
    // so the batching that follows only joins neighbours.
    transparent_ = std::move(out);
}

// The draw's sub-mesh in world space, as the surface program would place it, added to `into` (which
// ends at the end of the quad indices): normals through the inverse scale, the tint folded into the
// vertex colours, mirrored triangles turned round. All the mesh's vertices are copied (the
// sub-mesh indexes into them).
void RenderQueue::AppendWorldSpace(const MeshDraw& d, QuadDraw& into) {
    const Mesh& mesh = *d.mesh;
    const glm::mat4& model = d.instance.model;
    const glm::mat3 m(model);
    // Dividing by the squared scale and then applying the matrix leaves one division by the scale,
    // which keeps normals perpendicular on stretched meshes. With scale (2, 1, 1), the normal (1,
    // 1, 0) becomes (0.25, 1, 0) and then (0.5, 1, 0). The length is not restored here. The lower
    // bound avoids dividing by zero when an axis is scaled flat.
    const glm::vec3 s2(glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2]));
    const glm::vec3 inverseScale2 = 1.0f / glm::max(s2, glm::vec3(1e-12f));
    const uint32_t base = static_cast<uint32_t>(quadVertices_.size());
    for (size_t v = 0; v < mesh.positions.size(); ++v) {
        QuadVertex out;
        out.position = glm::vec3(model * glm::vec4(mesh.positions[v], 1.0f));
        // Missing arrays get defaults: normal up, uv zero, colour white.
        out.normal = m * ((v < mesh.normals.size() ? mesh.normals[v] : glm::vec3(0, 1, 0)) * inverseScale2);
        out.uv = v < mesh.uvs.size() ? mesh.uvs[v] : glm::vec2(0.0f);
        out.color = (v < mesh.colors.size() ? mesh.colors[v] : glm::vec4(1.0f)) * d.instance.color;
        quadVertices_.push_back(out);
    }
    const bool flip = d.key.mirrored;
    const uint32_t end = d.key.firstIndex + d.key.indexCount;
    // Leftover indices that do not make a full triangle are dropped. A mirrored triangle (a, b, c)
    // is written as (a, c, b) to face outwards again.
    for (uint32_t i = d.key.firstIndex; i + 3 <= end; i += 3) {
        quadIndices_.push_back(base + mesh.indices[i]);
        quadIndices_.push_back(base + mesh.indices[i + (flip ? 2 : 1)]);
        quadIndices_.push_back(base + mesh.indices[i + (flip ? 1 : 2)]);
    }
    // Measured rather than added up, so repeated calls extend the same draw: from firstIndex 60,
    // two pieces of 36 indices give 36, then 72.
    into.indexCount = static_cast<uint32_t>(quadIndices_.size()) - into.firstIndex;
    into.meshCount++;
}

void RenderQueue::ChooseLight(const RenderRegistry& registry) {
    const Light* best = nullptr;
    // Starting below zero lets a light of intensity 0 win over having no light, which keeps a
    // scene dark when its one light is turned down. White at intensity 1 scores 1 and pure green
    // at 1.5 scores 0.885, so white is chosen; on a tie the earlier light stays.
    float bestPower = -1.0f;
    for (const Light* l : registry.lights) {
        if (!l->enabled() || l->IsDestroyed() || !l->gameObject().activeInHierarchy()) continue;
        const float power = Luminance(l->color) * l->intensity;
        if (power > bestPower) {
            bestPower = power;
            best = l;
        }
    }
    // With no active light, the scene gets a white one shining down at a slant.
    light_.direction = glm::normalize(glm::vec3(0.35f, -0.85f, 0.4f));
    light_.color = glm::vec3(1.0f);
    if (best) {
        light_.direction = glm::normalize(best->direction());
        light_.color = glm::vec3(best->color) * best->intensity;
    }
}

}  // namespace platform
