// The engine put together: the backends it is handed reach its scenes and services, and what is
// left unset needs no library.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/audio/device.h"
#include "platform/backend/bullet/world.h"
#include "platform/backend/sqlite/settings_store.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/engine/frame_stats.h"
#include "platform/physics/physics.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

// The count spans the whole process, not one engine, so the test that reads it sets it back to
// zero before it builds anything.
int worldsMade = 0;

// Counts first, then builds, so each request for a world shows up in worldsMade whoever ends up
// owning the world.
std::unique_ptr<PhysicsBackend> CountedBulletWorld() {
    ++worldsMade;
    return std::make_unique<BulletWorld>();
}

std::unique_ptr<SettingsStore> OpenSqlite(const fs::path& file) {
    return std::make_unique<SqliteSettingsStore>(file);
}

class EnterCounter : public Behaviour {
  public:
    // Lives in a component the scene builder adds, so a reloaded scene starts again from zero.
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// A trigger and a kinematic body overlapping it from the start.
void BuildGate(Scene& scene) {
    GameObject& gate = scene.CreateGameObject("Gate");
    // Neither object is ever given a position, so the box and the runner's sphere overlap from the
    // first physics step.
    gate.AddComponent<BoxCollider>().SetIsTrigger(true);
    gate.AddComponent<EnterCounter>();
    GameObject& runner = scene.CreateGameObject("Runner");
    // A kinematic body is not pulled by gravity, so the runner stays inside the gate for the whole
    // run.
    runner.AddComponent<Rigidbody>().SetIsKinematic(true);
    runner.AddComponent<SphereCollider>().SetRadius(0.25f);
}

TEST(Engine, EveryScenesPhysicsStandsOnTheBackendItWasHanded) {
    worldsMade = 0;
    EngineConfig config;
    config.backends.physics = CountedBulletWorld;
    Engine engine(config);
    engine.scenes().Register(0, "Gate", BuildGate);
    // The same index is loaded twice. After the first load the count must be 1 and after the
    // second 2: one new world for each scene, neither kept from the last scene nor made twice.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        engine.scenes().LoadSceneNow(0);
        EXPECT_EQ(worldsMade, load);
        // 0.1 s in steps of 0.02 s is about five frames. The overlap lasts through all of them,
        // yet the counter must stop at 1, because entering is reported once and not once per step.
        engine.RunHeadless(1.0f / 50.0f, 0.1);
        // Looked up afresh on each pass, since the load replaces the scene and the component of
        // the pass before goes with it.
        auto* counter = engine.scene().FindObjectOfType<EnterCounter>();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->enters, 1) << "the contact comes through the backend";
    }
}

TEST(Engine, AScenesPhysicsWithoutABackendIsAnErrorNotASilentWorld) {
    Engine engine;
    RaycastHit hit;
    // The engine is built outside the check, so having no physics backend must not stop it from
    // being constructed; the error belongs to the first query.
    EXPECT_THROW(Physics::Raycast(engine.scene(), {0, 0, 0}, {0, 0, 1}, 10.0f, hit), std::logic_error);
}

TEST(Engine, SettingsPersistOnlyThroughTheStoreItIsHanded) {
    // The process id keeps test processes running side by side out of each other's directories.
    const fs::path dir = fs::temp_directory_path() / ("runshot-engine-" + std::to_string(getpid()));
    // Clears what an interrupted run with the same process id may have left; an old settings.db
    // would upset both the value and the file checks below.
    fs::remove_all(dir);
    struct Case {
        const char* name;
        // A plain function pointer, so that nullptr can stand for a backend left unset.
        std::unique_ptr<SettingsStore> (*open)(const fs::path&);
        bool kept;
    };
    for (const Case& c : {Case{"in memory", nullptr, false}, Case{"SQLite", OpenSqlite, true}}) {
        SCOPED_TRACE(c.name);
        EngineConfig config;
        config.dataDir = dir / c.name;
        config.backends.openSettings = c.open;
        // The temporary engine is destroyed at the end of this statement, so the value outlives it
        // only if the store has written it out.
        Engine(config).settings().SetInt("Money", 12);
        // A second engine on the same directory does the reading. The fallback of -1 cannot be
        // mistaken for the stored 12, so a lost value is plain to see.
        EXPECT_EQ(Engine(config).settings().GetInt("Money", -1), c.kept ? 12 : -1);
        EXPECT_EQ(fs::exists(dir / c.name / "settings.db"), c.kept);
    }
    fs::remove_all(dir);
}

// --- the frame every loop runs ---

// Draws a random number every frame and asks for scene 1 at the given frame of scene 0.
class Wanderer : public Behaviour {
  public:
    // The default of -1 matches no frame, so a Wanderer asks for no load unless a test sets this.
    int loadAtFrame = -1;
    // One entry per Update, so comparing two of these lists compares both the number of updates
    // and the state of the random generator.
    std::vector<float> draws;
    void Update() override {
        draws.push_back(scene().random().Value());
        // Tested for equality, so the request is made on a single frame. The Wanderer of scene 1
        // is a new component with the default -1 and does not ask again.
        if (scene().time().frameCount == loadAtFrame) scene().services().scenes->LoadScene(1);
    }
};

void BuildWanderer(Scene& scene) {
    scene.CreateGameObject("Wanderer").AddComponent<Wanderer>();
}

// Kept outside the device because the engine owns that and the tests hold no pointer to it. It
// only adds up, so a test must zero it first.
float heardSeconds = 0.0f;

class HearingDevice : public AudioDevice {
  public:
    // Reports itself inaudible, and Update is still expected on every frame.
    bool IsAudible() const override { return false; }
    int sampleRate() const override { return 48000; }
    void Update(float realSeconds) override { heardSeconds += realSeconds; }
};

std::unique_ptr<AudioDevice> OpenHearingDevice(AudioSystem&) {
    return std::make_unique<HearingDevice>();
}

// Hands back an engine with scene 0 loaded and no frame run yet. The fixed seed gives two such
// engines the same random draws, which is what lets a test compare them.
std::unique_ptr<Engine> WandererEngine() {
    EngineConfig config;
    config.seed = 5;
    config.backends.openAudioDevice = OpenHearingDevice;
    auto engine = std::make_unique<Engine>(config);
    engine->scenes().Register(0, "Wanderer", BuildWanderer);
    engine->scenes().Register(1, "Next", BuildWanderer);
    engine->scenes().LoadSceneNow(0);
    return engine;
}

TEST(EngineFrame, TheHeadlessLoopIsTheSameFramesRunOneByOne) {
    constexpr float kDt = 1.0f / 60.0f;
    auto looped = WandererEngine();
    auto stepped = WandererEngine();
    // Input injected before a frame is that frame's, in both.
    auto injectFor = [](Engine& engine) {
        // The capture refers to the engine itself and not to the parameter, so the closure stays
        // valid after injectFor has returned.
        return [&engine] {
            if (engine.scene().time().frameCount == 3) engine.input().PointerMove({40, 50});
        };
    };
    const std::function<void()> loopedInjection = injectFor(*looped);
    // 0.5 s at 1/60 s a frame makes 30 frames. The empty third argument means no early stop
    // condition.
    const int frames = looped->RunHeadless(kDt, 0.5, {}, loopedInjection);
    const std::function<void()> steppedInjection = injectFor(*stepped);
    for (int i = 0; i < frames; ++i)
        stepped->Frame(kDt, steppedInjection);

    EXPECT_EQ(frames, 30);
    for (Engine* engine : {looped.get(), stepped.get()}) {
        SCOPED_TRACE(engine == looped.get() ? "looped" : "stepped");
        EXPECT_EQ(engine->scene().time().frameCount, frames);
        EXPECT_DOUBLE_EQ(engine->scene().time().time, looped->scene().time().time);
        EXPECT_EQ(engine->input().mousePosition(), glm::vec2(40, 50));
        // Exact equality of floats is right here: the same seed and the same number of draws must
        // give the same bits. One extra or missing Update in either engine would change the list.
        EXPECT_EQ(engine->scene().FindObjectOfType<Wanderer>()->draws,
                  looped->scene().FindObjectOfType<Wanderer>()->draws);
    }
}

TEST(EngineFrame, AFrameThatEndsInALoadIsNotDrawnAndEveryFrameReachesTheAudioDevice) {
    auto engine = WandererEngine();
    engine->scene().FindObjectOfType<Wanderer>()->loadAtFrame = 3;
    FrameStats stats;
    engine->SetFrameStats(&stats);
    std::vector<int> drawnFrames;
    const std::function<int()> render = [&] {
        // The clock carries over a load, so the frames after it are recorded as 4 and 5 and do not
        // start again at 1.
        drawnFrames.push_back(engine->scene().time().frameCount);
        return 7;
    };
    heardSeconds = 0.0f;
    for (int i = 0; i < 5; ++i)
        engine->Frame(0.025f, {}, render);

    EXPECT_EQ(engine->scenes().activeBuildIndex(), 1);
    // Frame 3 asked for the load: the new scene has not run, so the last picture stays.
    EXPECT_EQ(drawnFrames, (std::vector<int>{1, 2, 4, 5}));
    // The frame that was not drawn still counts: five frames recorded, four of them with draw
    // calls.
    EXPECT_EQ(stats.frames(), 5);
    ASSERT_TRUE(stats.drawCalls());
    EXPECT_EQ(stats.drawCalls()->max, 7);
    // 5 × 0.025 s = 0.125 s, which includes the frame that ended in the load.
    EXPECT_FLOAT_EQ(heardSeconds, 5 * 0.025f);
}

}  // namespace
