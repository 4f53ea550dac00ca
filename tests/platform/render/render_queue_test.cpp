// The render queue, without a GL context: what a camera's frame would draw, in which order and
// in which batches.
#include "platform/render/render_queue.h"

#include <gtest/gtest.h>

#include <iterator>

#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_registry.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

// A camera at the origin looking along +z, and helpers to place things and build its queue.
class RenderQueueFixture : public ::testing::Test {
  protected:
    void SetUp() override { camera = &scene.CreateGameObject("Camera").AddComponent<Camera>(); }

    MeshRenderer& Add(const std::shared_ptr<Mesh>& mesh, glm::vec3 position, const Material& material) {
        GameObject& go = scene.CreateGameObject("Thing");
        go.transform().SetPosition(position);
        return go.AddComponent<MeshRenderer>(mesh, material);
    }
    MeshRenderer& AddCube(glm::vec3 position, const Material& material = Material("Lit")) {
        return Add(Mesh::Builtin(PrimitiveType::Cube), position, material);
    }
    const RenderQueue& Build() {
        particles.Clear();
        for (const ParticleSystem* ps : RenderRegistry::Of(scene).particleSystems)
            if (ps->isActiveAndEnabled()) ps->AppendTo(particles);
        queue.Build(camera->renderView(), RenderRegistry::Of(scene), RenderSettings::Of(scene), particles,
                    scene.time().time);
        return queue;
    }
    static glm::vec3 PositionOf(const DrawInstance& instance) { return glm::vec3(instance.model[3]); }
    // One instanced batch for each mesh and look, as the backend would draw without merging.
    void KeepDrawsApart() { RenderSettings::Of(scene).mergeSmallDraws = false; }

    Scene scene;
    Camera* camera = nullptr;
    ParticleList particles;
    RenderQueue queue;
};

TEST_F(RenderQueueFixture, QueuesOnlyWhatTheCameraSeesOnItsLayers) {
    KeepDrawsApart();
    AddCube({0, 0, 5});
    AddCube({0, 0, -5});    // behind the camera
    AddCube({60, 0, 5});    // far outside the side of the view
    AddCube({0, 0, 2000});  // past the far plane
    AddCube({0, 1, 5}).gameObject().SetLayer(3);
    camera->cullingMask = ~(1u << 3);
    MeshRenderer& off = AddCube({1, 0, 5});
    off.SetEnabled(false);
    scene.CreateGameObject("Label").AddComponent<TextMesh>("7").transform().SetPosition({0, 0, -4});

    const RenderQueue& q = Build();
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(PositionOf(q.opaque()[0].instance), glm::vec3(0, 0, 5));
    EXPECT_TRUE(q.transparent().empty());  // the label behind the camera brings no quads
    EXPECT_TRUE(q.quadIndices().empty());

    // Turned round, the camera sees what was behind it.
    camera->transform().SetEulerAngles({0, 180, 0});
    Build();
    ASSERT_EQ(q.opaque().size(), 1u);
    EXPECT_EQ(PositionOf(q.opaque()[0].instance), glm::vec3(0, 0, -5));
    EXPECT_EQ(q.transparent().size(), 1u);
}

TEST_F(RenderQueueFixture, TransparentDrawsGoBackToFrontWithinTheirSortingOrder) {
    const auto& quad = Mesh::Builtin(PrimitiveType::Quad);
    Add(quad, {0, 0, 3}, Material("Transparent", glm::vec4(1, 0, 0, 1)));
    Add(quad, {0, 0, 9}, Material("Transparent", glm::vec4(0, 1, 0, 1)));
    Add(quad, {0, 0, 2}, Material("Transparent", glm::vec4(0, 0, 1, 1))).sortingOrder = -1;
    Add(quad, {0, 0, 6}, Material("Lit", glm::vec4(1, 1, 1, 0.5f)));  // faded: blended too
    Add(quad, {0, 0, 1}, Material("Additive", glm::vec4(1, 1, 0, 1))).sortingOrder = 2;
    AddCube({0, 0, 7});  // opaque: not among them

    const RenderQueue& q = Build();
    const struct {
        int order;
        float depth;
    } expected[] = {{-1, 2}, {0, 9}, {0, 6}, {0, 3}, {2, 1}};
    ASSERT_EQ(q.transparent().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(q.transparent()[i].order, expected[i].order) << i;
        EXPECT_NEAR(q.transparent()[i].depth, expected[i].depth, 1e-5f) << i;
    }
    EXPECT_EQ(q.transparent()[2].mesh.key.blend, BlendMode::Alpha);
    EXPECT_EQ(q.transparent()[4].mesh.key.blend, BlendMode::Additive);
    ASSERT_EQ(q.opaque().size(), 1u);
}

TEST_F(RenderQueueFixture, AllWorldTextIsOneBatchBackToFrontOverTheTransparentMeshes) {
    Add(Mesh::Builtin(PrimitiveType::Quad), {0, 0, 3}, Material("Transparent", glm::vec4(1, 0, 0, 0.5f)));
    // Added near first: the batch must still hold the far text's quads before the near one's.
    scene.CreateGameObject("Near").AddComponent<TextMesh>("1").transform().SetPosition({0, 0, 2});
    scene.CreateGameObject("Far").AddComponent<TextMesh>("22").transform().SetPosition({0, 0, 9});
    auto& later = scene.CreateGameObject("Later").AddComponent<TextMesh>("3");
    later.sortingOrder = 1;
    later.transform().SetPosition({0, 0, 12});

    const RenderQueue& q = Build();
    ASSERT_EQ(q.transparent().size(), 3u);
    // The panel first although text lies behind it, then one batch of the two texts of order 0,
    // then the text of the higher order however far it is.
    EXPECT_FALSE(q.transparent()[0].isQuads);
    const TransparentDraw& words = q.transparent()[1];
    ASSERT_TRUE(words.isQuads);
    EXPECT_EQ(words.quads.image, QuadImage::FontAtlas);
    EXPECT_EQ(words.quads.indexCount, 3u * 6);  // "22" and "1"
    EXPECT_NEAR(q.quadVertices()[q.quadIndices()[words.quads.firstIndex]].position.z, 9.0f, 1e-4f);
    EXPECT_NEAR(q.quadVertices()[q.quadIndices()[words.quads.firstIndex + 2 * 6]].position.z, 2.0f, 1e-4f);
    ASSERT_TRUE(q.transparent()[2].isQuads);
    EXPECT_EQ(q.transparent()[2].order, 1);
    EXPECT_EQ(q.transparentBatches().size(), 3u);
}

TEST_F(RenderQueueFixture, ParticlesAreOneBatchPerLookOverTheText) {
    struct System {
        float z;
        bool additive;
    };
    // Two looks interleaved in depth: each look is one batch, its systems back to front.
    const System systems[] = {{4, true}, {8, false}, {6, true}, {10, false}, {5, true}};
    for (const System& s : systems) {
        GameObject& go = scene.CreateGameObject("Burst");
        go.transform().SetPosition({0, 0, s.z});
        go.SetActive(false);
        auto& ps = go.AddComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.startSpeed = {0.0f, 0.0f};
        ps.additive = s.additive;
        go.SetActive(true);
        ps.Emit(2);
    }
    scene.CreateGameObject("Label").AddComponent<TextMesh>("7").transform().SetPosition({0, 0, 1});

    const RenderQueue& q = Build();
    ASSERT_EQ(q.transparent().size(), 3u);
    EXPECT_EQ(q.transparent()[0].quads.image, QuadImage::FontAtlas);  // the text, nearest of all, first
    // The alpha look's nearest system (8) is further than the additive look's (4): drawn first.
    const QuadDraw& soft = q.transparent()[1].quads;
    const QuadDraw& glow = q.transparent()[2].quads;
    EXPECT_EQ(soft.blend, BlendMode::Alpha);
    EXPECT_EQ(glow.blend, BlendMode::Additive);
    ASSERT_EQ(soft.indexCount, 2u * 2 * 6);
    ASSERT_EQ(glow.indexCount, 3u * 2 * 6);
    auto zOf = [&](const QuadDraw& d, int sprite) {
        return q.quadVertices()[q.quadIndices()[d.firstIndex + static_cast<uint32_t>(sprite) * 6]].position.z;
    };
    EXPECT_NEAR(zOf(soft, 0), 10.0f, 1e-4f);
    EXPECT_NEAR(zOf(soft, 2), 8.0f, 1e-4f);
    EXPECT_NEAR(zOf(glow, 0), 6.0f, 1e-4f);
    EXPECT_NEAR(zOf(glow, 2), 5.0f, 1e-4f);
    EXPECT_NEAR(zOf(glow, 4), 4.0f, 1e-4f);
}

TEST_F(RenderQueueFixture, EqualMeshAndMaterialShareOneBatchOfInstances) {
    KeepDrawsApart();
    const Material lit("Lit");
    MeshRenderer& a = AddCube({-1, 0, 5}, lit);
    Add(Mesh::Builtin(PrimitiveType::Sphere), {0, 0, 5}, lit);
    AddCube({1, 0, 5}, lit).material().color = {1, 0, 0, 1};  // a tint is per instance
    Material checked("Lit");
    checked.mainTexture = Texture::Checker({1, 1, 1, 1}, {0, 0, 0, 1});
    AddCube({0, 1, 5}, checked);

    const RenderQueue& q = Build();
    ASSERT_EQ(q.opaqueBatches().size(), 3u);
    const DrawBatch* cubes = nullptr;
    for (const DrawBatch& b : q.opaqueBatches()) {
        const MeshDraw& d = q.opaque()[b.item];
        if (d.mesh == a.mesh && !d.texture) {
            cubes = &b;
        } else {
            EXPECT_EQ(b.instanceCount, 1u);  // the sphere, the textured cube
        }
    }
    ASSERT_NE(cubes, nullptr);
    ASSERT_EQ(cubes->instanceCount, 2u);
    const DrawInstance& first = q.instances()[cubes->firstInstance];
    const DrawInstance& second = q.instances()[cubes->firstInstance + 1];
    EXPECT_EQ(PositionOf(first), glm::vec3(-1, 0, 5));
    EXPECT_EQ(PositionOf(second), glm::vec3(1, 0, 5));
    EXPECT_EQ(second.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(q.instances()[0].model, glm::mat4(1.0f));  // the quads' identity comes first
}

TEST_F(RenderQueueFixture, TransparentBatchesJoinOnlyNeighboursInDepth) {
    KeepDrawsApart();
    const auto& quad = Mesh::Builtin(PrimitiveType::Quad);
    const Material glass("Transparent", glm::vec4(1, 1, 1, 0.5f));
    Add(quad, {0, 0, 8}, glass);
    Add(quad, {0, 0, 7}, glass);
    Add(quad, {0, 0, 4}, glass);
    // Something else between the pair and the third: joining across it would draw out of order.
    Add(Mesh::Builtin(PrimitiveType::Sphere), {0, 0, 5}, glass);

    const RenderQueue& q = Build();
    ASSERT_EQ(q.transparentBatches().size(), 3u);
    EXPECT_EQ(q.transparentBatches()[0].instanceCount, 2u);
    EXPECT_EQ(q.transparentBatches()[1].instanceCount, 1u);
    EXPECT_EQ(q.transparentBatches()[2].instanceCount, 1u);
    EXPECT_EQ(PositionOf(q.instances()[q.transparentBatches()[2].firstInstance]), glm::vec3(0, 0, 4));
}

// The triangles of a merged draw, in world space.
struct WorldTriangle {
    glm::vec3 a, b, c;
    glm::vec3 normal;  // the first corner's vertex normal
    glm::vec4 color;
};

std::vector<WorldTriangle> TrianglesOf(const RenderQueue& q, const QuadDraw& d) {
    std::vector<WorldTriangle> out;
    for (uint32_t i = d.firstIndex; i + 3 <= d.firstIndex + d.indexCount; i += 3) {
        const QuadVertex& a = q.quadVertices()[q.quadIndices()[i]];
        const QuadVertex& b = q.quadVertices()[q.quadIndices()[i + 1]];
        const QuadVertex& c = q.quadVertices()[q.quadIndices()[i + 2]];
        out.push_back({a.position, b.position, c.position, a.normal, a.color});
    }
    return out;
}

// Which way a triangle turns about its own normal: the same for every front face of one mesh,
// mirrored or not, once merged.
float Winding(const WorldTriangle& t) {
    return glm::dot(glm::cross(t.b - t.a, t.c - t.a), t.normal);
}

TEST_F(RenderQueueFixture, SmallOpaqueBatchesMergeIntoOneDrawPerLook) {
    const Material lit("Lit");
    AddCube({-1, 0, 5}, lit);
    Add(Mesh::Builtin(PrimitiveType::Sphere), {0, 0, 5}, Material("Lit", glm::vec4(1, 0, 0, 1)));
    MeshRenderer& mirrored = AddCube({1, 0, 5}, lit);
    mirrored.transform().SetLocalScale({-1, 2, 1});
    Material checked("Lit");
    checked.mainTexture = Texture::Checker({1, 1, 1, 1}, {0, 0, 0, 1});
    AddCube({0, 1, 5}, checked);
    AddCube({0, 2, 5}, checked).material().mainTextureScale = {2, 2};  // other tiling: other look
    AddCube({0, -1, 5}, Material("Unlit"));
    Material bothSides("Lit");
    bothSides.SetFloat("_DoubleSided", 1.0f);
    AddCube({0, -2, 5}, bothSides);
    // A batch big enough is cheaper instanced than copied every frame: it stays a batch.
    for (int i = 0; i < 100; ++i)
        Add(Mesh::Builtin(PrimitiveType::Cylinder), {-2.0f + 0.04f * static_cast<float>(i), 1.5f, 8}, lit)
            .transform()
            .SetLocalScale(glm::vec3(0.03f));

    const RenderQueue& q = Build();
    ASSERT_EQ(q.opaqueBatches().size(), 1u);
    EXPECT_EQ(q.opaqueBatches()[0].instanceCount, 100u);
    // White lit (cube, sphere, mirrored cube), the two checkered tilings, unlit, double-sided.
    ASSERT_EQ(q.mergedOpaque().size(), 5u);
    struct Look {
        bool textured;
        glm::vec2 tiling;
        bool lit;
        bool doubleSided;
        uint32_t meshes;
    };
    const Look looks[] = {{false, {1, 1}, true, false, 3},
                          {true, {1, 1}, true, false, 1},
                          {true, {2, 2}, true, false, 1},
                          {false, {1, 1}, false, false, 1},
                          {false, {1, 1}, true, true, 1}};
    for (const Look& look : looks) {
        int found = 0;
        for (const QuadDraw& d : q.mergedOpaque()) {
            if ((d.texture != nullptr) != look.textured || glm::vec2(d.uvTransform) != look.tiling ||
                d.lit != look.lit || d.doubleSided != look.doubleSided)
                continue;
            ++found;
            EXPECT_EQ(d.meshCount, look.meshes);
            EXPECT_EQ(d.blend, BlendMode::Opaque);
            EXPECT_EQ(d.image, QuadImage::Texture);
        }
        EXPECT_EQ(found, 1) << look.textured << look.tiling.x << look.lit << look.doubleSided;
    }

    // In world space as the instance would place it, the tint in the vertices, and every face of
    // the mirrored cube turned round so that it winds as the plain cube's do.
    const QuadDraw* white = nullptr;
    for (const QuadDraw& d : q.mergedOpaque())
        if (d.meshCount == 3) white = &d;
    ASSERT_NE(white, nullptr);
    const auto triangles = TrianglesOf(q, *white);
    ASSERT_EQ(triangles.size(), 12u + Mesh::Builtin(PrimitiveType::Sphere)->indices.size() / 3 + 12u);
    float plainWinding = 0.0f, mirroredWinding = 0.0f;
    int plain = 0, mirror = 0, red = 0;
    for (const WorldTriangle& t : triangles) {
        if (t.color == glm::vec4(1, 0, 0, 1)) {
            ++red;
            EXPECT_NEAR(glm::length(t.a - glm::vec3(0, 0, 5)), 0.5f, 1e-4f);
        } else if (t.a.x < -0.4f) {
            ++plain;
            EXPECT_LE(std::abs(t.a.x + 1.0f), 0.5f + 1e-5f);
            plainWinding = Winding(t);
            EXPECT_GT(plainWinding * Winding(triangles.front()), 0.0f);
        } else {
            ++mirror;
            EXPECT_NEAR(std::abs(t.a.y), 1.0f, 1e-5f);  // twice as tall: every corner at +-1
            // Flat faces: the vertex normal stands square on the face.
            const glm::vec3 face = glm::normalize(glm::cross(t.b - t.a, t.c - t.a));
            EXPECT_NEAR(std::abs(glm::dot(face, glm::normalize(t.normal))), 1.0f, 1e-5f);
            mirroredWinding = Winding(t);
            EXPECT_GT(mirroredWinding * plainWinding, 0.0f);
        }
    }
    EXPECT_EQ(plain, 12);
    EXPECT_EQ(mirror, 12);
    EXPECT_EQ(red, static_cast<int>(Mesh::Builtin(PrimitiveType::Sphere)->indices.size() / 3));

    // Switched off, every mesh and look is a batch of its own again.
    KeepDrawsApart();
    EXPECT_TRUE(Build().mergedOpaque().empty());
    EXPECT_EQ(q.opaqueBatches().size(), 8u);
}

TEST_F(RenderQueueFixture, TransparentNeighboursOfOneLookMergeInDrawingOrder) {
    const auto& quad = Mesh::Builtin(PrimitiveType::Quad);
    const auto& cube = Mesh::Builtin(PrimitiveType::Cube);
    const Material glass("Transparent", glm::vec4(1, 1, 1, 0.5f));
    Material frosted("Transparent", glm::vec4(1, 1, 1, 0.5f));
    frosted.mainTexture = Texture::Checker({1, 1, 1, 1}, {0, 0, 0, 1});
    struct Placed {
        const std::shared_ptr<Mesh>* mesh;
        float z;
        const Material* material;
    };
    const Material glow("Additive");
    // Back to front: a run of glass of two meshes (one draw), the textured glass, an additive glow
    // and unlit glass (other looks), then glass again: merged apart from the first run.
    const Placed placed[] = {{&quad, 20, &glass},   {&cube, 19, &glass}, {&quad, 18, &glass},
                             {&quad, 17, &frosted}, {&cube, 16, &glow},  {&quad, 15, &glass},
                             {&quad, 14, &glass}};
    for (const Placed& p : placed)
        Add(*p.mesh, {0, 0, p.z}, *p.material);

    const RenderQueue& q = Build();
    ASSERT_EQ(q.transparent().size(), 5u);
    const TransparentDraw& run = q.transparent()[0];
    ASSERT_TRUE(run.isQuads);
    EXPECT_EQ(run.quads.meshCount, 3u);
    EXPECT_EQ(run.quads.blend, BlendMode::Alpha);
    EXPECT_TRUE(run.quads.lit);
    EXPECT_FALSE(run.quads.doubleSided);
    EXPECT_NEAR(run.depth, 20.0f, 1e-4f);
    // The triangles keep the order they were sorted in: far quad, cube, near quad.
    const auto triangles = TrianglesOf(q, run.quads);
    ASSERT_EQ(triangles.size(), 2u + 12u + 2u);
    EXPECT_NEAR(triangles.front().a.z, 20.0f, 1e-5f);
    EXPECT_NEAR(triangles[2].a.z, 19.0f, 0.5f + 1e-5f);
    EXPECT_NEAR(triangles.back().a.z, 18.0f, 1e-5f);
    // The textured glass and the glow are other looks; the last two are one mesh: instanced.
    EXPECT_FALSE(q.transparent()[1].isQuads);
    EXPECT_FALSE(q.transparent()[2].isQuads);
    EXPECT_EQ(q.transparent()[2].mesh.key.blend, BlendMode::Additive);
    EXPECT_FALSE(q.transparent()[3].isQuads);
    EXPECT_FALSE(q.transparent()[4].isQuads);
    ASSERT_EQ(q.transparentBatches().size(), 4u);
    EXPECT_EQ(q.transparentBatches()[3].instanceCount, 2u);
}

TEST_F(RenderQueueFixture, TransparentDrawsGoAheadOnlyOfWhatTheyDoNotCover) {
    const Material glass("Transparent", glm::vec4(1, 1, 1, 0.5f));
    Material frosted("Transparent", glm::vec4(1, 1, 1, 0.5f));
    frosted.mainTexture = Texture::Checker({1, 1, 1, 1}, {0, 0, 0, 1});
    Add(Mesh::Builtin(PrimitiveType::Quad), {-1.5f, 0, 10}, glass);
    MeshRenderer& between = Add(Mesh::Builtin(PrimitiveType::Quad), {1.5f, 0, 9}, frosted);
    Add(Mesh::Builtin(PrimitiveType::Cube), {-1.5f, 0, 8}, glass);

    // The textured quad is off to the side: the near glass goes ahead of it to join the far one.
    const RenderQueue& q = Build();
    ASSERT_EQ(q.transparent().size(), 2u);
    ASSERT_TRUE(q.transparent()[0].isQuads);
    EXPECT_EQ(q.transparent()[0].quads.meshCount, 2u);
    const auto triangles = TrianglesOf(q, q.transparent()[0].quads);
    EXPECT_NEAR(triangles.front().a.z, 10.0f, 1e-5f);  // still the far one first
    EXPECT_NEAR(triangles.back().a.z, 8.0f, 0.5f + 1e-5f);
    EXPECT_FALSE(q.transparent()[1].isQuads);
    EXPECT_EQ(q.transparent()[1].mesh.key.texture, between.material().mainTexture.get());

    // In front of the far glass, it must be drawn between the two: nothing moves.
    between.transform().SetPosition({-1.5f, 0, 9});
    Build();
    ASSERT_EQ(q.transparent().size(), 3u);
    const float depths[] = {10, 9, 8};
    for (size_t i = 0; i < std::size(depths); ++i) {
        EXPECT_FALSE(q.transparent()[i].isQuads) << i;
        EXPECT_NEAR(q.transparent()[i].depth, depths[i], 1e-4f) << i;
    }
}

TEST_F(RenderQueueFixture, WorldTextAndParticlesBecomeQuads) {
    GameObject& label = scene.CreateGameObject("Label");
    label.transform().SetPosition({0, 0, 6});
    auto& text = label.AddComponent<TextMesh>("88", 1.0f);
    text.outlineWidth = 0.05f;

    GameObject& burst = scene.CreateGameObject("Burst");
    burst.transform().SetPosition({0, 0, 4});
    burst.SetActive(false);
    auto& ps = burst.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.startSpeed = {0.0f, 0.0f};
    ps.startSize = {0.5f, 0.5f};
    ps.additive = true;
    burst.SetActive(true);
    ps.Emit(3);

    const RenderQueue& q = Build();
    ASSERT_EQ(q.transparent().size(), 2u);
    // The text first, from the font atlas; the outline is the glyphs eight times more.
    const TransparentDraw& words = q.transparent()[0];
    ASSERT_TRUE(words.isQuads);
    EXPECT_EQ(words.quads.image, QuadImage::FontAtlas);
    EXPECT_EQ(words.quads.indexCount, text.glyphs().size() * 9 * 6);

    const TransparentDraw& sparks = q.transparent()[1];
    ASSERT_TRUE(sparks.isQuads);
    EXPECT_EQ(sparks.quads.image, QuadImage::Texture);
    EXPECT_EQ(sparks.quads.blend, BlendMode::Additive);
    EXPECT_TRUE(sparks.quads.texture);  // the round dot when the system has no texture
    ASSERT_EQ(sparks.quads.indexCount, 3u * 6);
    // Each particle faces the camera: a square of its size around it, across the view.
    const uint32_t corner = q.quadIndices()[sparks.quads.firstIndex];
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = q.quadVertices()[corner + i].position;
        EXPECT_NEAR(std::abs(p.x), 0.25f, 1e-5f);
        EXPECT_NEAR(std::abs(p.y), 0.25f, 1e-5f);
        EXPECT_NEAR(p.z, 4.0f, 1e-5f);
    }

    // A camera not drawing their layer gets neither.
    label.SetLayer(4);
    burst.SetLayer(4);
    camera->cullingMask = ~(1u << 4);
    EXPECT_TRUE(Build().transparent().empty());
}

TEST_F(RenderQueueFixture, BlobShadowLiesOnTheGroundUnderACaster) {
    MeshRenderer& ground = AddCube({0, -0.5f, 6});
    ground.transform().SetLocalScale({10, 1, 10});
    MeshRenderer& ball = Add(Mesh::Builtin(PrimitiveType::Sphere), {1, 1, 6}, Material("Lit"));
    ball.castShadows = true;

    const RenderQueue& q = Build();
    ASSERT_EQ(q.shadowCasters().size(), 1u);
    ASSERT_EQ(q.shadowBatch().instanceCount, 1u);
    const glm::vec3 at = PositionOf(q.instances()[q.shadowBatch().firstInstance]);
    EXPECT_NEAR(at.x, 1.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.01f, 1e-5f);
    EXPECT_NEAR(at.z, 6.0f, 1e-5f);

    // Nothing to fall on: no shadow.
    ground.SetEnabled(false);
    EXPECT_EQ(Build().shadowBatch().instanceCount, 0u);
}

TEST_F(RenderQueueFixture, TheBrightestEnabledLightShades) {
    auto addLight = [&](glm::vec3 euler, glm::vec4 color, float intensity) -> Light& {
        GameObject& go = scene.CreateGameObject("Light");
        go.transform().SetEulerAngles(euler);
        Light& l = go.AddComponent<Light>();
        l.color = color;
        l.intensity = intensity;
        return l;
    };
    addLight({90, 0, 0}, {1, 1, 1, 1}, 0.5f);
    Light& strong = addLight({0, 0, 0}, {0, 0, 1, 1}, 10.0f);  // blue: dim to the eye, but strong
    Light& off = addLight({0, 90, 0}, {1, 1, 1, 1}, 20.0f);
    off.SetEnabled(false);

    const MainLight& light = Build().light();
    EXPECT_NEAR(light.direction.z, 1.0f, 1e-5f);
    EXPECT_EQ(light.color, glm::vec3(0, 0, 10));
    strong.SetEnabled(false);
    EXPECT_NEAR(Build().light().direction.y, -1.0f, 1e-5f);
}

}  // namespace
