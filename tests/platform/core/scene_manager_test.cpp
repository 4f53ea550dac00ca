// Scene loading by build index, and the engine's headless loop.
#include "platform/core/scene_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/engine/engine.h"

using namespace platform;

namespace {

class Counter : public Behaviour {
  public:
    int* destroyed = nullptr;
    void OnDestroy() override { ++*destroyed; }
};

class Loader : public Behaviour {
  public:
    int target = 1;
    bool done = false;
    void Update() override {
        if (!std::exchange(done, true)) scene().services().scenes->LoadScene(target);
    }
};

TEST(SceneManager, LoadHappensAfterTheFrameAndRebuildsFromTheBuilder) {
    Engine engine;
    int destroyed = 0;
    int gameBuilds = 0;
    engine.scenes().Register(0, "Boot", [&](Scene& s) {
        s.CreateGameObject("Loader").AddComponent<Loader>();
        s.CreateGameObject("Boot thing").AddComponent<Counter>().destroyed = &destroyed;
    });
    engine.scenes().Register(1, "Game", [&](Scene& s) {
        ++gameBuilds;
        s.CreateGameObject("Game thing");
    });
    ASSERT_TRUE(engine.scenes().LoadSceneNow(0));
    Scene* boot = &engine.scene();
    boot->Frame(1.0f / 60);
    // Requested during the frame, not yet done.
    EXPECT_TRUE(engine.scenes().loadPending());
    EXPECT_EQ(destroyed, 0);

    engine.scenes().Frame(1.0f / 60);  // the pending load runs after this frame
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(gameBuilds, 1);
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(engine.scenes().activeName(), "Game");
    EXPECT_NE(engine.scene().Find("Game thing"), nullptr);
    EXPECT_EQ(engine.scene().Find("Boot thing"), nullptr);
    // The clock carries over the load.
    EXPECT_EQ(engine.scene().time().frameCount, 2);

    // Reloading the same index builds it afresh.
    engine.scenes().LoadScene(1);
    engine.scenes().Frame(1.0f / 60);
    EXPECT_EQ(gameBuilds, 2);
    EXPECT_EQ(engine.scene().objectCount(), 1);

    LogCapture log;
    EXPECT_FALSE(engine.scenes().LoadScene(7));
    EXPECT_TRUE(log.Contains("7"));
}

TEST(Engine, HeadlessLoopRunsForGameSeconds) {
    Engine engine;
    engine.scenes().Register(0, "Empty", [](Scene&) {});
    engine.scenes().LoadSceneNow(0);
    EXPECT_EQ(engine.RunHeadless(1.0f / 60, 2.0), 120);
    engine.scene().time().timeScale = 2.0f;
    EXPECT_EQ(engine.RunHeadless(1.0f / 60, 2.0), 60);
    int frames = 0;
    EXPECT_EQ(engine.RunHeadless(1.0f / 60, 10.0, [&] { return ++frames == 5; }), 5);
    // A paused game still ends.
    engine.scene().time().timeScale = 0.0f;
    EXPECT_GT(engine.RunHeadless(1.0f / 60, 1.0), 0);
}

TEST(Engine, HeadlessLoopAlwaysEnds) {
    // Frame lengths and limits no caller should pass: each run still ends, within a frame count
    // set by the limit (or at once when there is none that makes sense).
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float frameSeconds;
        double maxSeconds;
        int atMost;
    };
    const Case cases[] = {
        {kNan, 1.0, 1}, {-kNan, 1.0, 1}, {kInf, 1.0, 1}, {-1.0f / 60, 1.0, 1}, {0.0f, 1.0, 1},
        {1.0f / 60, std::numeric_limits<double>::quiet_NaN(), 0}, {1.0f / 60, kInf, 0}, {1.0f / 60, -1.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frameSeconds << " s frames for " << c.maxSeconds << " s");
        Engine engine;
        engine.scenes().Register(0, "Empty", [](Scene&) {});
        engine.scenes().LoadSceneNow(0);
        EXPECT_LE(engine.RunHeadless(c.frameSeconds, c.maxSeconds), c.atMost);
        EXPECT_TRUE(std::isfinite(engine.scene().time().time));
    }
}

}  // namespace
