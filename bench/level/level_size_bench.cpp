// A level of many objects from its file: building it (the scene load and its first frame), a second
// of play with the runner running through it, and clearing it (the next scene load).
// Each phase should cost in proportion to the level's size. Second argument: 0 packed, 1 spaced,
// 2 blocks only, 3 coins overlapping.
// BM_LevelBlocksBuild builds a level of shootable blocks only and reports the process's peak memory
// (run it on its own for the growth to be its own: --benchmark_filter=BM_LevelBlocksBuild).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench/packaged_game.h"
#include "content/game_content.h"
#include "core/names.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace {

namespace fs = std::filesystem;
constexpr int kGameScene = 1;
constexpr int kBootScene = 0;
constexpr float kFrame = 1.0f / 60.0f;

enum class Layout { Packed, Spaced, Blocks, Coins };

// Packed: rows of five across the track, 2 m apart, whatever the object, so that pads and
// obstacles overlap the coins and blocks beside them (the worst case for contacts).
// Spaced: as a designer lays out a long level: coins and blocks in rows of five, and each pad or
// obstacle alone in its row, clear of its neighbours.
// Blocks: shootable blocks only, packed.
// Coins: one line of coins 1 cm apart down the middle, each overlapping a hundred on either side
// (still triggers that no one hears: they should cost nothing for one another).
fs::path WriteLevel(int count, Layout layout) {
    const fs::path dir = fs::temp_directory_path() / fmt::format("runshot_level_bench_{}_{}_{}", ::getpid(),
                                                                 count, static_cast<int>(layout));
    fs::create_directories(dir);
    const char* kinds[] = {
        "Money", "Money",       "Money", "LevelBlock", "SpeedModifier", "Money", "ObstacleCylinder",
        "Money", "WeaponBlock", "Money"};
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
    float z = 10.0f;
    int inRow = 0;
    for (int i = 0; layout == Layout::Coins && i < count; ++i)
        place("Money", 0.0f, 10.0f + 0.01f * static_cast<float>(i));
    for (int i = 0; layout != Layout::Coins && i < count; ++i) {
        const char* kind = layout == Layout::Blocks ? "LevelBlock" : kinds[i % 10];
        if (layout != Layout::Spaced) {
            place(kind, -3.0f + 1.5f * static_cast<float>(i % 5), 10.0f + 2.0f * static_cast<float>(i / 5));
            continue;
        }
        const std::string name = kind;
        if (name == "SpeedModifier" || name == "ObstacleCylinder") {
            z += inRow > 0 ? 4.0f : 2.0f;
            place(kind, 0.0f, z);
            z += 4.0f;
            inRow = 0;
            continue;
        }
        place(kind, -3.0f + 1.5f * static_cast<float>(inRow), z);
        if (++inRow == 5) {
            z += 2.0f;
            inRow = 0;
        }
    }
    float end = layout != Layout::Spaced ? 20.0f + 2.0f * static_cast<float>(count / 5) : z + 10.0f;
    if (layout == Layout::Coins) end = 20.0f + 0.01f * static_cast<float>(count);
    place("Finish", 0.0f, end);
    std::ofstream(dir / "Level 0.json") << nlohmann::json{{"levelObjects", objects}}.dump();
    return dir;
}

struct LevelRun {
    fs::path levels;
    platform::Engine engine{bench::PackagedGame()};

    LevelRun(int count, Layout layout) : levels(WriteLevel(count, layout)) {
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
        engine.RunHeadless(kFrame, kFrame);
        // The player presses play and then holds the runner in the middle of the track: what is
        // measured is the game, not a driver looking ahead.
        if (platform::GameObject* play = engine.scene().Find(Corvane::Core::Controls::PlayButton))
            if (auto* button = play->GetComponent<platform::Button>()) button->Press();
    }
    void Play(double seconds) { engine.RunHeadless(kFrame, seconds); }
    void Clear() { engine.scenes().LoadSceneNow(kBootScene); }
};

void SetCounters(benchmark::State& state) {
    state.counters["objects"] = static_cast<double>(state.range(0));
    const char* labels[] = {"packed", "spaced", "blocks", "coins"};
    state.SetLabel(labels[state.range(1)]);
}

// The process's peak resident memory so far, in MB.
double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_LevelBlocksBuild(benchmark::State& state) {
    const double before = PeakRssMb();
    LevelRun run(static_cast<int>(state.range(0)), Layout::Blocks);
    for (auto _ : state) {
        run.Build();
        state.PauseTiming();
        run.Clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(state.range(0));
    state.counters["peakRSS_MB"] = PeakRssMb();
    state.counters["peakRSS_growth_MB"] = PeakRssMb() - before;
}
BENCHMARK(BM_LevelBlocksBuild)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LevelBuild(benchmark::State& state) {
    LevelRun run(static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
    for (auto _ : state) {
        run.Build();
        state.PauseTiming();
        run.Clear();
        state.ResumeTiming();
    }
    SetCounters(state);
}

void BM_LevelPlayOneSecond(benchmark::State& state) {
    LevelRun run(static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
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
    LevelRun run(static_cast<int>(state.range(0)), static_cast<Layout>(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        run.Build();
        state.ResumeTiming();
        run.Clear();
    }
    SetCounters(state);
}

BENCHMARK(BM_LevelBuild)
    ->ArgsProduct({{1000, 5000, 20000, 100000}, {0, 1}})
    ->Args({100000, 2})
    ->Args({20000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
// The last: a large level of still objects (blocks only), where a frame should cost what the
// runner's surroundings cost, whatever the level's size.
BENCHMARK(BM_LevelPlayOneSecond)
    ->ArgsProduct({{1000, 5000, 20000, 100000}, {0, 1}})
    ->Args({100000, 2})
    ->Args({20000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LevelClear)
    ->ArgsProduct({{1000, 5000, 20000, 100000}, {0, 1}})
    ->Args({100000, 2})
    ->Args({20000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
