// Timed routines and delayed calls by name.
#include "platform/core/routine.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scene.h"

using namespace platform;

namespace {

// Advances a scene by hand in frames of 1/60 s and checks when routines and calls delayed by name
// resume, stop or are cancelled. The behaviours log steps with a reading of the clock; a test
// starts them, runs a number of frames through the fixture and compares the log. A routine runs up
// to its first wait inside StartRoutine, so its log has an entry before any frame has passed.
// Later steps come from the scene's frames.
constexpr float kFrame = 1.0f / 60.0f;

class Runner : public Behaviour {
  public:
    // Frames stores the frame count in the second member, converted to double; the other routines
    // store seconds.
    std::vector<std::pair<int, double>> steps;  // (step, game time)

    // Logs before each wait and once more at the end, so Waits(1.0f, 2) leaves three entries: 0, 1
    // and 2.
    Routine Waits(float seconds, int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back({i, scene().time().time});
            co_await Wait(seconds);
        }
        steps.push_back({count, scene().time().time});
    }
    // Logs nothing after the last wait: the final resumption only leaves the loop, so there are
    // exactly count entries.
    Routine Frames(int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back({i, scene().time().frameCount});
            co_await NextFrame();
        }
    }
    Routine Inner() {
        steps.push_back({100, scene().time().time});
        co_await Wait(0.5f);
        steps.push_back({101, scene().time().time});
    }
    // Awaiting a routine holds the parent until the inner one has finished, so 200 follows 101.
    // The two 0.5 s waits add up and 201 is logged at about 1 s.
    Routine Outer() {
        co_await Inner();
        steps.push_back({200, scene().time().time});
        co_await Inner();
        steps.push_back({201, scene().time().time});
    }
};

struct RoutineFixture : ::testing::Test {
    Scene scene;
    // Members are initialised in order of declaration, so scene must stay above this line, which
    // uses it.
    Runner& runner = scene.CreateGameObject("Runner").AddComponent<Runner>();
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            scene.Frame(kFrame);
    }
};

TEST_F(RoutineFixture, FirstStepRunsAtOnceThenWaitsScaledSeconds) {
    // At half speed a frame adds 1/120 s of game time, so the 1 s wait ends with the 120th frame
    // and not the 60th.
    scene.time().timeScale = 0.5f;
    const RoutineHandle h = runner.StartRoutine(runner.Waits(1.0f, 2));
    ASSERT_EQ(runner.steps.size(), 1u);  // ran before StartRoutine returned
    Run(119);                            // 0.99 s of game time
    EXPECT_EQ(runner.steps.size(), 1u);
    Run(1);
    ASSERT_EQ(runner.steps.size(), 2u);
    EXPECT_NEAR(runner.steps[1].second, 1.0, 1e-6);
    EXPECT_TRUE(scene.routines().IsRunning(h));
    Run(120);
    ASSERT_EQ(runner.steps.size(), 3u);
    EXPECT_FALSE(scene.routines().IsRunning(h));
}

TEST_F(RoutineFixture, ZeroWaitAndNextFrameResumeInTheNextFrameNotThisOne) {
    runner.StartRoutine(runner.Frames(3));
    Run(3);
    ASSERT_EQ(runner.steps.size(), 3u);
    // Logged inside StartRoutine, before the first frame, when the frame count is still 0.
    EXPECT_EQ(runner.steps[0].second, 0);
    EXPECT_EQ(runner.steps[1].second, 1);
    EXPECT_EQ(runner.steps[2].second, 2);

    runner.steps.clear();
    runner.StartRoutine(runner.Waits(0.0f, 1));
    EXPECT_EQ(runner.steps.size(), 1u);
    Run(1);
    EXPECT_EQ(runner.steps.size(), 2u);
}

TEST_F(RoutineFixture, WaitsBegunInUpdateResumeInTheNextFrameNotThisOne) {
    // The routine phase comes after Update in the same frame: a one-frame wait begun in Update
    // must skip that phase and resume in the following frame's.
    class StartsInUpdate : public Behaviour {
      public:
        int startedIn = 0;
        std::vector<std::pair<std::string, int>> resumedIn;  // (wait, frame)
        Routine OneFrame() {
            co_await NextFrame();
            resumedIn.push_back({"next frame", scene().time().frameCount});
        }
        Routine ZeroSeconds() {
            co_await Wait(0.0f);
            resumedIn.push_back({"zero seconds", scene().time().frameCount});
        }
        void Update() override {
            // Zero stands for "not started yet", which works because the first frame counts as 1.
            if (startedIn != 0) return;
            startedIn = scene().time().frameCount;
            StartRoutine(OneFrame());
            StartRoutine(ZeroSeconds());
        }
    };
    auto& s = scene.CreateGameObject("Starter").AddComponent<StartsInUpdate>();
    Run(1);
    ASSERT_EQ(s.startedIn, 1);
    EXPECT_TRUE(s.resumedIn.empty());
    Run(1);
    EXPECT_EQ(s.resumedIn,
              (std::vector<std::pair<std::string, int>>{{"next frame", 2}, {"zero seconds", 2}}));
}

TEST_F(RoutineFixture, NestedRoutinesRunInsideTheirParent) {
    runner.StartRoutine(runner.Outer());
    Run(120);
    std::vector<int> order;
    for (auto& s : runner.steps)
        order.push_back(s.first);
    EXPECT_EQ(order, (std::vector<int>{100, 101, 200, 100, 101, 201}));
    EXPECT_NEAR(runner.steps.back().second, 1.0, 1e-6);
}

TEST_F(RoutineFixture, StoppedByHandleByDeactivationAndByDestruction) {
    const RoutineHandle h = runner.StartRoutine(runner.Waits(0.1f, 100));
    // Ten frames are about 0.17 s, so one 0.1 s wait has passed and the routine is stopped in the
    // middle of the second.
    Run(10);
    const size_t before = runner.steps.size();
    runner.StopRoutine(h);
    Run(30);
    EXPECT_EQ(runner.steps.size(), before);

    // Deactivating the object stops its routines; they don't resume on reactivation.
    runner.StartRoutine(runner.Waits(0.1f, 100));
    runner.gameObject().SetActive(false);
    EXPECT_EQ(scene.routines().runningCount(), 0);
    runner.gameObject().SetActive(true);
    const size_t afterDeactivate = runner.steps.size();
    Run(30);
    EXPECT_EQ(runner.steps.size(), afterDeactivate);

    // Disabling just the behaviour keeps them going.
    runner.StartRoutine(runner.Waits(0.1f, 100));
    runner.SetEnabled(false);
    Run(30);
    // StartRoutine itself logs one entry, so only a count above afterDeactivate + 1 shows that the
    // routine resumed while the behaviour was disabled.
    EXPECT_GT(runner.steps.size(), afterDeactivate + 1);

    // An inactive object can't start one.
    runner.gameObject().SetActive(false);
    {
        LogCapture log;
        // A refused start gives back a handle that tests false.
        EXPECT_FALSE(runner.StartRoutine(runner.Waits(0.1f, 1)));
    }
    runner.gameObject().SetActive(true);
    runner.StartRoutine(runner.Waits(0.1f, 100));
    DestroyImmediate(runner.gameObject());
    EXPECT_EQ(scene.routines().runningCount(), 0);
    Run(10);
}

TEST_F(RoutineFixture, RoutineStoppingItselfIsSafe) {
    class SelfStop : public Behaviour {
      public:
        int ticks = 0;
        RoutineHandle self;
        Routine Tick() {
            while (true) {
                // The stop comes from inside the running routine, which still goes on to the
                // co_await below. It suspends there and must not be resumed, so ticks stays at 3
                // through the remaining frames.
                if (++ticks == 3) StopAllRoutines();
                co_await NextFrame();
            }
        }
    };
    auto& s = scene.CreateGameObject("S").AddComponent<SelfStop>();
    s.self = s.StartRoutine(s.Tick());
    Run(10);
    EXPECT_EQ(s.ticks, 3);
}

class Caller : public Behaviour {
  public:
    std::vector<double> calls;
    int* external = nullptr;
    void Awake() override {
        // Invoke finds the function by this name. Awake runs while the component is being added to
        // an active object, so a test can call Invoke straight afterwards.
        RegisterInvokable("Ping", [this] {
            calls.push_back(scene().time().time);
            if (external) ++*external;
        });
    }
};

TEST_F(RoutineFixture, DelayedCallsByName) {
    auto& c = scene.CreateGameObject("Caller").AddComponent<Caller>();
    c.Invoke("Ping", 0.5f);
    EXPECT_TRUE(c.IsInvoking("Ping"));
    // 29 frames are 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    Run(29);
    EXPECT_TRUE(c.calls.empty());
    Run(1);
    ASSERT_EQ(c.calls.size(), 1u);
    EXPECT_NEAR(c.calls[0], 0.5, 1e-6);
    EXPECT_FALSE(c.IsInvoking("Ping"));

    // The clock stands at 0.5 s, so the first call is due at 0.6 and the others 0.25 s apart. The
    // 60 frames end at 1.5 s, before a fifth call at 1.6.
    c.InvokeRepeating("Ping", 0.1f, 0.25f);
    Run(60);
    EXPECT_EQ(c.calls.size(), 1u + 4u);  // at 0.6, 0.85, 1.1, 1.35 of the clock
    c.CancelInvoke("Ping");
    Run(60);
    EXPECT_EQ(c.calls.size(), 5u);

    LogCapture log;
    // Nothing is registered as "Pong", and the logged message has to name it.
    c.Invoke("Pong", 0.1f);
    EXPECT_TRUE(log.Contains("Pong"));
}

TEST_F(RoutineFixture, DelayedCallsAreCancelledByDestruction) {
    int external = 0;
    auto& doomed = scene.CreateGameObject("Doomed").AddComponent<Caller>();
    auto& kept = scene.CreateGameObject("Kept").AddComponent<Caller>();
    // Both callers count into the test's own variable, which can still be read after one of them
    // has been destroyed.
    doomed.external = &external;
    kept.external = &external;
    doomed.Invoke("Ping", 0.2f);
    kept.Invoke("Ping", 0.2f);
    // Takes effect at the end of the first frame, well before the calls fall due at 0.2 s, in the
    // twelfth.
    Destroy(doomed.gameObject());
    Run(30);
    EXPECT_EQ(external, 1);             // only the survivor was called
    EXPECT_EQ(scene.objectCount(), 2);  // the runner and the survivor
}

}  // namespace
