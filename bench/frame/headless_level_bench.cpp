// A headless frame of packaged level 1 as `runshot --headless --fresh --level 1 --autoplay` runs it:
// the built-in player's input, the scene's frame and the loop's end check; building the level
// (start-up) is not timed.
// perFrame is the cost of one frame; at 60 frames a second, 16.7 µs is a thousand times real time.
#include <benchmark/benchmark.h>

#include "app/autoplay.h"
#include "app/options.h"
#include "bench/packaged_game.h"
#include "content/game_content.h"
#include "platform/engine/engine.h"

namespace {

constexpr int kGameScene = 1;
constexpr float kFrame = 1.0f / 60.0f;
// Longer than the level with its end screens: the loop ends when the level has been played.
constexpr double kMaxSeconds = 60.0;

struct HeadlessLevel {
    platform::Engine engine{bench::PackagedGame(7)};
    app::Autoplay autoplay{[] {
        app::Options o;
        o.autoplay = true;
        return o;
    }()};
    int levelsEnded = 0;

    HeadlessLevel() {
        content::GameOptions game;
        game.level = 1;
        game.tutorialFinished = true;
        content::RegisterGameContent(engine, game);
        engine.scenes().onSceneUnloading = [this](platform::Scene&) {
            if (engine.scenes().activeBuildIndex() == kGameScene) ++levelsEnded;
        };
    }
    void Build() {
        engine.scenes().LoadSceneNow(0);
        engine.scenes().LoadSceneNow(kGameScene);
        autoplay.OnGameSceneStart(engine.scene());
        levelsEnded = 0;
    }
    // Plays the built level to its end; returns the frames played.
    int Play() {
        return engine.RunHeadless(
            kFrame, kMaxSeconds, [this] { return content::QuitRequested(engine) || levelsEnded > 0; },
            [this] { autoplay.BeforeFrame(engine); });
    }
};

void BM_HeadlessLevelOne(benchmark::State& state) {
    HeadlessLevel run;
    double frames = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        run.Build();
        state.ResumeTiming();
        frames += run.Play();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["perFrame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeadlessLevelOne)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
