// The scenery behaviours on small headless scenes, and the game's scenery content.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "content/scenery_templates.h"
#include "platform/camera/camera.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"
#include "scenery/background_manager.h"
#include "scenery/ground_controller.h"
#include "scenery/pillar_generator.h"
#include "scenery/scenery_dresser.h"

namespace {

using Corvane::PillarGenerator;
using Quenmark::CORE::BackgroundManager;

// An engine whose game scene is whatever the test builds; frames are headless.
struct World {
    // The lambda fills the config first because the engine takes it, seed included, in its
    // constructor. Tests that don't compare seeds run on the default 7.
    explicit World(uint64_t seed = 7)
        : engine([seed] {
              platform::EngineConfig c;
              c.seed = seed;
              return c;
          }()) {}

    platform::Engine engine;

    // Registers the builder as scene 1, loads it at once and runs one frame, so what the
    // components do in their first frame can be checked as soon as Load returns. The tests'
    // builders capture locals by reference, so scene 1 may be loaded again only while those locals
    // are alive.
    void Load(std::function<void(platform::Scene&)> build) {
        engine.scenes().Register(1, "Game", std::move(build));
        engine.scenes().LoadSceneNow(1);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunHeadless(1.0f / 60, 1.0 / 60);
    }
    platform::Scene& scene() { return engine.scene(); }
};

// gtest makes a new fixture object for each test, so each starts with its own engine on seed 7,
// and objects or random draws from one test don't reach the next.
struct SceneryFixture : ::testing::Test, World {};

// --- sky ---

struct SkyCase {
    float cameraY;
    // The factor expected on all four channels, alpha included: at height 50 it is 0.5, so the
    // bottom colour's alpha of 0.6 has to come out as 0.3.
    float expected;
    // gtest prints the parameter through this operator, so a failing case names its height.
    friend std::ostream& operator<<(std::ostream& os, const SkyCase& c) {
        return os << "height " << c.cameraY;
    }
};

class BackgroundSky : public SceneryFixture, public ::testing::WithParamInterface<SkyCase> {};

// The curve works on height / 100. Height 50 gives 1 - 0.5 = 0.5. Unclamped, 250 would give 1 -
// 2.5 = -1.5 and -40 would give 1 + 0.4 = 1.4, so the expected 0 and 1 hold only if there is a
// clamp at both ends.
TEST_P(BackgroundSky, ScalesBothColoursAndAlphaByTheClampedCurve) {
    const glm::vec4 top{0.4f, 0.8f, 1.0f, 1.0f};
    const glm::vec4 bottom{1.0f, 0.8f, 0.9f, 0.6f};
    auto sky = std::make_shared<platform::Material>("Sky");
    const float y = GetParam().cameraY;
    Load([&](platform::Scene& s) {
        platform::GameObject& cam = s.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<platform::Camera>();
        // x and z are away from 0 so that a factor taken from another axis, or from the distance
        // to the origin, would miss the expected values.
        cam.transform().SetPosition({3.0f, y, -20.0f});
        auto& bg = s.CreateGameObject("Background").AddComponent<BackgroundManager>();
        bg.skybox = sky;
        bg.topColor = top;
        bg.bottomColor = bottom;
        // 1 at the ground, 0 at height 100; beyond it the line keeps falling, below 0 it rises past 1.
        bg.skySpaceBlend = [](float h) { return 1.0f - h; };
    });
    const float s = GetParam().expected;
    // The fallback of -1 can't match an expected channel, since those are 0 or more. With a
    // fallback of 0, a colour that was never written would pass the case at height 100.
    const glm::vec4 gotTop = sky->GetColor("_TopColor", glm::vec4(-1.0f));
    const glm::vec4 gotBottom = sky->GetColor("_BottomColor", glm::vec4(-1.0f));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(gotTop[i], top[i] * s, 1e-5f) << "top channel " << i;
        EXPECT_NEAR(gotBottom[i], bottom[i] * s, 1e-5f) << "bottom channel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, BackgroundSky,
                         ::testing::Values(SkyCase{0.0f, 1.0f}, SkyCase{50.0f, 0.5f}, SkyCase{100.0f, 0.0f},
                                           SkyCase{250.0f, 0.0f},    // curve below 0: black, alpha 0
                                           SkyCase{-40.0f, 1.0f}));  // curve above 1: never brighter

TEST_F(SceneryFixture, SkyFollowsTheCameraEveryFrame) {
    auto sky = std::make_shared<platform::Material>("Sky");
    platform::Ref<platform::Transform> cam;
    Load([&](platform::Scene& s) {
        platform::GameObject& c = s.CreateGameObject("Main Camera");
        c.AddComponent<platform::Camera>();
        cam = c.transform();
        auto& bg = s.CreateGameObject("Background").AddComponent<BackgroundManager>();
        bg.skybox = sky;
        bg.topColor = glm::vec4(1.0f);
        bg.bottomColor = glm::vec4(0.5f);
        bg.skySpaceBlend = [](float h) { return 1.0f - h; };
    });
    EXPECT_NEAR(sky->GetColor("_TopColor").r, 1.0f, 1e-5f);
    // Height 75 gives 1 - 0.75 = 0.25, so a single frame later the white top is at 0.25 and the
    // bottom at 0.5 x 0.25 = 0.125.
    cam->SetPosition({0.0f, 75.0f, 0.0f});
    Frames(1);
    EXPECT_NEAR(sky->GetColor("_TopColor").r, 0.25f, 1e-5f);
    EXPECT_NEAR(sky->GetColor("_BottomColor").g, 0.125f, 1e-5f);
    // Something else writing the sky is overwritten on the next frame: there is no change test.
    sky->SetColor("_TopColor", glm::vec4(9.0f));
    Frames(1);
    EXPECT_NEAR(sky->GetColor("_TopColor").r, 0.25f, 1e-5f);
}

// --- ground tiling ---

TEST_F(SceneryFixture, GroundTilingFollowsThePieceLengthOnItsOwnMaterial) {
    auto stripes = platform::Texture::Checker(glm::vec4(1.0f), glm::vec4(0.5f), 4);
    platform::Ref<platform::GameObject> piece;
    platform::Ref<platform::MeshRenderer> other;
    Load([&](platform::Scene& s) {
        // Both renderers are built from this one material. The second has no GroundController, so
        // its tiling must still be 1 by 1 at the end; a change written to shared material data
        // would show up there.
        platform::Material authored("Lit", glm::vec4(0.9f, 0.8f, 0.7f, 1.0f));
        authored.mainTexture = stripes;
        platform::GameObject& g = s.CreateGameObject("Ground");
        g.transform().SetLocalScale({6.6f, 1.0f, 10.0f});
        auto& r = g.AddComponent<platform::MeshRenderer>(platform::Mesh::Cube(), authored);
        // The link is set inside the builder, before Load runs the first frame, so the controller
        // has its renderer when it first works out the tiling.
        g.AddComponent<GroundController>().meshRenderer = r;
        piece = g;
        other = s.CreateGameObject("Other").AddComponent<platform::MeshRenderer>(platform::Mesh::Cube(),
                                                                                 authored);
    });
    auto* r = piece->GetComponent<platform::MeshRenderer>();
    // The y tiling is the z scale divided by 5: 10 / 5 = 2 here, and 434.5 / 5 = 86.9 after the
    // stretch below. The width of 6.6 has no part in it.
    EXPECT_NEAR(r->material().mainTextureScale.x, 0.004f, 1e-6f);
    EXPECT_NEAR(r->material().mainTextureScale.y, 2.0f, 1e-5f);
    // The rest of the authored material stays; another renderer of it is untouched.
    EXPECT_EQ(r->material().mainTexture, stripes);
    EXPECT_FLOAT_EQ(r->material().color.r, 0.9f);
    EXPECT_EQ(other->material().mainTextureScale, glm::vec2(1.0f));

    // Stretched after the first frame on purpose: the tiling has to be worked out again on a later
    // frame, not just once at the start.
    piece->transform().SetLocalScale({6.6f, 1.0f, 434.5f});
    Frames(1);
    EXPECT_NEAR(r->material().mainTextureScale.y, 86.9f, 1e-3f);
}

// --- pillars ---

struct Placed {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

// Reads the children in index order, which the replay test needs to pair them with its draws. The
// values are local, so the generator's own position of (12, -1, 40) doesn't enter them and they
// can be compared with the bounds directly.
std::vector<Placed> PillarsUnder(platform::Transform& t) {
    std::vector<Placed> out;
    for (int i = 0; i < t.childCount(); ++i) {
        platform::Transform& c = *t.GetChild(i);
        out.push_back({c.localPosition(), c.localRotation(), c.localScale()});
    }
    return out;
}

// One generator at a pose of its own, with a bare pillar template.
struct PillarWorld : World {
    explicit PillarWorld(uint64_t seed = 7) : World(seed) {
        // The builder is empty, so a pillar is a bare object whose transform comes from the
        // generator. The name must be registered all the same, since an unknown template places
        // nothing.
        engine.templates().Register("TestPillar", [](platform::GameObject&) {});
    }
    platform::Ref<platform::GameObject> generatorObject;
    // A copy of the scene's random sequence from before the generator has drawn anything. Drawing
    // from the copy gives the same numbers again without moving the scene's own sequence.
    platform::Random randomAtBuild;

    // The pillars appear in the frame that Load runs, after the builder has set the threshold and
    // bounds, so the children can be read right after it. Both parameters are captured by value,
    // while the members are reached through this.
    std::vector<Placed> Generate(float threshold, const glm::vec3& bounds) {
        Load([&, threshold, bounds](platform::Scene& s) {
            platform::GameObject& g = s.CreateGameObject("Pillars");
            g.transform().SetPosition({12.0f, -1.0f, 40.0f});
            auto& gen = g.AddComponent<PillarGenerator>();
            gen.Pillar = "TestPillar";
            gen.treshold = threshold;
            gen.bounds = bounds;
            generatorObject = g;
            randomAtBuild = s.random();
        });
        return PillarsUnder(generatorObject->transform());
    }
};

struct PillarFixture : ::testing::Test, PillarWorld {};

struct CountCase {
    float threshold;
    float length;
    size_t expected;
    friend std::ostream& operator<<(std::ostream& os, const CountCase& c) {
        return os << "threshold " << c.threshold << " length " << c.length;
    }
};

class PillarCount : public PillarFixture, public ::testing::WithParamInterface<CountCase> {};

// A chance succeeds when its draw is above the threshold, so -0.01 accepts even a draw of 0 and
// the count becomes the number of whole z below the length: 0, 1 and 2 for both 2.5 and 3. A
// length of 0 or less offers no chance at all.
TEST_P(PillarCount, PlacesOneChanceAtEachWholeZ) {
    EXPECT_EQ(Generate(GetParam().threshold, {2.0f, 0.0f, GetParam().length}).size(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Edges, PillarCount,
                         ::testing::Values(CountCase{1.0f, 30.0f, 0},     // r never exceeds 1
                                           CountCase{1.5f, 30.0f, 0},     //
                                           CountCase{-0.01f, 30.0f, 30},  // every whole z
                                           CountCase{-0.01f, 2.5f, 3},    // z = 0, 1, 2
                                           CountCase{-0.01f, 3.0f, 3},    // z < length, not <=
                                           CountCase{0.5f, 0.0f, 0},      //
                                           CountCase{0.5f, -4.0f, 0}));

TEST_F(PillarFixture, PillarsStayInsideTheirBoundsAndFollowTheDrawOrder) {
    // The y bound of 99 is there to be ignored: the depth comes from a draw times -5, so a
    // generator that used this bound would leave the range of -5 to 0 checked below.
    const glm::vec3 bounds{2.5f, 99.0f, 200.0f};
    // 200 chances at one half give 100 on average with a standard deviation of about 7, so the
    // limits of 60 and 140 lie more than five deviations away.
    const std::vector<Placed> pillars = Generate(0.5f, bounds);
    // About half of 200 chances; far from none or all.
    EXPECT_GT(pillars.size(), 60u);
    EXPECT_LT(pillars.size(), 140u);

    // Replay the scene's sequence: r, then x, sink and width for each placed pillar.
    platform::Random replay = randomAtBuild;
    size_t next = 0;
    float lastZ = -1.0f;
    for (int z = 0; z < 200; ++z) {
        // A skipped z uses up one draw and a placed one uses four. Adding, dropping or swapping a
        // draw in the generator would shift the pillars that follow, and this replay would stop
        // matching.
        if (replay.Value() <= 0.5f) continue;
        // Stops the test before the index below can run past the end when the generator placed
        // fewer pillars than the replay.
        ASSERT_LT(next, pillars.size());
        const Placed& p = pillars[next++];
        const float x = replay.Range(-bounds.x, bounds.x);
        // A draw of 0.4 sinks the pillar to -2. The next draw gives one width for both x and z,
        // while the height scale stays 1.
        const float y = -5.0f * replay.Value();
        const float w = replay.Range(3.0f, 4.0f);
        EXPECT_FLOAT_EQ(p.position.x, x);
        EXPECT_FLOAT_EQ(p.position.y, y);
        EXPECT_FLOAT_EQ(p.position.z, static_cast<float>(z));
        EXPECT_EQ(p.scale, glm::vec3(w, 1.0f, w));

        EXPECT_LE(std::abs(p.position.x), bounds.x);
        EXPECT_LE(p.position.y, 0.0f);
        EXPECT_GE(p.position.y, -5.0f);
        EXPECT_GE(w, 3.0f);
        EXPECT_LE(w, 4.0f);
        // lastZ starts at -1, so a first pillar at z = 0 passes with a gap of exactly 1.
        EXPECT_GE(p.position.z - lastZ, 1.0f);
        // A quaternion and its negative are the same rotation, so the absolute dot product with
        // the identity is 1 exactly when the pillar isn't turned.
        EXPECT_FLOAT_EQ(std::abs(glm::dot(p.rotation, glm::quat(1, 0, 0, 0))), 1.0f);
        lastZ = p.position.z;
    }
    // Catches surplus pillars, which the loop alone wouldn't notice.
    EXPECT_EQ(next, pillars.size());
}

TEST(PillarDeterminism, SameSeedSameStretchOtherSeedAnother) {
    auto run = [](uint64_t seed) {
        PillarWorld f(seed);
        std::vector<Placed> p = f.Generate(0.5f, {2.0f, 0.0f, 40.0f});
        std::vector<glm::vec3> out;
        for (const Placed& x : p)
            out.push_back(x.position + x.scale);
        return out;
    };
    EXPECT_EQ(run(11), run(11));
    EXPECT_NE(run(11), run(12));
}

TEST_F(SceneryFixture, UnknownPillarTemplatePlacesNothing) {
    platform::Ref<platform::GameObject> g;
    Load([&](platform::Scene& s) {
        g = s.CreateGameObject("Pillars");
        auto& gen = g->AddComponent<PillarGenerator>();
        gen.Pillar = "NoSuchPillar";
        // With this threshold a known template would be placed at all ten whole z, so having no
        // children can only come from the unknown name.
        gen.treshold = -1.0f;
        gen.bounds = {1.0f, 0.0f, 10.0f};
    });
    EXPECT_EQ(g->transform().childCount(), 0);
}

// --- the game's scenery ---

TEST_F(SceneryFixture, GameSceneryDrivesTheSharedSkyAndKeepsPillarsClearOfTheTrack) {
    Load([](platform::Scene& s) {
        platform::GameObject& cam = s.CreateGameObject("Main Camera");
        cam.AddComponent<platform::Camera>();
        cam.transform().SetPosition({0.0f, 7.5f, -8.5f});
        content::BuildScenery(s);
    });
    auto backgrounds = scene().FindObjectsOfType<BackgroundManager>();
    ASSERT_EQ(backgrounds.size(), 1u);
    // Compares pointers: the manager has to write to the very material the scene renders as its
    // sky, not to an equal copy.
    EXPECT_EQ(backgrounds[0]->skybox, platform::RenderSettings::Of(scene()).skybox);
    // At the start height the sky keeps its full authored colours.
    const glm::vec4 top = platform::RenderSettings::Of(scene()).skybox->GetColor("_TopColor");
    EXPECT_NEAR(top.b, 1.0f, 1e-5f);

    int pillars = 0;
    for (PillarGenerator* gen : scene().FindObjectsOfType<PillarGenerator>()) {
        platform::Transform& t = gen->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            auto* r = t.GetChild(i)->gameObject().GetComponent<platform::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            // Uses the bounds of the whole mesh rather than the pivot, so a wide pillar reaching
            // towards the track fails even if its centre is clear.
            const platform::Bounds b = r->bounds();
            ++pillars;
            // Beyond the track and the conveyor (x -4.75 ... 3.6), and under the track surface.
            EXPECT_TRUE(b.min().x > 5.0f || b.max().x < -5.5f) << b.min().x << " " << b.max().x;
            EXPECT_LT(b.max().y, 0.0f);
        }
    }
    // Without a minimum the loops above would also pass on a scene that has no pillars.
    EXPECT_GT(pillars, 40);
}

// Dressing the built scenery in another look reaches every piece: the sky the background
// manager keeps driving, the fog and clear colour, the land, both tones of the distant shapes,
// the clouds and every pillar a generator placed.
TEST_F(SceneryFixture, DressingGivesEveryPieceTheLevelsLook) {
    Quenmark::CORE::SceneryDresser* dresser = nullptr;
    platform::MeshRenderer* land = nullptr;
    Load([&](platform::Scene& s) {
        platform::GameObject& cam = s.CreateGameObject("Main Camera");
        cam.AddComponent<platform::Camera>();
        cam.transform().SetPosition({0.0f, 7.5f, -8.5f});
        // The test brings its own land and links it to the dresser below, before Dress is called.
        land = &s.CreateGameObject("Land").AddComponent<platform::MeshRenderer>();
        dresser = &content::BuildScenery(s);
        dresser->land = *land;
    });
    // The colours all differ, so a look applied to the wrong piece, such as near and far swapped,
    // can't pass.
    Quenmark::CORE::SceneryLook look;
    look.skyTop = {0.1f, 0.2f, 0.3f, 1.0f};
    look.skyBottom = {0.4f, 0.5f, 0.6f, 1.0f};
    look.fogStart = 33.0f;
    look.fogEnd = 99.0f;
    look.land = {0.7f, 0.1f, 0.1f, 1.0f};
    look.distantNear = {0.1f, 0.7f, 0.1f, 1.0f};
    look.distantFar = {0.1f, 0.1f, 0.7f, 1.0f};
    look.clouds = false;
    look.distant = platform::Mesh::Cube();
    look.pillar = platform::Mesh::Cube();
    dresser->Dress(look);
    // The manager rewrites the sky on each frame, so colours written only to the material would be
    // gone by now. They last only if Dress also changed what the manager scales.
    Frames(2);

    const platform::RenderSettings& settings = platform::RenderSettings::Of(scene());
    // The look has no fog colour of its own: fog and camera background both take the bottom colour
    // of the sky.
    EXPECT_EQ(settings.fogColor, look.skyBottom);
    EXPECT_EQ(settings.fogStart, 33.0f);
    EXPECT_EQ(settings.fogEnd, 99.0f);
    EXPECT_EQ(platform::Camera::main(scene())->backgroundColor, look.skyBottom);
    // At the start height the manager keeps the new colours at full strength frame after frame.
    EXPECT_EQ(settings.skybox->GetColor("_TopColor"), look.skyTop);
    EXPECT_EQ(settings.skybox->GetColor("_BottomColor"), look.skyBottom);
    EXPECT_EQ(land->material().color, look.land);

    ASSERT_FALSE(dresser->distantNear.empty());
    ASSERT_FALSE(dresser->distantFar.empty());
    for (const auto& shape : dresser->distantNear) {
        EXPECT_EQ(shape->mesh, look.distant);
        EXPECT_EQ(shape->material().color, look.distantNear);
    }
    for (const auto& shape : dresser->distantFar)
        EXPECT_EQ(shape->material().color, look.distantFar);
    ASSERT_FALSE(dresser->clouds.empty());
    // Hidden clouds stay in the dresser's list, which is what lets a later look switch them on
    // again.
    for (const auto& cloud : dresser->clouds)
        EXPECT_FALSE(cloud->activeSelf());
    int pillars = 0;
    for (PillarGenerator* gen : scene().FindObjectsOfType<PillarGenerator>())
        for (int i = 0; i < gen->transform().childCount(); ++i, ++pillars)
            EXPECT_EQ(gen->transform().GetChild(i)->gameObject().GetComponent<platform::MeshRenderer>()->mesh,
                      look.pillar);
    EXPECT_GT(pillars, 40);

    // A look without meshes keeps the shapes it finds.
    const std::shared_ptr<platform::Mesh> dressedDistant = look.distant;
    // The copy above keeps the mesh for the comparison once the look lets go of it. No frame runs
    // after the second Dress, so its effect has to be immediate.
    look.distant = nullptr;
    look.pillar = nullptr;
    look.clouds = true;
    dresser->Dress(look);
    EXPECT_EQ(dresser->distantNear[0]->mesh, dressedDistant);
    EXPECT_TRUE(dresser->clouds[0]->activeSelf());
}

}  // namespace
