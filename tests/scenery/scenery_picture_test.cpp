// The game scene with its scenery, rendered offscreen into scenery.png for a person to look at:
// the sky gradient at the top, the land below, pillars and clouds either side of the track.
#include <gtest/gtest.h>

#include <cmath>

#include "content/game_content.h"
#include "content/palette.h"
#include "content/scenery_templates.h"
#include "fixtures/test_backends.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/render/texture.h"

namespace {

TEST(SceneryPicture, GameSceneShowsSkyAndScenery) {
    platform::Engine engine([] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_FIXTURES "/../../assets";
        return c;
    }());
    content::RegisterGameContent(engine);
    engine.scenes().LoadSceneNow(1);
    content::BuildScenery(engine.scene());
    for (int i = 0; i < 3; ++i)
        engine.RunHeadless(1.0f / 60, 1.0 / 60);

    const std::string path = std::string(RUNSHOT_BINARY_DIR) + "/scenery.png";
    std::string error;
    ASSERT_TRUE(platform::RenderScreenshot(fixtures::NewGlRenderer, engine.scene(), 540, 960, path, &error))
        << error;
    std::shared_ptr<platform::Texture> shot = platform::Texture::LoadPng(path);
    ASSERT_TRUE(shot);
    // Rows from the top of the picture.
    auto at = [&](int x, int y) { return shot->GetPixel(x, shot->height() - 1 - y); };

    // The sky above the horizon is the blue end of the gradient.
    const glm::vec4 sky = at(150, 4);
    EXPECT_GT(sky.b, sky.r + 0.1f) << sky.r << " " << sky.g << " " << sky.b;

    // Beside the track, between the horizon and the conveyor: the pillars' green crowns and soft
    // bodies on both sides (the bare land is a paler, yellower green).
    struct Strip {
        int x0, x1;
    };
    for (Strip strip : {Strip{0, 70}, Strip{470, 540}}) {
        int crowns = 0, bodies = 0;
        for (int y = 260; y < 500; ++y)
            for (int x = strip.x0; x < strip.x1; ++x) {
                const glm::vec4 p = at(x, y);
                crowns += p.g - p.r > 0.15f && p.g > p.b;
                bodies += p.r > p.g && p.r - p.b > 0.12f && p.r > 0.7f;
            }
        EXPECT_GT(crowns, 500) << "pillar crowns in the strip from x " << strip.x0;
        EXPECT_GT(bodies, 500) << "pillar bodies in the strip from x " << strip.x0;
    }
    // Clouds below the track: neutral white, unlike the warm track surface.
    int clouds = 0;
    for (int y = 250; y < 380; ++y)
        for (int x = 0; x < 540; ++x) {
            if (x >= 150 && x < 400) continue;
            const glm::vec4 p = at(x, y);
            clouds += p.r > 0.85f && std::abs(p.r - p.b) < 0.03f;
        }
    EXPECT_GT(clouds, 300) << "white clouds either side";
}

}  // namespace
