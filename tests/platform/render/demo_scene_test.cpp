// The demo scene rendered offscreen: its sky, track, lit objects and HUD are checked by colour
// where the scene's camera and canvas put them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fixtures/demo_scene.h"
#include "fixtures/gl_fixture.h"
#include "platform/camera/camera.h"
#include "platform/core/scene.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"
#include "platform/ui/system.h"

using namespace platform;

namespace {

constexpr int kW = 540, kH = 960;

glm::vec3 Rgb(unsigned hex) {
    return {static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
            static_cast<float>(hex & 0xFF) / 255.0f};
}

class DemoSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer = render_test::MakeRenderer();
        ASSERT_TRUE(renderer);
        BuildDemoScene(scene);
        UiSystem::Of(scene).SetScreenSize(kW, kH);
        for (int i = 0; i < 30; ++i)
            scene.Frame(1.0f / 60.0f);
        renderer->Render(scene, kW, kH);
        frame = renderer->ReadPixels();
        ASSERT_TRUE(frame);
        ASSERT_EQ(frame->width(), kW);
        ASSERT_EQ(frame->height(), kH);
        camera = scene.FindObjectOfType<Camera>();
        ASSERT_NE(camera, nullptr);
        sun = scene.FindObjectOfType<Light>();
        ASSERT_NE(sun, nullptr);
    }

    // The mean colour of a 5x5 patch around a screen pixel (origin bottom-left), which smooths
    // texture stripes and edge samples.
    glm::vec3 Patch(glm::vec2 pixel) const {
        glm::vec3 sum(0.0f);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                sum += glm::vec3(
                    frame->GetPixel(static_cast<int>(pixel.x) + dx, static_cast<int>(pixel.y) + dy));
        return sum / 25.0f;
    }
    // The patch where a world point lands.
    glm::vec3 At(glm::vec3 world) const {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        EXPECT_GT(s.z, 0.0f);
        return Patch({s.x, s.y});
    }
    // The colour a lit surface of this albedo and normal takes near the camera (no fog): half-
    // Lambert between the ambient colour and the sun.
    glm::vec3 Lit(glm::vec3 albedo, glm::vec3 normal) const {
        const glm::vec3 ambient(scene.GetModule<RenderSettings>()->ambientColor);
        const float wrap = glm::dot(glm::normalize(normal), -sun->direction()) * 0.5f + 0.5f;
        const glm::vec3 light =
            glm::mix(ambient, glm::vec3(sun->color) * sun->intensity, wrap * wrap * 0.35f + wrap * 0.65f);
        return albedo * light;
    }

    Scene scene;
    std::unique_ptr<GlRenderer> renderer;
    std::shared_ptr<Texture> frame;
    const Camera* camera = nullptr;
    const Light* sun = nullptr;
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance)
            << what << " channel " << i << ": got (" << actual.r << ", " << actual.g << ", " << actual.b
            << "), expected (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

TEST_F(DemoSceneFixture, SkyFadesUpFromTheHorizonAndTheTrackIsLitFromAbove) {
    const Material& sky = *RenderSettings::Of(scene).skybox;
    const glm::vec3 bottom(sky.GetColor("_BottomColor")), top(sky.GetColor("_TopColor"));
    // The camera looks down at the track: the sky just over the horizon is the bottom colour, and
    // the top edge of the picture is part way up the gradient towards the top colour.
    ExpectNear(Patch({8, kH - 400}), bottom, 2.5f / 255, "sky over the horizon");
    const glm::vec3 high = Patch({8, kH - 8});
    const float t = (high.r - bottom.r) / (top.r - bottom.r);
    EXPECT_GT(t, 0.2f);
    EXPECT_LT(t, 1.0f);
    ExpectNear(high, glm::mix(bottom, top, t), 2.5f / 255, "sky at the top edge");

    // Open track beside the runner: its top face, lit by the sun from above.
    ExpectNear(At({1.6f, 0.0f, 3.0f}), Lit(Rgb(0xF4EDE4), {0, 1, 0}), 0.03f, "track");
}

TEST_F(DemoSceneFixture, LitObjectsWhereTheCameraPutsThem) {
    // The front face of each block, under its label, in the block's own colour lit by the sun.
    int blocks = 0;
    for (const MeshRenderer* block : scene.FindObjectsOfType<MeshRenderer>()) {
        if (block->gameObject().name() != "Block") continue;
        ++blocks;
        const Transform& t = block->transform();
        const glm::vec3 halfSize = t.localScale() * 0.5f;
        const glm::vec3 front = t.position() + glm::vec3(0.0f, -0.6f * halfSize.y, -halfSize.z);
        ExpectNear(At(front), Lit(glm::vec3(block->material().color), {0, 0, -1}), 0.03f,
                   "block at x " + std::to_string(t.position().x));
    }
    EXPECT_EQ(blocks, 3);

    // The runner's body seen from behind, a little round on either side. The sun shines from the
    // left, so the left flank is the brighter; the rim light adds a little near the silhouette.
    const auto* body = scene.Find("Body")->GetComponent<MeshRenderer>();
    ASSERT_NE(body, nullptr);
    const glm::vec3 albedo(body->material().color);
    const glm::vec3 centre = body->transform().position();
    const float radius = body->transform().localScale().x * 0.5f, angle = glm::radians(50.0f);
    const glm::vec3 leftNormal(-std::sin(angle), 0.0f, -std::cos(angle));
    const glm::vec3 rightNormal(std::sin(angle), 0.0f, -std::cos(angle));
    const glm::vec3 left = At(centre + radius * leftNormal), right = At(centre + radius * rightNormal);
    ExpectNear(left, Lit(albedo, leftNormal), 0.045f, "runner's left flank");
    ExpectNear(right, Lit(albedo, rightNormal), 0.045f, "runner's right flank");
    EXPECT_GT(left.g - right.g, 0.03f) << "the side towards the sun is not the brighter one";
}

TEST_F(DemoSceneFixture, HudDrawnOverTheScene) {
    auto* button = scene.Find("Play Button")->GetComponent<Image>();
    ASSERT_NE(button, nullptr);
    const UiRect r = button->rectTransform().screenRect();
    // Inside the button, left of its label: the button's own flat colour.
    ExpectNear(Patch({r.x + 0.06f * r.width, r.center().y}), glm::vec3(button->color), 2.5f / 255,
               "play button");

    // The picture, to look at.
    ASSERT_TRUE(renderer->SaveScreenshot(render_test::OutputPath("demo_scene.png")));
}

}  // namespace
