// A level of many objects from its file: building it (the scene load and its first frame), a second
// of play with the built-in player running through it, and clearing it (the next scene load).
// Each phase should cost in proportion to the level's size. BM_LevelBlocksBuild builds a level of
// shootable blocks only and reports the process's peak memory (run it on its own for the growth to
// be its own: --benchmark_filter=BM_LevelBlocksBuild).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/options.h"
#include "content/game_content.h"
#include "platform/engine/engine.h"

namespace {

namespace fs = std::filesystem;
constexpr int kGameScene = 1;
constexpr int kBootScene = 0;
constexpr float kFrame = 1.0f / 60.0f;

// Coins mostly, with blocks, pads and obstacles.
const std::vector<const char*> kMixed = {
    "Money", "Money",       "Money", "LevelBlock", "SpeedModifier", "Money", "ObstacleCylinder",
    "Money", "WeaponBlock", "Money"};
const std::vector<const char*> kBlocks = {"LevelBlock"};

// Rows of five across the track, 2 m apart, cycling through `kinds`.
fs::path WriteLevel(int count, const std::vector<const char*>& kinds = kMixed) {
    const fs::path dir = fs::temp_directory_path() /
                         fmt::format("runshot_level_bench_{}_{}_{}", ::getpid(), count, kinds.size());
    fs::create_directories(dir);
    nlohmann::json objects = nlohmann::json::array();
    auto place = [&](const char* name, float x, float z) {
        objects.push_back({{"Object", name},
                           {"ActiveSelf", true},
                           {"ParametersJSON", ""},
                           {"RootTransfrom",
                            {{"LocalPosition", {{"x", x}, {"y", 0.0}, {"z", z}}},
                             {"LocalRotation", {{"x", 0.0}, {"y", 0.0}, {"z", 0.0}, {"w", 1.0}}},
                             {"LocalScale", {{"x", 1.0}, {"y", 1.0}, {"z", 1.0}}}}}});
    };
    for (int i = 0; i < count; ++i)
        place(kinds[static_cast<size_t>(i) % kinds.size()], -3.0f + 1.5f * static_cast<float>(i % 5),
              10.0f + 2.0f * static_cast<float>(i / 5));
    place("Finish", 0.0f, 20.0f + 2.0f * static_cast<float>(count / 5));
    std::ofstream(dir / "Level 0.json") << nlohmann::json{{"levelObjects", objects}}.dump();
    return dir;
}

struct LevelRun {
    fs::path levels;
    platform::Engine engine{[] {
        platform::EngineConfig c;
        c.assetsDir = RUNSHOT_ASSETS_DIR;
        return c;
    }()};
    app::Autoplay autoplay{[] {
        app::Options o;
        o.autoplay = true;
        return o;
    }()};

    explicit LevelRun(int count, const std::vector<const char*>& kinds = kMixed)
        : levels(WriteLevel(count, kinds)) {
        content::GameOptions game;
        game.level = 0;
        game.levelsDir = levels;
        game.tutorialFinished = true;
        content::RegisterGameContent(engine, game);
    }
    ~LevelRun() {
        std::error_code ignored;
        fs::remove_all(levels, ignored);
    }
    void Build() {
        engine.scenes().LoadSceneNow(kGameScene);
        autoplay.OnGameSceneStart(engine.scene());
        engine.RunHeadless(kFrame, kFrame);
    }
    void Play(double seconds) {
        engine.RunHeadless(kFrame, seconds, nullptr, [this] { autoplay.BeforeFrame(engine); });
    }
    void Clear() { engine.scenes().LoadSceneNow(kBootScene); }
};

void SetCounters(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(state.range(0));
}

// The process's peak resident memory so far, in MB.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LevelBlocksBuild(benchmark::State& state) {
    const double before = PeakRssMb();
    LevelRun run(static_cast<int>(state.range(0)), kBlocks);
    for (auto _ : state) {
        run.Build();
        state.PauseTiming();
        run.Clear();
        state.ResumeTiming();
    }
    SetCounters(state);
    state.counters["peakRSS_MB"] = PeakRssMb();
    state.counters["peakRSS_growth_MB"] = PeakRssMb() - before;
}
BENCHMARK(BM_LevelBlocksBuild)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelBuild(benchmark::State& state) {
    LevelRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        run.Build();
        state.PauseTiming();
        run.Clear();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_LevelPlayOneSecond(benchmark::State& state) {
    LevelRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.Build();
        state.ResumeTiming();
        run.Play(1.0);
        state.PauseTiming();
        run.Clear();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_LevelClear(benchmark::State& state) {
    LevelRun run(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        run.Build();
        state.ResumeTiming();
        run.Clear();
    }
    SetCounters(state);
}

BENCHMARK(BM_LevelBuild)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LevelPlayOneSecond)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LevelClear)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
