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

    Scene scene;
    Camera* camera = nullptr;
    ParticleList particles;
    RenderQueue queue;
};

TEST_F(RenderQueueFixture, QueuesOnlyWhatTheCameraSeesOnItsLayers) {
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
