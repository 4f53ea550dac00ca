// Generated textures, PNG files, material instances on renderers, world text layout and bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/motion/tweens.h"
#include "platform/render/material_tweens.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

TEST(Texture, GeneratorsDrawWhatTheirNamesSay) {
    const glm::vec4 a{1, 0, 0, 1}, b{0, 0, 1, 1};
    auto stripes = Texture::Stripes(a, b, 2, 64, 0.0f);
    // Two periods of 32 pixels across: `a` at each period's edges, `b` in its middle.
    EXPECT_EQ(stripes->GetPixel(1, 30), a);
    EXPECT_EQ(stripes->GetPixel(16, 30), b);
    EXPECT_EQ(stripes->GetPixel(32, 30), a);
    auto checker = Texture::Checker(a, b, 2, 8);
    EXPECT_EQ(checker->GetPixel(0, 0), a);
    EXPECT_EQ(checker->GetPixel(5, 0), b);
    EXPECT_EQ(checker->GetPixel(5, 5), a);
    auto gradient = Texture::Gradient(a, b, 64);
    EXPECT_GT(gradient->GetPixel(0, 0).r, 0.95f);
    EXPECT_GT(gradient->GetPixel(0, 63).b, 0.95f);
    auto circle = Texture::Circle({1, 1, 1, 1}, 64);
    EXPECT_EQ(circle->GetPixel(32, 32).a, 1.0f);
    EXPECT_EQ(circle->GetPixel(0, 0).a, 0.0f);
    auto rounded = Texture::RoundedRect({1, 1, 1, 1}, 0.3f, 64);
    EXPECT_EQ(rounded->GetPixel(32, 3).a, 1.0f);  // an edge's middle is inside
    EXPECT_EQ(rounded->GetPixel(3, 3).a, 0.0f);   // a corner is cut
    // Chevrons point up the texture: at the arm's height the centre is covered, lower down only the sides.
    auto arrows = Texture::Arrows({1, 1, 1, 1}, {0, 0, 0, 1}, 1, 128);
    EXPECT_GT(arrows->GetPixel(64, 96).r, 0.9f);
    EXPECT_LT(arrows->GetPixel(64, 60).r, 0.1f);
    EXPECT_GT(arrows->GetPixel(20, 60).r, 0.9f);
    EXPECT_EQ(arrows->GetPixel(30, 40), arrows->GetPixel(97, 40));  // symmetric
}

TEST(Texture, PngFilesRoundTripAndBadFilesAreReported) {
    auto t = Texture::Checker({1, 0.5f, 0, 1}, {0, 0.25f, 1, 0.5f}, 4, 16);
    const std::string path = std::string(RUNSHOT_BINARY_DIR) + "/texture_roundtrip.png";
    ASSERT_TRUE(t->SavePng(path));
    auto back = Texture::LoadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixels(), t->pixels());  // rows keep their order (bottom row first in memory)

    LogCapture log;
    EXPECT_EQ(Texture::LoadPng(std::string(RUNSHOT_BINARY_DIR) + "/no_such_image.png"), nullptr);
    EXPECT_TRUE(log.Contains("no_such_image.png"));
    // A file that cannot be written says why and leaves naming it to the caller.
    std::string error;
    EXPECT_FALSE(t->SavePng("/no/such/folder/x.png", &error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
    EXPECT_FALSE(log.Contains("/no/such/folder/x.png"));
}

TEST(Texture, ChannelBytesRoundAsLroundDoesAtEveryHalfStep) {
    // The edges where rounding decides: each k + 0.5 step and the floats either side of it, the
    // ends, values out of range and NaN.
    std::vector<float> values{0.0f, -0.0f, 1.0f, -1.0f, 2.0f, 1e-30f, 0.99999994f, std::nanf("")};
    for (int k = 0; k < 256; ++k) {
        const float half = (static_cast<float>(k) + 0.5f) / 255.0f;
        values.insert(values.end(), {std::nextafter(half, 0.0f), half, std::nextafter(half, 1.0f)});
    }
    for (float v : values) {
        SCOPED_TRACE(v);
        const float clamped = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        EXPECT_EQ(ColorByte(v), static_cast<uint8_t>(std::lround(clamped * 255.0f)));
    }
}

TEST(Texture, ADeferredTextureIsPaintedOnceWhenItsPixelsAreFirstUsed) {
    int paints = 0;
    auto t = Texture::Deferred(4, 2, {0, 0, 1, 1}, [&](Texture& self) {
        ++paints;
        self.SetPixel(1, 1, {1, 0, 0, 1});  // writing through itself does not paint again
    });
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_FALSE(t->painted());
    EXPECT_EQ(paints, 0) << "nothing is painted before it is needed";
    const uint64_t version = t->version();
    EXPECT_EQ(t->GetPixel(1, 1), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(t->GetPixel(0, 0), glm::vec4(0, 0, 1, 1)) << "the rest keeps the fill";
    EXPECT_EQ(t->pixels().size(), 4u * 2u * 4u);
    EXPECT_TRUE(t->painted());
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(t->version(), version) << "the first upload already gets the painted pixels";
    // Every way in paints: a PNG of a texture never read before holds the painted pixels.
    auto u = Texture::Deferred(4, 2, {0, 0, 1, 1}, [](Texture& self) { self.SetPixel(1, 1, {1, 0, 0, 1}); });
    const std::string path = std::string(RUNSHOT_BINARY_DIR) + "/texture_deferred.png";
    ASSERT_TRUE(u->SavePng(path));
    EXPECT_EQ(Texture::LoadPng(path)->pixels(), t->pixels());
}

TEST(MeshRenderer, EachRendererOwnsItsMaterials) {
    Scene scene;
    const Material shared("Lit", {1, 0, 0, 1});
    auto& a =
        scene.CreateGameObject("A").AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Cube), shared);
    auto& b =
        scene.CreateGameObject("B").AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Cube), shared);
    a.material().color = {0, 1, 0, 1};
    a.material().SetVector("_Tiling", {1, -1, 0, 0});
    EXPECT_EQ(b.material().color, glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(b.material().HasProperty("_Tiling"));

    // Slots past the end start as copies of the last; a tween on a slot survives SetMaterial.
    a.material(1).color = {0, 0, 1, 1};
    EXPECT_EQ(a.materialCount(), 2);
    Material& slot1 = a.material(1);
    Tweens::Color(a, slot1, {1, 1, 1, 1}, 1.0f);
    a.SetMaterial(Material("Unlit", {0.5f, 0.5f, 0.5f, 1}), 1);
    EXPECT_EQ(&a.material(1), &slot1);
    scene.Frame(0.5f);
    EXPECT_GT(slot1.color.r, 0.6f);  // still tweening towards white
    // Removing the slot removes its tweens with it.
    a.SetMaterials({Material("Lit")});
    EXPECT_EQ(a.materialCount(), 1);
    scene.Frame(0.5f);
}

TEST(MeshRenderer, BoundsFollowTheTransform) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("Box");
    auto& r = go.AddComponent<MeshRenderer>(Mesh::Builtin(PrimitiveType::Cube));
    go.transform().SetPosition({1, 2, 3});
    go.transform().SetLocalScale({2, 1, 4});
    go.transform().SetEulerAngles({0, 90, 0});  // x and z swap
    const Bounds b = r.bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 2.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
    r.mesh = nullptr;
    EXPECT_EQ(r.bounds().center, glm::vec3(1, 2, 3));
    EXPECT_EQ(r.bounds().extents, glm::vec3(0.0f));
}

TEST(TextMesh, LaysOutAboutItsOriginAsAligned) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("Label");
    auto& text = go.AddComponent<TextMesh>("+10", 1.0f);
    const Bounds centred = text.bounds();
    EXPECT_NEAR(centred.center.x, 0.0f, 0.05f);
    EXPECT_NEAR(centred.center.y, 0.0f, 0.2f);
    EXPECT_GT(centred.extents.x, 0.5f);
    EXPECT_EQ(text.glyphs().size(), 3u);

    text.alignment = TextAlign::Left;
    text.verticalAlignment = TextVerticalAlign::Bottom;
    EXPECT_GE(text.bounds().min().x, -0.01f);
    EXPECT_GE(text.bounds().min().y, -0.3f);  // descenders may dip below the block's bottom

    // Twice the size, twice as wide; the transform places and scales it.
    const float width = text.size().x;
    text.fontSize = 2.0f;
    EXPECT_NEAR(text.size().x, width * 2.0f, 1e-3f);
    go.transform().SetPosition({5, 0, 0});
    EXPECT_GE(text.bounds().min().x, 4.99f);
    text.text = "";
    EXPECT_TRUE(text.glyphs().empty());
}

}  // namespace
