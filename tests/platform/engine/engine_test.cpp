// The engine put together: the backends it is handed reach its scenes and services, and what is
// left unset needs no library.
#include "platform/engine/engine.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/backend/bullet/world.h"
#include "platform/backend/sqlite/settings_store.h"
#include "platform/core/behaviour.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;

int worldsMade = 0;

std::unique_ptr<PhysicsBackend> CountedBulletWorld() {
    ++worldsMade;
    return std::make_unique<BulletWorld>();
}

std::unique_ptr<SettingsStore> OpenSqlite(const fs::path& file) {
    return std::make_unique<SqliteSettingsStore>(file);
}

class EnterCounter : public Behaviour {
  public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

// A trigger and a kinematic body overlapping it from the start.
void BuildGate(Scene& scene) {
    GameObject& gate = scene.CreateGameObject("Gate");
    gate.AddComponent<BoxCollider>().SetIsTrigger(true);
    gate.AddComponent<EnterCounter>();
    GameObject& runner = scene.CreateGameObject("Runner");
    runner.AddComponent<Rigidbody>().SetIsKinematic(true);
    runner.AddComponent<SphereCollider>().SetRadius(0.25f);
}

TEST(Engine, EveryScenesPhysicsStandsOnTheBackendItWasHanded) {
    worldsMade = 0;
    EngineConfig config;
    config.backends.physics = CountedBulletWorld;
    Engine engine(config);
    engine.scenes().Register(0, "Gate", BuildGate);
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        engine.scenes().LoadSceneNow(0);
        EXPECT_EQ(worldsMade, load);
        engine.RunHeadless(1.0f / 50.0f, 0.1);
        auto* counter = engine.scene().FindObjectOfType<EnterCounter>();
        ASSERT_NE(counter, nullptr);
        EXPECT_EQ(counter->enters, 1) << "the contact comes through the backend";
    }
}

TEST(Engine, AScenesPhysicsWithoutABackendIsAnErrorNotASilentWorld) {
    Engine engine;
    RaycastHit hit;
    EXPECT_THROW(Physics::Raycast(engine.scene(), {0, 0, 0}, {0, 0, 1}, 10.0f, hit), std::logic_error);
}

TEST(Engine, SettingsPersistOnlyThroughTheStoreItIsHanded) {
    const fs::path dir = fs::temp_directory_path() / ("runshot-engine-" + std::to_string(getpid()));
    fs::remove_all(dir);
    struct Case {
        const char* name;
        std::unique_ptr<SettingsStore> (*open)(const fs::path&);
        bool kept;
    };
    for (const Case& c : {Case{"in memory", nullptr, false}, Case{"SQLite", OpenSqlite, true}}) {
        SCOPED_TRACE(c.name);
        EngineConfig config;
        config.dataDir = dir / c.name;
        config.backends.openSettings = c.open;
        Engine(config).settings().SetInt("Money", 12);
        EXPECT_EQ(Engine(config).settings().GetInt("Money", -1), c.kept ? 12 : -1);
        EXPECT_EQ(fs::exists(dir / c.name / "settings.db"), c.kept);
    }
    fs::remove_all(dir);
}

}  // namespace
