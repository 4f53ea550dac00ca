// Cost of one frame of the scene loop with a busy scene: 2,000 active behaviours, 1,000 running
// tweens and 200 running routines.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/scene.h"
#include "platform/motion/tweens.h"

using namespace platform;

namespace {

class Spinner : public Behaviour {
  public:
    float angle = 0.0f;
    // At 60 frames a second each call adds 1.5 degrees; the angle is never wrapped.
    void Update() override {
        angle += 90.0f * scene().time().deltaTime;
        transform().SetLocalEulerAngles({0.0f, angle, 0.0f});
    }
};

class Pulser : public Behaviour {
  public:
    int beats = 0;
    // Never finishes, so the number of running routines stays constant however many frames are
    // measured. Each round suspends once on a timed wait and once until the next frame, so both
    // ways of resuming are exercised.
    Routine Beat() {
        while (true) {
            ++beats;
            co_await Wait(0.05f);
            ++beats;
            co_await NextFrame();
        }
    }
};

std::unique_ptr<Scene> BusyScene() {
    auto scene = std::make_unique<Scene>();
    for (int i = 0; i < 2000; ++i) {
        GameObject& go = scene->CreateGameObject("Spinner");
        // A grid 40 wide and 50 deep: object 85 stands at x 5, z 2.
        go.transform().SetPosition({static_cast<float>(i % 40), 0.0f, static_cast<float>(i / 40)});
        go.AddComponent<Spinner>();
    }
    for (int i = 0; i < 1000; ++i) {
        GameObject& go = scene->CreateGameObject("Tweened");
        // Endless back-and-forth loops keep the tweens from completing and dropping out of the
        // load during a long measurement.
        Tweens::Move(go.transform(), {0.0f, 5.0f, static_cast<float>(i)}, 2.0f).SetLoops(-1, LoopType::Yoyo);
    }
    for (int i = 0; i < 200; ++i) {
        auto& p = scene->CreateGameObject("Pulser").AddComponent<Pulser>();
        p.StartRoutine(p.Beat());
    }
    // Run here so that first-frame work stays out of the timed loop.
    scene->Frame(1.0f / 60.0f);  // starts
    return scene;
}

void BM_BusyFrame(benchmark::State& state) {
    auto scene = BusyScene();
    for (auto _ : state)
        scene->Frame(1.0f / 60.0f);
    state.counters["routines"] = scene->routines().runningCount();
    state.counters["tweens"] = platform::TweenManager::Of(*scene).activeCount();
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
