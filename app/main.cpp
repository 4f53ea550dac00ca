// Runshot: reads the command line, puts the engine together and runs the loop.
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "app/options.h"
#include "app/run_report.h"
#include "content/game_content.h"
#include "content/weapon_templates.h"
#include "core/core.h"
#include "core/level_manager.h"
#include "kit/player_movement_controller.h"
#include "platform/backend/sdl/audio_device.h"
#include "platform/backend/sdl/haptics.h"
#include "platform/backend/sdl/windowed_loop.h"
#include "platform/core/log.h"
#include "platform/debug/console.h"
#include "platform/engine/engine.h"
#include "platform/io/data_folder.h"
#include "platform/ui/button.h"
#include "player/player_controller_sm.h"

#ifndef RUNSHOT_ASSETS_DIR
#define RUNSHOT_ASSETS_DIR "assets"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDataFile = 3;
constexpr int kGameScene = 1;

bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    const std::string text = report.dump(4) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target);
    out << text;
    if (!out) {
        platform::Log::Error("report {} could not be written", target);
        return false;
    }
    return true;
}

// Presses the game scene's start control as a player would, once per scene load.
void PressStart(platform::Engine& engine) {
    platform::GameObject* play = engine.scene().Find("PlayButton");
    if (!play) return;
    if (auto* button = play->GetComponent<platform::Button>()) button->Press();
}

// Steers the player towards local x `target` through the real drag input: a finger held on the
// screen moves by as many pixels as the swipe mode needs this frame (at most a fast drag's worth),
// and is lifted and put down again near the middle before it would leave the screen.
class DragSteer {
  public:
    void Steer(platform::Engine& engine, float target) {
        auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
        auto* mover = player ? player->playerMoveController.get() : nullptr;
        platform::Input& input = engine.input();
        const float dt = engine.scene().time().deltaTime;
        if (!mover || dt <= 0.0f || mover->sensitivity <= 0.0f) return;
        const float width = static_cast<float>(input.screenWidth());
        if (down_ && (position_.x < width * 0.1f || position_.x > width * 0.9f)) {
            // Lift the finger for a frame: a release and a press in one frame would read as a jump.
            input.PointerButton(0, false, position_);
            down_ = false;
            return;
        }
        if (!down_) {
            position_ = {width * 0.5f, static_cast<float>(input.screenHeight()) * 0.3f};
            input.PointerButton(0, true, position_);
            down_ = true;
            return;  // the first frame of a finger carries no movement
        }
        const float x = mover->transform().localPosition().x;
        const float pixels = std::clamp((target - x) / (dt * mover->sensitivity), -kMaxPixels, kMaxPixels);
        position_.x += pixels;
        input.PointerMove(position_);
    }

  private:
    static constexpr float kMaxPixels = 60.0f;
    bool down_ = false;
    glm::vec2 position_{0.0f};
};

// The steering file's target at `seconds` after the start: the last line whose time has come.
std::optional<float> SteerTarget(const std::vector<app::SteerPoint>& points, double seconds) {
    std::optional<float> x;
    for (const app::SteerPoint& p : points)
        if (p.seconds <= seconds) x = p.x;
    return x;
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv, RUNSHOT_ASSETS_DIR);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return parsed.exitCode;
    }
    app::Options& options = *parsed.options;
    int exitCode = kExitOk;

    if (options.steerFile) {
        std::string error;
        if (!app::ReadSteerFile(*options.steerFile, options.steer, error)) {
            platform::Log::Error("{}", error);
            exitCode = kExitDataFile;
        }
    }
    platform::EngineConfig config;
    config.seed = options.seed;
    config.assetsDir = options.assetsDir;
    config.dataDir = platform::DataFolder(options.dataDir);
    if (options.remoteConfig) config.remoteConfigFile = *options.remoteConfig;
    platform::Engine engine(config);
    platform::Log::SetFile((*config.dataDir / "runshot.log").string());
    engine.input().SetScreenSize(options.width, options.height);
    if (!options.headless) {
        engine.SetAudioDevice(platform::OpenSdlAudioDevice(engine.audio()));
        engine.SetHaptics(platform::OpenSdlHaptics());
    }

    // The console opens only when the remote config's "Debugger" asks for it.
    platform::DebugConsole::Get().enabled = false;

    content::GameOptions game;
    game.level = options.level;
    if (options.levelsDir) game.levelsDir = *options.levelsDir;
    content::RegisterGameContent(engine, game);

    app::RunFacts facts;
    int gameLoads = 0;
    bool startPending = false;
    DragSteer drag;
    double startTime = -1.0;
    engine.scenes().onSceneCreated = [&](platform::Scene&) {
        if (engine.scenes().activeBuildIndex() != kGameScene) return;
        facts.levelNumberAtStart = engine.settings().GetInt("LastLevel", 0);
        ++gameLoads;
        startPending = options.autoplay || options.steerFile.has_value();
        startTime = -1.0;
        drag = DragSteer();
    };
    // The boot screen is for people; automation starts in the game scene.
    engine.scenes().LoadSceneNow(options.headless ? kGameScene : 0);

    std::string dataError;
    auto stop = [&] {
        if (auto* levels = Corvane::Core::CORE::LevelManager.get(); levels && !levels->levelError().empty()) {
            dataError = levels->levelError();
            return true;
        }
        if (!content::WeaponDataError().empty()) {
            dataError = content::WeaponDataError();
            return true;
        }
        return options.until == "reload" && gameLoads > 1;
    };
    auto beforeFrame = [&] {
        // The start control is pressed at 0 s, once the scene has started.
        if (startPending && engine.scene().time().frameCount > 0) {
            startPending = false;
            PressStart(engine);
            startTime = engine.scene().time().time;
        }
        if (startTime < 0.0) return;
        const double since = engine.scene().time().time - startTime;
        std::optional<float> target;
        if (options.steerFile)
            target = SteerTarget(options.steer, since);
        else if (options.autoplay)
            target = 0.0f;  // the middle of the track, until there are gates and lanes to choose
        if (target) drag.Steer(engine, *target);
    };
    if (exitCode == kExitOk && !stop()) {
        if (options.headless) {
            facts.frames =
                engine.RunHeadless(options.dt, options.maxSeconds.value_or(120.0), stop, beforeFrame);
        } else {
            platform::WindowOptions window;
            window.width = options.width;
            window.height = options.height;
            window.screenshotPath = options.screenshot;
            window.maxSeconds = options.maxSeconds;
            window.stop = stop;
            window.beforeFrame = beforeFrame;
            window.input = &engine.input();
            facts.frames = platform::RunWindowed(engine, window);
            if (facts.frames < 0) {
                std::fprintf(stderr, "runshot: no window could be opened; try --headless\n");
                return 1;
            }
        }
    }
    if (options.headless && options.screenshot) {
        std::string error;
        if (!platform::RenderScreenshot(engine.scene(), options.width, options.height, *options.screenshot,
                                        &error))
            platform::Log::Error("screenshot {} not written: {}", *options.screenshot, error);
    }
    if (!dataError.empty()) {
        std::fprintf(stderr, "runshot: %s\n", dataError.c_str());
        exitCode = kExitDataFile;
    }

    if (options.report && !WriteReport(*options.report, app::BuildReport(engine, facts)) &&
        exitCode == kExitOk)
        exitCode = kExitDataFile;
    platform::Log::SetFile("");
    return exitCode;
}
