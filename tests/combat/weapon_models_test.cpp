// The fourteen weapon models, rendered offscreen side by side into weapon_models.png for a person
// to look at: each one shows up in its cell, and they grow along the tiers.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "combat_fixture.h"
#include "content/palette.h"
#include "fixtures/test_backends.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/camera/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"

namespace combat_test {
namespace {

constexpr int kColumns = 2;
constexpr int kRows = 7;
constexpr int kCellWidth = 192;  // two units of the world
constexpr int kCell = 96;        // one unit

TEST(WeaponModelsTest, EachModelFillsItsCellAndTheyGrowWithTheTier) {
    platform::Engine engine([] {
        platform::EngineConfig c;
        c.assetsDir = kAssets;
        return c;
    }());
    content::RegisterWeaponTemplates(engine.templates());
    engine.scenes().Register(0, "Models", [](platform::Scene& scene) {
        platform::GameObject& view = scene.CreateGameObject("Camera");
        auto& camera = view.AddComponent<platform::Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 0.5f * kRows;
        camera.backgroundColor = content::Palette::SkyBottom;
        // Looking from the right side, so that the muzzles point right (+z).
        view.transform().SetPosition({10.0f, 0.0f, 0.0f});
        view.transform().LookAt(glm::vec3(0.0f));
        scene.CreateGameObject("Sun").AddComponent<platform::Light>();
        for (int i = 0; i < 14; ++i) {
            const int column = i / kRows, row = i % kRows;
            platform::GameObject* model =
                scene.Instantiate(fmt::format("GunModel_{}", content::WeaponRecordNames()[i]));
            // Cell centres, the grip hanging below the body.
            model->transform().SetPosition(
                {0.0f, 0.5f * (kRows - 1) - row + 0.1f, -1.0f + column * 2.0f - 0.5f});
        }
    });
    engine.scenes().LoadSceneNow(0);
    engine.scene().Frame(1.0f / 60.0f);

    const std::string path = std::string(RUNSHOT_BINARY_DIR) + "/weapon_models.png";
    std::string error;
    ASSERT_TRUE(platform::RenderScreenshot(fixtures::NewGlRenderer, engine.scene(), kColumns * kCellWidth,
                                           kRows * kCell, path, &error))
        << error;
    std::shared_ptr<platform::Texture> shot = platform::Texture::LoadPng(path);
    ASSERT_TRUE(shot);

    const glm::vec4 sky = shot->GetPixel(0, shot->height() - 1);  // the background, top left
    std::vector<int> covered;
    for (int i = 0; i < 14; ++i) {
        const int column = i / kRows, row = i % kRows;
        int count = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCellWidth; ++x) {
                // Image rows run from the top.
                const glm::vec4 p =
                    shot->GetPixel(column * kCellWidth + x, shot->height() - 1 - (row * kCell + y));
                count += glm::distance(glm::vec3(p), glm::vec3(sky)) > 0.1f;
            }
        covered.push_back(count);
        EXPECT_GT(count, kCellWidth * kCell / 40) << content::WeaponRecordNames()[i];
    }
    EXPECT_GT(covered[13], 2 * covered[0]) << "the rocket launcher dwarfs the revolver";
    EXPECT_GT(covered[12], covered[1]) << "the sniper outgrows the pistols";
}

// The drawn box of a gun model's visible part.
glm::vec3 DrawnSize(const GunController& gc) {
    const auto* r = gc.currentGunGO->transform()
                        .GetChild(0)
                        ->gameObject()
                        .GetComponentInChildren<platform::MeshRenderer>();
    return r ? r->bounds().size() : glm::vec3(0.0f);
}

using WeaponModelsInPlay = CombatFixture;

// Equipped before play a gun shows at once; brought in during play it grows, pops a little past
// its size and settles at that same size.
TEST_F(WeaponModelsInPlay, AGunBroughtInDuringPlayPopsAndSettlesAtItsTiersSize) {
    for (const int tier : {3, 9, 12}) {
        SCOPED_TRACE(tier);
        data->SetGameState(Corvane::Core::GameStates::PreGame);
        GunController& placed = MakeController();
        placed.GetWeapon(tier);
        Run(0.1f);
        const glm::vec3 size = DrawnSize(placed);

        data->SetGameState(Corvane::Core::GameStates::OnGame);
        GunController& brought = MakeController();
        brought.GetWeapon(tier);
        float widest = 0.0f;
        for (int frame = 0; frame < 60; ++frame) {
            Run(1.0f / 60.0f);
            widest = std::max(widest, DrawnSize(brought).x);
        }
        EXPECT_GT(widest, size.x * 1.2f);
        EXPECT_NEAR(glm::distance(DrawnSize(brought), size), 0.0f, 1e-4f);
    }
}

// Tiers tell apart by shape, not by colour only: no two models share their build and their box.
TEST(WeaponModelsTest, NoTwoTiersShareASilhouette) {
    platform::Engine engine([] {
        platform::EngineConfig c;
        c.assetsDir = kAssets;
        return c;
    }());
    content::RegisterWeaponTemplates(engine.templates());
    platform::Scene scene{engine.services()};
    struct Build {
        int vertices;
        glm::vec3 size;
    };
    std::vector<Build> builds;
    for (const std::string& name : content::WeaponRecordNames()) {
        platform::GameObject* model = scene.Instantiate("GunModel_" + name);
        ASSERT_NE(model, nullptr) << name;
        const auto* r =
            model->transform().GetChild(0)->gameObject().GetComponentInChildren<platform::MeshRenderer>();
        ASSERT_NE(r, nullptr) << name;
        builds.push_back({r->mesh->vertexCount(), r->mesh->bounds().size()});
    }
    for (size_t a = 0; a < builds.size(); ++a)
        for (size_t b = a + 1; b < builds.size(); ++b) {
            const bool same = builds[a].vertices == builds[b].vertices &&
                              glm::distance(builds[a].size, builds[b].size) < 1e-3f;
            EXPECT_FALSE(same) << content::WeaponRecordNames()[a] << " and "
                               << content::WeaponRecordNames()[b];
        }
}

}  // namespace
}  // namespace combat_test
