// The kit's crowd controller in a scene of its own: drag to steer the crowd between its walls,
// "+" and "-" add and remove followers.
//
//   build/crowd_demo [--headless] [--seconds S] [--screenshot FILE] [--seed N]
//
// --headless runs without a window: the finger is played by the program, sweeping the crowd
// left and right while followers join, and --screenshot writes the last frame.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/backends.h"
#include "content/crowd_demo.h"
#include "kit/crowd_controller.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/input/finger_gestures.h"

int main(int argc, char** argv) {
    bool headless = false;
    double seconds = 6.0;
    std::optional<std::string> screenshot;
    uint64_t seed = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--seconds" && more) {
            seconds = std::atof(argv[++i]);
        } else if (a == "--screenshot" && more) {
            screenshot = argv[++i];
        } else if (a == "--seed" && more) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr,
                         "usage: crowd_demo [--headless] [--seconds S] [--screenshot FILE] [--seed N]\n");
            return 2;
        }
    }
    constexpr int kWidth = 540;
    constexpr int kHeight = 960;
    platform::EngineConfig config;
    config.seed = seed;
    config.backends = app::ProgramBackends(false);  // the demo makes no sound
    platform::Engine engine(config);
    engine.input().SetScreenSize(kWidth, kHeight);
    content::RegisterCrowdDemoTemplates(engine.templates());
    engine.scenes().Register(0, "CrowdDemo",
                             [](platform::Scene& scene) { content::BuildCrowdDemo(scene, 6); });
    engine.scenes().LoadSceneNow(0);

    if (!headless) {
        platform::WindowOptions window;
        window.width = kWidth;
        window.height = kHeight;
        window.title = "Runshot crowd demo";
        window.screenshotPath = screenshot;
        window.newRenderer = app::NewRenderer;
        return platform::RunWindowed(engine, window) < 0 ? 1 : 0;
    }

    // The program's own finger: a slow sweep, and a new follower every 0.7 s up to fourteen.
    auto* crowd = engine.scene().FindObjectOfType<Corvane::Tools::Player::CrowdController>();
    double lastJoin = 0.0;
    float lastX = 0.0f;
    const auto beforeFrame = [&] {
        if (!crowd) return;
        platform::Scene& scene = engine.scene();
        const double t = scene.time().time;
        platform::LeanFinger finger;
        finger.Set = finger.LastSet = true;
        const float x = 700.0f * static_cast<float>(std::sin(t * 1.3));
        finger.LastScreenPosition = {lastX, 0.0f};
        finger.ScreenPosition = {x, 0.0f};
        lastX = x;
        crowd->HandleCrowd(finger);
        if (t - lastJoin > 0.7 && crowd->playerList.size() < 14) {
            lastJoin = t;
            crowd->Spawn();
            crowd->SetClamp(crowd->clamp);
        }
    };
    engine.RunHeadless(1.0f / 60.0f, seconds, {}, beforeFrame);
    if (screenshot) {
        std::string error;
        if (!platform::RenderScreenshot(app::NewRenderer, engine.scene(), kWidth, kHeight, *screenshot,
                                        &error)) {
            std::fprintf(stderr, "crowd_demo: screenshot not written: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
