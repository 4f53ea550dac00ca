#pragma once
// A headless scene with the combat templates and the packaged data records, the game data (default
// tables) and a player whose statistics the tests set. The player never starts: only its numbers
// are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "combat/bullet.h"
#include "combat/bullet_target.h"
#include "combat/gun_controller.h"
#include "content/game_records.h"
#include "content/scene_records.h"
#include "content/weapon_templates.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/names.h"
#include "fixtures/test_backends.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "player/player_controller_sm.h"

namespace combat_test {

using namespace Corvane::Tools::SP_Guns;
using Corvane::Tools::States::PlayerControllerSM;
namespace Layers = Corvane::Core::Layers;
namespace Tags = Corvane::Core::Tags;
namespace Templates = Corvane::Core::Templates;

inline constexpr const char* kAssets = RUNSHOT_FIXTURES "/../../assets";

struct CombatFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = kAssets;
        return c;
    }()};
    platform::Scene scene{engine.services()};
    Corvane::Core::GameData* data = nullptr;
    PlayerControllerSM* player = nullptr;

    CombatFixture() {
        content::RegisterWeaponTemplates(engine.templates());
        scene.AddModule<content::SceneRecords>(content::GameRecords::Load(engine.resources()));
        data = &scene.CreateGameObject("GameServices").AddComponent<Corvane::Core::GameData>();
        player = &scene.CreateGameObject("Player").AddComponent<PlayerControllerSM>();
        player->SetEnabled(false);
        player->fireRate = 1.0f;
        player->fireRange = 1.5f;
        player->value = 0.0f;
    }

    // Frames of `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 1.0f / 60.0f) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i)
            scene.Frame(dt);
    }

    GunController& MakeController() {
        platform::GameObject* go = scene.Instantiate(Templates::GunController);
        EXPECT_NE(go, nullptr);
        return *go->GetComponent<GunController>();
    }

    // A record firing the AK's model and bullet with the given numbers.
    static std::shared_ptr<const GunData> Record(float fireRate, float speed,
                                                 LayerMask mask = LayerMask::Of({9}), bool grenade = false) {
        GunData d;
        d.GunPrefab = "GunModel_AK47";
        d.bulletPrefab = "Bullet_AK47";
        d.fireRate = fireRate;
        d.speed = speed;
        d.scanRadius = 0.1f;
        d.whatToHit = mask;
        d.isGreande = grenade;
        return std::make_shared<const GunData>(d);
    }

    // Writes down every bullet hit it receives as "<label> <amount>".
    struct HitRecorder : platform::Behaviour, BulletTarget {
        std::vector<std::string>* calls = nullptr;
        std::string label;
        void OnBulletHit(float amount) override { calls->push_back(fmt::format("{} {:.2f}", label, amount)); }
    };
    HitRecorder& RecordHits(platform::GameObject& target, std::vector<std::string>& calls,
                            std::string label) {
        auto& recorder = target.AddComponent<HitRecorder>();
        recorder.calls = &calls;
        recorder.label = std::move(label);
        return recorder;
    }

    int BulletCount() const { return static_cast<int>(scene.FindObjectsOfType<Bullet>().size()); }
};

}  // namespace combat_test
