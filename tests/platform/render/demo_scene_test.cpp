#include <gtest/gtest.h>

#include "fixtures/demo_scene.h"
#include "fixtures/gl_fixture.h"
#include "platform/core/scene.h"
#include "platform/render/texture.h"
#include "platform/ui/system.h"

namespace {

TEST(DemoScene, RendersAFinishedLookingFrame) {
    auto renderer = render_test::MakeRenderer();
    ASSERT_TRUE(renderer);
    platform::Scene scene;
    platform::BuildDemoScene(scene);
    platform::UiSystem::Of(scene).SetScreenSize(540, 960);
    for (int i = 0; i < 30; ++i) {
        scene.Frame(1.0f / 60.0f);
    }
    renderer->Render(scene, 540, 960);
    const std::string path = render_test::OutputPath("demo_scene.png");
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    EXPECT_GT(renderer->stats().drawCalls, 5);
}

}  // namespace
