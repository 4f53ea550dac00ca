// A busy stretch of a run, frame by frame: three stair machines building their lanes (the first
// level fills them by itself), four stair gates' carriers running along the conveyor, and a row
// of side-to-side power gates under fire. The level is written to a temporary folder and played
// through the real game scene, started by its play button.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench/packaged_game.h"
#include "content/game_content.h"
#include "gates/stair_sequence.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/ui/button.h"

namespace {

namespace fs = std::filesystem;

std::string Placed(const std::string& name, float x, float z, const std::string& params = "") {
    std::string escaped;
    for (char c : params)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"Object\": \"" + name + "\", \"ParametersJSON\": \"" + escaped +
           "\", \"RootTransfrom\": {\"LocalPosition\": {\"x\": " + std::to_string(x) +
           ", \"y\": 0, \"z\": " + std::to_string(z) + "}}}";
}

struct BusyRun {
    fs::path dir = fs::temp_directory_path() / ("runshot_machines_bench_" + std::to_string(::getpid()));
    platform::Engine engine{bench::PackagedGame()};

    BusyRun() {
        fs::create_directories(dir);
        std::string objects;
        auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ", ") + o; };
        for (int i = 0; i < 4; ++i)
            add(Placed("StairGate", i % 2 ? 1.65f : -1.65f, 8.0f + 3.0f * static_cast<float>(i),
                       "{\"machineID\": " + std::to_string(i % 3) + "}"));
        for (int i = 0; i < 4; ++i)
            add(Placed("MultiplierGate", -2.4f + 1.6f * static_cast<float>(i), 34.0f,
                       R"({"Type": 0, "FireRate": 5, "isRightMove": true})"));
        for (int m = 0; m < 3; ++m)
            add(Placed(
                "StairSequence", 0.0f, 70.0f + 14.0f * static_cast<float>(m),
                "{\"machineID\": " + std::to_string(m) + ", \"mySequenceType\": " + std::to_string(m) +
                    ", \"numberBasicCapacity\": 8, \"numberMidCapacity\": 10, \"numberHighCapacity\": 12}"));
        add(Placed("Finish", 0.0f, 300.0f));
        std::ofstream(dir / "Level 0.json") << "{\"levelObjects\": [" << objects << "]}";

        content::GameOptions options;
        options.levelsDir = dir;
        options.level = 0;
        options.tutorialFinished = true;
        content::RegisterGameContent(engine, options);
        engine.scenes().LoadSceneNow(1);
        engine.RunHeadless(1.0f / 60.0f, 0.1);
        if (platform::GameObject* play = engine.scene().Find("PlayButton"))
            if (auto* button = play->GetComponent<platform::Button>()) button->Press();
        // Past the stair gates: their carriers are on the belt, the gate row is being shot at.
        engine.RunHeadless(1.0f / 60.0f, 3.0);
    }
    ~BusyRun() { fs::remove_all(dir); }
};

void BM_BusyMachinesFrame(benchmark::State& state) {
    BusyRun run;
    for (auto _ : state)
        run.engine.scenes().Frame(1.0f / 60.0f);
    state.counters["objects"] = static_cast<double>(run.engine.scene().objectCount());
    state.counters["machines"] =
        static_cast<double>(run.engine.scene().FindObjectsOfType<Corvane::StairSequence>().size());
}
// Three seconds of play at 60 frames a second, from the moment the carriers leave.
BENCHMARK(BM_BusyMachinesFrame)->Unit(benchmark::kMicrosecond)->Iterations(180)->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
