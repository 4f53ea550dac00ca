#pragma once
// A small game scene for the run's tests: its run log and the packaged data records, the HUD, the
// game data, feedbacks, the camera, the "Level" parent and the player with its ground and conveyor
// — no level file, so each test places the few level objects it needs.
#include <gtest/gtest.h>

#include "content/feedbacks.h"
#include "content/game_records.h"
#include "content/hud.h"
#include "content/level_catalog.h"
#include "content/money_templates.h"
#include "content/player_templates.h"
#include "content/scene_records.h"
#include "content/scenery_builder.h"
#include "content/sounds.h"
#include "content/weapon_templates.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/names.h"
#include "fixtures/test_backends.h"
#include "kit/player_movement_controller.h"
#include "level/run_log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/input/finger_gestures.h"
#include "player/player_controller_sm.h"

namespace runtest {

using Corvane::Tools::States::PlayerControllerSM;
namespace SettingKeys = Corvane::Core::SettingKeys;
namespace Templates = Corvane::Core::Templates;

struct RunFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_FIXTURES "/../../assets";
        return c;
    }()};

    void SetUp() override {
        content::SoundLibrary(engine.audio().sampleRate()).AddTo(engine.audio());
        content::RegisterWeaponTemplates(engine.templates());
        content::RegisterPlayerTemplates(engine.templates());
        content::RegisterMoneyTemplates(engine.templates());
        content::GameLevelTemplates().RegisterTemplates(engine.templates());
        const std::shared_ptr<const content::GameRecords> records =
            content::GameRecords::Load(engine.resources());
        engine.scenes().Register(1, "Game", [records](platform::Scene& scene) {
            scene.AddModule<Corvane::Tools::LevelEditor::RunLog>();
            scene.AddModule<content::SceneRecords>(records);
            const content::Hud hud = content::BuildHud(scene);
            platform::GameObject& services = scene.CreateGameObject("GameServices");
            auto& data = services.AddComponent<Corvane::Core::GameData>();
            services.AddComponent<platform::LeanTouch>();
            platform::Transform& start = content::BuildCameraAndLight(scene);
            content::BuildFeedbacks(scene, &start);
            scene.CreateGameObject("Level");
            content::BuildPlayer(scene);
            content::ConnectWeaponBar(scene, hud, data);
        });
    }
    // Loads the scene and runs its first frame (every Start has run after it).
    void Load() {
        engine.scenes().LoadSceneNow(1);
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.RunHeadless(1.0f / 60, 1.0 / 60);
    }
    platform::Scene& scene() { return engine.scene(); }
    Corvane::Tools::LevelEditor::RunLog& log() { return *Corvane::Tools::LevelEditor::RunLog::Of(scene()); }
    PlayerControllerSM& player() { return *PlayerControllerSM::instance; }
    Corvane::Tools::Player::PlayerMovementController& mover() { return *player().playerMoveController; }
    Corvane::Core::GameData& data() { return *Corvane::Core::CORE::Data; }
    float z() { return player().transform().position().z; }
    float x() { return player().transform().localPosition().x; }

    // A level object under the "Level" parent at track position `at`.
    platform::GameObject& Place(const std::string& name, const glm::vec3& at) {
        platform::GameObject* level = scene().Find("Level");
        platform::GameObject* go = scene().Instantiate(name, level ? &level->transform() : nullptr);
        EXPECT_NE(go, nullptr) << name;
        go->transform().SetLocalPosition(at);
        return *go;
    }
};

}  // namespace runtest
