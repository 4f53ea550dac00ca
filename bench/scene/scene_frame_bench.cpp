// Whole frames of the game scene, played by the built-in player: the scene's frame (logic) and the
// renderer's frame (offscreen GL through SDL's offscreen driver) timed apart, with the mean and the
// 99th percentile of each and the draw calls of a frame (all of them, the UI overlay's share, and the
// scene's: the rest). Every packaged level, and a stress level of 300 objects (blocks still and sliding,
// weapon blocks, coins, pads, gates, enemies and every obstacle) run with five guns at the top fire rate.
//
//   SDL_VIDEODRIVER=offscreen build/bench/scene_frame_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "bench/packaged_game.h"
#include "combat/gun_controller.h"
#include "content/game_content.h"
#include "content/weapon_templates.h"
#include "platform/backend/gl/renderer.h"
#include "platform/backend/sdl/window.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_stats.h"
#include "player/player_controller_sm.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Tools::SP_Guns::GunController;
using Corvane::Tools::States::PlayerControllerSM;

constexpr int kGameScene = 1;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWidth = 540, kHeight = 960;

struct Gl {
    std::unique_ptr<platform::SdlWindow> window;
    std::unique_ptr<platform::GlRenderer> renderer;
};

Gl& OffscreenGl() {
    static Gl gl = [] {
        Gl s;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        platform::SdlWindowConfig config;
        config.hidden = true;
        config.vsync = false;
        config.width = config.height = 16;
        std::string error;
        s.window = platform::SdlWindow::Create(config, &error);
        if (s.window) s.renderer = platform::GlRenderer::Create(&error);
        if (!s.renderer) std::fprintf(stderr, "no GL: %s\n", error.c_str());
        return s;
    }();
    return gl;
}

// Rows across the track every 1.5 m, cycling through every kind a designer places.
fs::path WriteStressLevel(int count) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("runshot_scene_bench_{}", ::getpid());
    fs::create_directories(dir);
    nlohmann::json objects = nlohmann::json::array();
    auto place = [&](const char* name, float x, float z, nlohmann::json parameters = nullptr) {
        objects.push_back({{"Object", name},
                           {"ActiveSelf", true},
                           {"ParametersJSON", parameters.is_null() ? "" : parameters.dump()},
                           {"RootTransfrom",
                            {{"LocalPosition", {{"x", x}, {"y", 0.0}, {"z", z}}},
                             {"LocalRotation", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}, {"w", 1.0}}},
                             {"LocalScale", {{"x", 1.0}, {"y", 1.0}, {"z", 1.0}}}}}});
    };
    const nlohmann::json still = {
        {"isRightMove", false}, {"moveAmaount", 0.0}, {"health", 30.0}, {"myColor", 1}};
    const nlohmann::json sliding = {
        {"isRightMove", true}, {"moveAmaount", 2.0}, {"health", 20.0}, {"myColor", 2}};
    for (int i = 0; i < count; ++i) {
        const float z = 12.0f + 1.5f * static_cast<float>(i / 3);
        const float x = -2.0f + 2.0f * static_cast<float>(i % 3);
        switch (i % 12) {
            case 0:
                place("LevelBlock", x, z, still);
                break;
            case 1:
                place("LevelBlock", x, z, sliding);
                break;
            case 2:
                place("Money", x, z);
                break;
            case 3:
                place("Money", x, z);
                break;
            case 4:
                place("ObstacleSaw", x, z);
                break;
            case 5:
                place("ObstacleSawLine", 0.0f, z);
                break;
            case 6:
                place("Money", x, z);
                break;
            case 7:
                place("ObstacleCylinder", 0.0f, z);
                break;
            case 8:
                place("WeaponBlock", x, z, still);
                break;
            case 9:
                place("ObstacleSawOnCylinder", x, z);
                break;
            case 10:
                place("Enemy", x, z);
                break;
            default:
                place(i % 24 == 11 ? "SpeedModifier" : "MultiplierGate", x, z);
                break;
        }
    }
    place("Finish", 0.0f, 20.0f + 1.5f * static_cast<float>(count / 3));
    std::ofstream(dir / "Level 0.json") << nlohmann::json{{"levelObjects", objects}}.dump();
    return dir;
}

double Micros(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct SceneRun {
    fs::path stressDir;
    platform::Engine engine{bench::PackagedGame(7)};
    app::Autoplay autoplay{[] {
        app::Options o;
        o.autoplay = true;
        return o;
    }()};

    // `stressObjects` 0: packaged level `level`.
    SceneRun(int level, int stressObjects) {
        content::GameOptions game;
        game.level = level;
        game.tutorialFinished = true;
        if (stressObjects > 0) {
            stressDir = WriteStressLevel(stressObjects);
            game.levelsDir = stressDir;
        }
        content::RegisterGameContent(engine, game);
        engine.scenes().LoadSceneNow(kGameScene);
        autoplay.OnGameSceneStart(engine.scene());
    }
    ~SceneRun() {
        std::error_code ignored;
        if (!stressDir.empty()) fs::remove_all(stressDir, ignored);
    }
    void Frame() {
        Steer();
        SceneFrame();
    }
    // The built-in player's input for the coming frame: the test's driver, not the game, so it is
    // left out of the logic figures (as `--stats` leaves it out of `logicMicros`).
    void Steer() {
        autoplay.BeforeFrame(engine);
        engine.input().BeginFrame();
    }
    void SceneFrame() { engine.scenes().Frame(kFrame); }
    // Four more guns beside the runner's own, each firing the fastest weapon, at the top fire rate.
    void ArmFiveGuns() {
        PlayerControllerSM* sm = PlayerControllerSM::instance.get();
        if (!sm || sm->gunController.empty()) return;
        sm->fireRate = 2.0f;
        const float xs[] = {-0.5f, 0.5f, -1.0f, 1.0f};
        const GunController* own = sm->Gun(0);
        for (float x : xs) {
            platform::GameObject& go = engine.scene().CreateGameObject("Gun", &sm->transform());
            go.transform().SetLocalPosition(own->transform().localPosition() + glm::vec3(x, 0.0f, 0.0f));
            go.transform().SetLocalScale(own->transform().localScale());
            auto& gun = go.AddComponent<GunController>();
            content::AuthorGunController(gun);
            gun.spawnParent = engine.scene().CreateGameObject("Socket", &go.transform()).transform();
            sm->gunController.emplace_back(&gun);
        }
        Frame();  // the new controllers start
        for (const auto& ref : sm->gunController) {
            GunController* gun = ref.get();
            if (!gun) continue;
            size_t fastest = 0;
            for (size_t w = 0; w < gun->gunDatas.size(); ++w)
                if (gun->gunDatas[w] && gun->gunDatas[fastest] &&
                    gun->gunDatas[w]->fireRate > gun->gunDatas[fastest]->fireRate)
                    fastest = w;
            gun->SetWeaponBlockWeapon(static_cast<Corvane::Tools::SP_Guns::Weapons>(fastest));
            gun->ShootEnable();
        }
    }
};

void RunFrames(benchmark::State& state, SceneRun& run) {
    Gl& gl = OffscreenGl();
    if (!gl.renderer) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    gl.renderer->Render(run.engine.scene(), kWidth, kHeight);  // uploads what the level shows
    gl.renderer->Finish();
    std::vector<double> logic, render;
    double drawCalls = 0.0, overlayCalls = 0.0, maxDrawCalls = 0.0, maxSceneCalls = 0.0;
    for (auto _ : state) {
        run.Steer();
        auto t0 = std::chrono::steady_clock::now();
        run.SceneFrame();
        auto t1 = std::chrono::steady_clock::now();
        gl.renderer->Render(run.engine.scene(), kWidth, kHeight);
        gl.renderer->Finish();
        auto t2 = std::chrono::steady_clock::now();
        logic.push_back(Micros(t1 - t0));
        render.push_back(Micros(t2 - t1));
        const platform::RenderStats& stats = gl.renderer->stats();
        drawCalls += stats.drawCalls;
        overlayCalls += stats.overlayDrawCalls;
        maxDrawCalls = std::max(maxDrawCalls, static_cast<double>(stats.drawCalls));
        maxSceneCalls =
            std::max(maxSceneCalls, static_cast<double>(stats.drawCalls - stats.overlayDrawCalls));
    }
    const double frames = static_cast<double>(logic.size());
    const platform::FrameTimeSummary logicSummary = platform::FrameStats::Summarise(logic);
    const platform::FrameTimeSummary renderSummary = platform::FrameStats::Summarise(render);
    state.counters["logic_mean_us"] = logicSummary.mean;
    state.counters["logic_p99_us"] = logicSummary.p99;
    state.counters["render_mean_us"] = renderSummary.mean;
    state.counters["render_p99_us"] = renderSummary.p99;
    state.counters["drawCalls"] = drawCalls / frames;
    state.counters["drawCalls_max"] = maxDrawCalls;
    state.counters["overlayCalls"] = overlayCalls / frames;
    state.counters["sceneCalls"] = (drawCalls - overlayCalls) / frames;
    state.counters["sceneCalls_max"] = maxSceneCalls;
}

// A second into the run, then ten seconds of frames; every packaged level (1 is the reference).
constexpr int kPackagedLevels = 30;
void BM_PackagedLevelFrame(benchmark::State& state) {
    SceneRun run(static_cast<int>(state.range(0)), 0);
    for (int i = 0; i < 60; ++i)
        run.Frame();
    RunFrames(state, run);
}
BENCHMARK(BM_PackagedLevelFrame)
    ->DenseRange(0, kPackagedLevels - 1)
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// A second into the stress scene, then half a second with five guns firing.
void WarmUpStress(SceneRun& run) {
    for (int i = 0; i < 60; ++i)
        run.Frame();
    run.ArmFiveGuns();
    for (int i = 0; i < 30; ++i)
        run.Frame();
}

void BM_StressLevelFrame(benchmark::State& state) {
    SceneRun run(0, static_cast<int>(state.range(0)));
    WarmUpStress(run);
    RunFrames(state, run);
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StressLevelFrame)->Arg(300)->Iterations(600)->Unit(benchmark::kMillisecond);

// The stress scene's logic alone, with nothing drawn: quick to run and to profile.
void BM_StressLevelLogic(benchmark::State& state) {
    SceneRun run(0, static_cast<int>(state.range(0)));
    WarmUpStress(run);
    std::vector<double> logic;
    for (auto _ : state) {
        run.Steer();
        auto t0 = std::chrono::steady_clock::now();
        run.SceneFrame();
        logic.push_back(Micros(std::chrono::steady_clock::now() - t0));
    }
    const platform::FrameTimeSummary summary = platform::FrameStats::Summarise(logic);
    state.counters["logic_mean_us"] = summary.mean;
    state.counters["logic_p99_us"] = summary.p99;
    state.counters["objects"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_StressLevelLogic)->Arg(300)->Iterations(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
