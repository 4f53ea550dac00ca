// The windowed loop under SDL's offscreen driver: frames run, input arrives, a screenshot is written.
#include "platform/backend/sdl/windowed_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "fixtures/demo_scene.h"
#include "fixtures/gl_fixture.h"
#include "fixtures/test_backends.h"
#include "platform/backend/sdl/window_overlay.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture.h"

using namespace platform;

namespace {

// Counts the frames the loop draws it over.
int overlayDraws = 0;

// The loop makes its overlay through a factory and the test never holds the object, so the count
// is kept in a variable outside the class.
class CountingOverlay : public WindowOverlay {
  public:
    bool TakeEvent(const SDL_Event&, EventKind) override { return false; }
    void Draw() override { ++overlayDraws; }
};

// Has the shape WindowOptions::newOverlay asks for; the window it is handed is not needed for
// counting.
std::unique_ptr<WindowOverlay> NewCountingOverlay(SdlWindow&) {
    return std::make_unique<CountingOverlay>();
}

TEST(WindowedLoop, RunsTheSceneAndWritesTheLastFrame) {
    ASSERT_NE(render_test::SharedWindow(), nullptr);  // sets the offscreen driver
    Engine engine;
    engine.scenes().Register(0, "Demo", [](Scene& s) { BuildDemoScene(s); });
    engine.scenes().LoadSceneNow(0);

    const std::string path = render_test::OutputPath("windowed_loop.png");
    // Without this a picture from an earlier run would satisfy the checks below even if nothing
    // was written.
    std::filesystem::remove(path);
    Input& input = engine.input();
    int beforeFrames = 0;
    WindowOptions options;
    options.newRenderer = fixtures::NewGlRenderer;
    options.width = 270;
    options.height = 480;
    options.hidden = true;
    options.vsync = false;
    // A fixed step makes the frame count independent of the machine's speed: 0.25 s at 60 frames a
    // second is 15 frames.
    options.fixedFrameSeconds = 1.0f / 60.0f;
    options.maxSeconds = 0.25;
    options.screenshotPath = path;
    options.beforeFrame = [&] {
        // Moved once, before the third frame; the position must still stand after the fifteenth.
        if (++beforeFrames == 3) input.PointerMove({100, 200});
    };
    const int frames = RunWindowed(engine, options);
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(beforeFrames, 15);
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 200));
    // The game saw the window's pixel size.
    EXPECT_EQ(RenderSettings::Of(engine.scene()).screenSize, glm::ivec2(270, 480));
    EXPECT_EQ(input.screenSize(), glm::ivec2(270, 480));

    auto shot = Texture::LoadPng(path);
    ASSERT_TRUE(shot) << "no screenshot at " << path;
    EXPECT_EQ(shot->width(), 270);
    EXPECT_EQ(shot->height(), 480);
    // The sky's blue is at the top.
    const glm::vec4 top = shot->GetPixel(2, 477);
    // Row 477 of 480 is near the top because rows count from the bottom. Comparing two channels
    // keeps the check free of the sky's exact shade.
    EXPECT_GT(top.b, top.r);
}

TEST(WindowedLoop, StopsWhenAskedAndRendersAScreenshotOfAScene) {
    ASSERT_NE(render_test::SharedWindow(), nullptr);
    Engine engine;
    engine.scenes().Register(0, "Demo", [](Scene& s) { BuildDemoScene(s); });
    engine.scenes().LoadSceneNow(0);
    int asked = 0;
    WindowOptions options;
    options.newRenderer = fixtures::NewGlRenderer;
    options.hidden = true;
    options.vsync = false;
    options.width = 90;
    options.height = 160;
    // True on the fourth call alone. The loop returns 4, so the frame on which it is told to stop
    // is counted too. No maxSeconds is set here, so this is the end the test relies on.
    options.stop = [&] { return ++asked == 4; };
    EXPECT_EQ(RunWindowed(engine, options), 4);

    const std::string path = render_test::OutputPath("render_screenshot.png");
    std::string error;
    // The size differs from the 90 x 160 of the loop above, so the width read back shows that the
    // size passed in was used.
    ASSERT_TRUE(RenderScreenshot(fixtures::NewGlRenderer, engine.scene(), 108, 192, path, &error)) << error;
    auto shot = Texture::LoadPng(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 108);
    LogCapture quiet;
    // The parent folder does not exist, so the picture can be drawn but not saved; the call must
    // return false and give the reason in error.
    EXPECT_FALSE(RenderScreenshot(fixtures::NewGlRenderer, engine.scene(), 108, 192,
                                  "/no/such/folder/shot.png", &error));
    EXPECT_NE(error.find("could not be written"), std::string::npos) << error;
}

TEST(WindowedLoop, DrawsTheChosenOverlayOverEveryFrameAndCannotRunWithoutARenderer) {
    ASSERT_NE(render_test::SharedWindow(), nullptr);
    Engine engine;
    engine.scenes().Register(0, "Demo", [](Scene& s) { BuildDemoScene(s); });
    engine.scenes().LoadSceneNow(0);
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.width = 90;
    options.height = 160;
    options.fixedFrameSeconds = 1.0f / 60.0f;
    options.maxSeconds = 0.1;
    options.newOverlay = NewCountingOverlay;
    {
        LogCapture log;
        // newRenderer is not set yet. The result is -1 rather than 0, which tells a loop that
        // could not start from one that ran no frames. The same engine is used again below, so the
        // failed start must leave it usable.
        EXPECT_EQ(RunWindowed(engine, options), -1);
        EXPECT_TRUE(log.Contains("renderer")) << "the reason is told";
    }
    options.newRenderer = fixtures::NewGlRenderer;
    // The counter outlives any one loop, so it is set to zero right before the run it measures:
    // 0.1 s at 60 frames a second makes 6 frames and 6 draws.
    overlayDraws = 0;
    EXPECT_EQ(RunWindowed(engine, options), 6);
    EXPECT_EQ(overlayDraws, 6);
}

}  // namespace
