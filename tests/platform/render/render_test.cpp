// The OpenGL renderer, offscreen: pixels of small scenes checked where things should be.
#include <gtest/gtest.h>

#include "fixtures/gl_fixture.h"
#include "platform/camera/camera.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/system.h"

using namespace platform;

namespace {

// A quarter of the 1080 x 1920 canvas in both directions, so a UI length in reference units is
// divided by 4 to get pixels. With the 60 degree vertical view, one world unit covers about 416 /
// z pixels at depth z, which is where the pixel distances in the tests come from.
constexpr int kW = 270, kH = 480;

// A camera at the origin looking along +z, a light shining the same way (so faces turned to the
// camera are lit), and helpers to place things and read the picture back.
class RenderFixture : public ::testing::Test {
  protected:
    // Runs before each test. The fatal assertion on the renderer makes the framework skip the test
    // body, so the tests can use renderer without checking it.
    void SetUp() override {
        renderer = render_test::MakeRenderer();
        ASSERT_TRUE(renderer);
        GameObject& cam = scene.CreateGameObject("Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        GameObject& sun = scene.CreateGameObject("Sun");
        sun.transform().SetEulerAngles({20.0f, 10.0f, 0.0f});
        sun.AddComponent<Light>();
    }
    // The default sky varies with height, so tests that compare exact colours or count bright
    // pixels switch to flat black first.
    void UseBlackBackground() {
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = {0, 0, 0, 1};
    }
    // The returned reference lets a test turn the object, swap its material or change its layer
    // after creation. Position and scale are set before the renderer is attached.
    MeshRenderer& Add(const std::shared_ptr<Mesh>& mesh, glm::vec3 position, const Material& material,
                      glm::vec3 scale = glm::vec3(1.0f)) {
        GameObject& go = scene.CreateGameObject("Thing");
        go.transform().SetPosition(position);
        go.transform().SetLocalScale(scale);
        return go.AddComponent<MeshRenderer>(mesh, material);
    }
    // Advances the scene before drawing, so each call also moves the clock by a sixtieth of a
    // second, scaled by timeScale. The pixels are read back after rendering and returned as a
    // texture that later frames are compared with.
    std::shared_ptr<Texture> Frame() {
        scene.Frame(1.0f / 60.0f);
        renderer->Render(scene, kW, kH);
        return renderer->ReadPixels();
    }
    // The pixel where a world point lands.
    static glm::vec4 At(const Texture& t, const Camera& c, glm::vec3 world) {
        // Truncates to a whole pixel and uses the same bottom-up rows as GetPixel. There is no
        // depth test here: if something nearer covers the point, its colour is what comes back.
        const glm::vec3 s = c.WorldToScreenPoint(world);
        return t.GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    // Members are destroyed in reverse order, so the renderer goes before the scene it has been
    // drawing.
    Scene scene;
    Camera* camera = nullptr;
    std::unique_ptr<GlRenderer> renderer;
};

// Alpha is not compared. Tolerances are mostly given as n / 255, that is n steps of an 8-bit
// channel, and the checks are non-fatal so one failure still reports the other channels.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

// A plain mean of the channels, not a perceptual luminance: pure red counts as 0.33.
float Brightness(const glm::vec4& c) {
    return (c.r + c.g + c.b) / 3.0f;
}

TEST_F(RenderFixture, SkyBehindLitMeshesWhereTheCameraPutsThem) {
    const glm::vec4 red{0.9f, 0.15f, 0.1f, 1.0f}, green{0.2f, 0.85f, 0.3f, 1.0f};
    Add(Mesh::Builtin(PrimitiveType::Cube), {0, 0, 5}, Material("Lit", red));
    // Scaled to 0.8, this cube has its front face at z = 8 - 0.4 = 7.6, the depth projected
    // further down. That point lands near pixel (244, 185), right of the centre column 135 and
    // below the centre row 240.
    Add(Mesh::Builtin(PrimitiveType::Cube), {2.0f, -1.0f, 8}, Material("Lit", green), glm::vec3(0.8f));
    auto frame = Frame();
    ASSERT_TRUE(frame);
    ASSERT_EQ(frame->width(), kW);
    const Material& sky = *RenderSettings::Of(scene).skybox;
    // Looking level with a 60 degree view, the top edge looks 30 degrees up (full top colour) and
    // the bottom edge 30 degrees down (full bottom colour).
    ExpectColor(frame->GetPixel(1, kH - 2), sky.GetColor("_TopColor"), 2.5f / 255, "sky top");
    ExpectColor(frame->GetPixel(1, 1), sky.GetColor("_BottomColor"), 2.5f / 255, "sky bottom");
    // The lit front face of the cube keeps its colour (a little above or below it).
    const glm::vec4 centre = frame->GetPixel(kW / 2, kH / 2);
    // Lighting may shift the red a little either way, while green and blue need only stay low
    // enough for the face to read as red.
    EXPECT_NEAR(centre.r, red.r, 0.12f);
    EXPECT_LT(centre.g, 0.3f);
    EXPECT_LT(centre.b, 0.3f);
    // The green cube is to the right and below the centre, exactly where the camera projects it.
    const glm::vec3 s = camera->WorldToScreenPoint({2.0f, -1.0f, 7.6f});
    EXPECT_GT(s.x, kW / 2);
    const glm::vec4 g = frame->GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(g.g, 0.6f);
    EXPECT_LT(g.r, 0.4f);

    // The screenshot file holds the same picture.
    const std::string path = render_test::OutputPath("render_sky_cube.png");
    // Fatal, because the comparisons below need a file to load.
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    auto loaded = Texture::LoadPng(path);
    ASSERT_TRUE(loaded);
    // Compared without tolerance, since PNG is lossless.
    EXPECT_EQ(loaded->GetPixel(kW / 2, kH / 2), centre);
    // The second pixel catches a picture saved upside down, which the centre pixel alone would not
    // reveal.
    EXPECT_EQ(loaded->GetPixel(1, kH - 2), frame->GetPixel(1, kH - 2));
}

TEST_F(RenderFixture, OnlyFrontFacesAreDrawnMirroredOnesIncluded) {
    UseBlackBackground();
    // Quads face -z: towards this camera, unless turned round.
    Add(Mesh::Builtin(PrimitiveType::Quad), {-1, 0, 5}, Material("Unlit", glm::vec4(1, 0, 0, 1)));
    // Half a turn about y shows this quad's back to the camera, so it must be culled and leave the
    // black background.
    Add(Mesh::Builtin(PrimitiveType::Quad), {1, 0, 5}, Material("Unlit", glm::vec4(0, 1, 0, 1)))
        .transform()
        .SetEulerAngles({0, 180, 0});
    // A mirrored quad (negative scale) still shows its front.
    Add(Mesh::Builtin(PrimitiveType::Quad), {0, 1.5f, 5}, Material("Unlit", glm::vec4(0, 0, 1, 1)),
        {-1, 1, 1});
    auto frame = Frame();
    ExpectColor(At(*frame, *camera, {-1, 0, 5}), {1, 0, 0, 1}, 1.0f / 255, "facing");
    ExpectColor(At(*frame, *camera, {1, 0, 5}), {0, 0, 0, 1}, 1.0f / 255, "turned away");
    // A negative scale on one axis reverses the winding on screen. Unless the renderer allows for
    // that, this quad would be culled like the turned one.
    ExpectColor(At(*frame, *camera, {0, 1.5f, 5}), {0, 0, 1, 1}, 1.0f / 255, "mirrored");
}

TEST_F(RenderFixture, LightWrapsRoundShapesWithoutGoingBlack) {
    UseBlackBackground();
    // A light from the upper left of the view.
    scene.FindObjectOfType<Light>()->transform().SetRotation(
        LookRotation(glm::normalize(glm::vec3(1, -1, 1))));
    // Radius 0.5 scaled by 2 gives a ball of radius 1 around z = 4.
    Add(Mesh::Sphere(0.5f, 48, 32), {0, 0, 4}, Material("Lit", glm::vec4(0.8f, 0.8f, 0.8f, 1)),
        glm::vec3(2.0f));
    auto frame = Frame();
    // The two sample points mirror each other about the ball's centre and lie about 1.05 from it,
    // just off the surface. The first faces the light almost squarely (cosine about 0.99), the
    // second is turned slightly away (about -0.22), so its brightness has to come from something
    // other than direct light.
    const glm::vec4 lit = At(*frame, *camera, {-0.55f, 0.55f, 3.3f});
    const glm::vec4 away = At(*frame, *camera, {0.55f, -0.55f, 3.3f});
    EXPECT_GT(Brightness(lit), Brightness(away) + 0.15f);
    EXPECT_GT(Brightness(away), 0.25f);  // ambient keeps the far side readable
}

TEST_F(RenderFixture, WorldTextIsDrawnWithItsOutline) {
    UseBlackBackground();
    GameObject& go = scene.CreateGameObject("Label");
    go.transform().SetPosition({0, 0, 6});
    auto& text = go.AddComponent<TextMesh>("88", 2.0f, glm::vec4(1.0f));
    // White fill and red outline differ in green and blue, so the pixel loop can tell them apart.
    // Blended edge pixels may match neither test and are then not counted.
    text.outlineColor = {1, 0, 0, 1};
    text.outlineWidth = 0.12f;
    auto frame = Frame();
    int white = 0, red = 0, elsewhere = 0;
    const glm::vec3 lo = camera->WorldToScreenPoint(text.bounds().min());
    const glm::vec3 hi = camera->WorldToScreenPoint(text.bounds().max());
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::vec4 c = frame->GetPixel(x, y);
            // Two pixels of slack allow for rounding and soft edges at the border of the projected
            // bounds. The camera looks straight along z, so the box's min and max corners are also
            // its screen corners.
            const bool inside = x >= lo.x - 2 && x <= hi.x + 2 && y >= lo.y - 2 && y <= hi.y + 2;
            if (!inside) {
                // The comparison adds 0 or 1. Anything visible outside the bounds fails the test,
                // so the bounds have to include the outline.
                elsewhere += Brightness(c) > 0.02f;
            } else if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) {
                ++white;
            } else if (c.r > 0.8f && c.g < 0.2f) {
                ++red;
            }
        }
    EXPECT_GT(white, 400);
    EXPECT_GT(red, 100);
    EXPECT_EQ(elsewhere, 0);
    EXPECT_GT(hi.x - lo.x, 40.0f);  // two glyphs two units tall, six units away
}

TEST_F(RenderFixture, UiPanelsAndOverlaysAreDrawnOverTheScene) {
    UseBlackBackground();
    // Must match the size Frame passes to Render, or the layout would be computed for a different
    // screen than the one drawn.
    UiSystem::Of(scene).SetScreenSize(kW, kH);
    GameObject& canvas = scene.CreateGameObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = scene.CreateGameObject("Panel", &canvas.transform());
    auto& image = panel.AddComponent<Image>();
    image.color = {0.0f, 0.72f, 0.58f, 1.0f};
    auto& rect = image.rectTransform();
    // Both anchors sit at the parent's centre, so sizeDelta is the panel's full size. At a quarter
    // scale 400 x 300 becomes 100 x 75 pixels, covering x from 85 to 185, which leaves pixel (5,
    // 5) to the background.
    rect.SetAnchors({0.5f, 0.5f});
    rect.sizeDelta = {400.0f, 300.0f};  // reference units (1080 x 1920 canvas)
    // A cube behind the panel: the panel must cover it.
    Add(Mesh::Builtin(PrimitiveType::Cube), {0, 0, 5}, Material("Unlit", glm::vec4(1, 0, 0, 1)));
    auto frame = Frame();
    ExpectColor(frame->GetPixel(kW / 2, kH / 2), image.color, 2.0f / 255, "panel");
    ExpectColor(frame->GetPixel(5, 5), glm::vec4(0, 0, 0, 1), 1.0f / 255, "background");

    // A draw list made by hand, half transparent, goes over everything.
    DrawList list;
    // Corners are in screen pixels with the origin at the bottom left, as in GetPixel. The quad
    // spans x 10 to 60 and y 10 to 40, so (30, 20) is inside and (80, 20) is to its right.
    const glm::vec2 corners[4] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    list.AddQuad(corners, uvs, {1, 1, 1, 0.5f}, DrawSource::White);
    // Draws on top of the frame already rendered, without clearing it, so the pixels must be read
    // again. White at alpha 0.5 over black gives 0.5 in each channel.
    renderer->DrawOverlay(list);
    auto over = renderer->ReadPixels();
    ExpectColor(over->GetPixel(30, 20), {0.5f, 0.5f, 0.5f, 1}, 2.0f / 255, "overlay");
    ExpectColor(over->GetPixel(80, 20), {0, 0, 0, 1}, 1.0f / 255, "outside the overlay");
}

TEST_F(RenderFixture, ParticlesShowAsCameraFacingQuads) {
    UseBlackBackground();
    GameObject& go = scene.CreateGameObject("Burst");
    go.transform().SetPosition({0, 0, 5});
    // The object stays inactive while the system is configured, so playOnAwake is already false
    // when it is activated and the particles come from the explicit Emit.
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // Equal ends of each range remove the randomness, and zero speed keeps the three particles
    // stacked at the object's position.
    ps.startSpeed = {0.0f, 0.0f};
    ps.startSize = {1.5f, 1.5f};
    // Long compared with the single frame drawn: after 1/60 s a particle has used about 0.2% of
    // its life, so its colour has barely moved from startColor towards white.
    ps.startLifetime = {10.0f, 10.0f};
    ps.startColor = {1, 0.2f, 0.1f, 1};
    ps.colorOverLifeEnd = {1, 1, 1, 1};
    ps.texture = Texture::SolidColor(glm::vec4(1.0f));
    go.SetActive(true);
    ps.Emit(3);
    auto frame = Frame();
    const glm::vec4 c = frame->GetPixel(kW / 2, kH / 2);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.3f);
    // 1.5 units wide at 5 units away: 125 pixels (83 a unit), centred.
    EXPECT_LT(Brightness(frame->GetPixel(kW / 2 + 70, kH / 2)), 0.01f);
    // Half the width is about 62 pixels, so 55 from the centre is still inside the quad and 70 is
    // outside.
    EXPECT_GT(frame->GetPixel(kW / 2 + 55, kH / 2).r, 0.9f);
}

TEST_F(RenderFixture, TransparentMaterialsBlendOverWhatIsBehind) {
    UseBlackBackground();
    Add(Mesh::Builtin(PrimitiveType::Quad), {0, 0, 6}, Material("Unlit", glm::vec4(0, 0, 1, 1)),
        glm::vec3(4.0f));
    Add(Mesh::Builtin(PrimitiveType::Quad), {0, 0, 4}, Material("UnlitTransparent", glm::vec4(1, 1, 1, 0.5f)),
        glm::vec3(4.0f));
    auto frame = Frame();
    // Half white plus half of the blue behind gives (0.5, 0.5, 1). The result depends on the
    // opaque quad being drawn first; blended against the black background, the white would give
    // plain grey.
    ExpectColor(frame->GetPixel(kW / 2, kH / 2), {0.5f, 0.5f, 1.0f, 1}, 2.0f / 255, "blend");
}

TEST_F(RenderFixture, RenderersDifferingOnlyInColourShareOneInstancedDraw) {
    UseBlackBackground();
    const auto& cube = Mesh::Builtin(PrimitiveType::Cube);
    for (int i = 0; i < 100; ++i) {
        // Lays out ten columns and ten rows centred on the view. For i = 37 the column is 7 and
        // the row 3, so the cube lands at x = 1.25, y = -0.75. The outermost centres are 2.25 from
        // the axis, inside the half width of about 3.9 visible at z = 12.
        const float x = static_cast<float>(i % 10) - 4.5f, y = static_cast<float>(i / 10) - 4.5f;
        Add(cube, {x * 0.5f, y * 0.5f, 12}, Material("Lit", glm::vec4(i / 100.0f, 0.5f, 0.5f, 1)),
            glm::vec3(0.3f));
    }
    // The picture is not needed here, just the counters the render leaves behind.
    Frame();
    EXPECT_EQ(renderer->stats().instances, 100);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    EXPECT_EQ(renderer->stats().triangles, 100 * 12);

    // A texture or another mesh makes a second batch; things outside the view are not drawn.
    Add(cube, {0, 0, 12}, Material("Lit")).material().mainTexture =
        Texture::Checker({1, 1, 1, 1}, {0, 0, 0, 1});
    Add(Mesh::Builtin(PrimitiveType::Sphere), {0, 1, 12}, Material("Lit"));
    // Directly behind the camera, so it must add neither an instance nor a draw call.
    Add(cube, {0, 0, -12}, Material("Lit"));
    Frame();
    // The counters describe the latest render and do not add up over frames: 100 plain cubes, the
    // textured cube and the sphere. Those three groups are also the three draw calls.
    EXPECT_EQ(renderer->stats().instances, 102);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
}

// Merging small draws on the CPU must leave the picture as it was: lit shapes turned, scaled and
// mirrored, a textured one, and overlapping glass of two meshes in front.
TEST_F(RenderFixture, MergedDrawsShowTheSamePictureAsSeparateOnes) {
    Add(Mesh::Builtin(PrimitiveType::Sphere), {-1.2f, 0.8f, 6},
        Material("Lit", glm::vec4(0.9f, 0.3f, 0.2f, 1)));
    // The negative x scale combined with a rotation makes merging keep winding and normals right,
    // not just positions.
    Add(Mesh::Builtin(PrimitiveType::Capsule), {1.2f, 0.8f, 6},
        Material("Lit", glm::vec4(0.2f, 0.8f, 0.3f, 1)), {-0.6f, 0.8f, 0.6f})
        .transform()
        .SetEulerAngles({30, 40, 10});
    Add(Mesh::Builtin(PrimitiveType::Cylinder), {0, -1.2f, 7}, Material("Lit"), {0.8f, 0.4f, 0.8f})
        .transform()
        .SetEulerAngles({-20, 0, 35});
    Add(Mesh::Builtin(PrimitiveType::Cube), {0, 1.8f, 8}, Material("Unlit", glm::vec4(0.3f, 0.3f, 0.9f, 1)));
    Material checked("Lit");
    checked.mainTexture = Texture::Checker({1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, 4);
    // Different tiling in u and v, so a merge that dropped or swapped the factors would change the
    // pattern.
    checked.mainTextureScale = {2, 3};
    Add(Mesh::Builtin(PrimitiveType::Cube), {0, 0.2f, 8}, checked, glm::vec3(1.5f))
        .transform()
        .SetEulerAngles({0, 30, 0});
    // The quad and the nearer cube overlap on screen. Blending depends on order, so merging must
    // keep these two back to front although they use different meshes.
    Add(Mesh::Builtin(PrimitiveType::Quad), {-0.5f, 0, 5}, Material("Transparent", glm::vec4(1, 1, 0, 0.5f)),
        glm::vec3(1.5f));
    Add(Mesh::Builtin(PrimitiveType::Cube), {0.3f, 0.2f, 4},
        Material("Transparent", glm::vec4(0, 1, 1, 0.4f)), glm::vec3(0.8f));

    // Merging is on by default, so the first frame is the merged one. Nothing in the scene moves,
    // so the extra 1/60 s before the second frame does not change the picture.
    auto merged = Frame();
    const int mergedCalls = renderer->stats().drawCalls;
    RenderSettings::Of(scene).mergeSmallDraws = false;
    auto apart = Frame();
    // Shows that the setting took effect; otherwise the loop below would compare two frames drawn
    // the same way.
    EXPECT_LT(mergedCalls, renderer->stats().drawCalls);

    int differing = 0, covered = 0;
    const glm::vec4 sky = apart->GetPixel(kW / 2, 2);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const glm::vec4 a = merged->GetPixel(x, y), b = apart->GetPixel(x, y);
            if (glm::length(b - sky) > 0.1f) ++covered;
            const glm::vec4 d = glm::abs(a - b);
            // Takes the worst of the three colour channels and allows two 8-bit steps for rounding
            // between the CPU and GPU transforms.
            if (std::max({d.r, d.g, d.b}) > 2.0f / 255) ++differing;
        }
    EXPECT_GT(covered, kW * kH / 10);  // the shapes are in the picture
    EXPECT_EQ(differing, 0);
}

TEST_F(RenderFixture, CamerasDrawInDepthOrderWithTheirLayers) {
    UseBlackBackground();
    // Every layer bit except bit 5, the layer the cube is moved to below.
    camera->cullingMask = ~(1u << 5);
    MeshRenderer& hidden =
        Add(Mesh::Builtin(PrimitiveType::Cube), {0, 0, 5}, Material("Unlit", glm::vec4(0, 1, 0, 1)));
    hidden.gameObject().SetLayer(5);
    auto frame = Frame();
    ExpectColor(frame->GetPixel(kW / 2, kH / 2), {0, 0, 0, 1}, 1.0f / 255, "culled layer");

    GameObject& overlayCam = scene.CreateGameObject("Overlay Camera");
    auto& second = overlayCam.AddComponent<Camera>();
    // The higher depth makes this camera draw after the main one. It is left at the origin looking
    // along +z, so the cube again lands in the centre of the picture.
    second.depth = 1.0f;
    // Clears depth but keeps the colours the first camera left, so this camera draws on top of
    // that picture.
    second.clearFlags = CameraClearFlags::Depth;
    second.cullingMask = 1u << 5;
    frame = Frame();
    // The main camera still skips layer 5, so the green must come from the second camera.
    ExpectColor(frame->GetPixel(kW / 2, kH / 2), {0, 1, 0, 1}, 1.0f / 255, "second camera");
    EXPECT_EQ(renderer->stats().cameras, 2);
}

TEST_F(RenderFixture, TextureOffsetTilingAndScrolling) {
    UseBlackBackground();
    // Left half black, right half white across u.
    auto halves = std::make_shared<Texture>(2, 1);
    halves->SetPixel(0, 0, {0, 0, 0, 1});
    halves->SetPixel(1, 0, {1, 1, 1, 1});
    // Without interpolation the two texels meet at a hard edge, so samples close to the middle are
    // fully black or white.
    halves->filter = TextureFilter::Nearest;
    Material m("Unlit");
    m.mainTexture = halves;
    MeshRenderer& quad = Add(Mesh::Builtin(PrimitiveType::Quad), {0, 0, 3}, m, glm::vec3(3.0f));
    auto frame = Frame();
    // The quad is about 416 pixels wide, so 30 pixels either side of the middle is u = 0.43 and
    // 0.57, one in each texel.
    const int left = kW / 2 - 30, right = kW / 2 + 30;
    EXPECT_LT(Brightness(frame->GetPixel(left, kH / 2)), 0.1f);
    EXPECT_GT(Brightness(frame->GetPixel(right, kH / 2)), 0.9f);
    // Half a tile moves those samples to 0.93 and 1.07. The second wraps round to 0.07, so the
    // halves swap sides; this relies on the texture repeating.
    quad.material().mainTextureOffset = {0.5f, 0.0f};
    frame = Frame();
    EXPECT_GT(Brightness(frame->GetPixel(left, kH / 2)), 0.9f);
    EXPECT_LT(Brightness(frame->GetPixel(right, kH / 2)), 0.1f);

    // The scrolling shader moves the pattern along v over time at _SpeedMultiplier tiles a second;
    // _Tiling (1, -1) mirrors it.
    auto rows = std::make_shared<Texture>(1, 2);
    rows->SetPixel(0, 0, {0, 0, 0, 1});
    rows->SetPixel(0, 1, {1, 1, 1, 1});
    rows->filter = TextureFilter::Nearest;
    // Replaces the whole material, so the offset set above does not carry over to the scrolling
    // test.
    quad.material() = Material("ScrollingUnlit");
    quad.material().mainTexture = rows;
    quad.material().SetFloat("_SpeedMultiplier", 0.5f);
    const int low = kH / 2 - 30, high = kH / 2 + 30;
    scene.time().timeScale = 0.0f;  // hold the clock
    frame = Frame();
    // The starting side is recorded instead of assumed, because the clock has already run for the
    // earlier frames. The test needs just the two rows to differ now and the upper one to flip
    // later.
    const bool topWhite = Brightness(frame->GetPixel(kW / 2, high)) > 0.5f;
    EXPECT_NE(topWhite, Brightness(frame->GetPixel(kW / 2, low)) > 0.5f);
    scene.time().timeScale = 1.0f;
    for (int i = 0; i < 60; ++i)
        scene.Frame(1.0f / 60.0f);  // one second: half a tile
    // This call adds a 61st step, so the pattern moves 61/60 x 0.5 = 0.508 tiles. The samples are
    // about 0.07 tiles from the texel edge, so the small excess does not matter.
    frame = Frame();
    EXPECT_NE(topWhite, Brightness(frame->GetPixel(kW / 2, high)) > 0.5f);
}

TEST_F(RenderFixture, BlobShadowsDarkenTheGroundUnderCasters) {
    camera->transform().SetPosition({0, 6, -4});
    camera->transform().LookAt(glm::vec3(0, 0, 4));
    // The slab is 1 thick and centred at y = -0.5, so its top is at y = 0, where the samples are
    // taken. Being unlit, it has the same colour everywhere unless a shadow darkens it.
    Add(Mesh::Builtin(PrimitiveType::Cube), {0, -0.5f, 4}, Material("Unlit", glm::vec4(0.9f, 0.9f, 0.9f, 1)),
        {10, 1, 10});
    MeshRenderer& ball = Add(Mesh::Builtin(PrimitiveType::Sphere), {0, 0.8f, 4}, Material("Lit"));
    ball.castShadows = true;
    auto frame = Frame();
    // Just in front of the ball's foot, where the ball does not cover the ground.
    const glm::vec4 shaded = At(*frame, *camera, {0.0f, 0.0f, 3.55f});
    // Same depth and height as the shaded point but 2.5 units to the side, away from the ball's
    // shadow, so it serves as the ground's undarkened colour.
    const glm::vec4 open = At(*frame, *camera, {2.5f, 0.0f, 3.55f});
    EXPECT_LT(Brightness(shaded), Brightness(open) - 0.08f);
    ball.castShadows = false;
    frame = Frame();
    // With casting off, the spot under the ball must match the open ground of the first frame,
    // which ties the darkening to castShadows.
    ExpectColor(At(*frame, *camera, {0.0f, 0.0f, 3.55f}), open, 1.5f / 255, "no shadow");
}

}  // namespace
