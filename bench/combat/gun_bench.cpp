// One frame of a run with five guns at the highest fire rate: the player's rate stat at its cap
// of 2 on the fastest weapon (5.5 shots a second), range at its cap of 3 s, every bullet in
// flight casting ahead each fixed step, hits on a block wall spawning impacts and leaving trails.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/packaged_game.h"
#include "combat/bullet.h"
#include "combat/gun_controller.h"
#include "content/game_records.h"
#include "content/scene_records.h"
#include "content/weapon_templates.h"
#include "core/game_data.h"
#include "core/names.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/collider.h"
#include "player/player_controller_sm.h"

namespace {

using Corvane::Tools::SP_Guns::Bullet;
using Corvane::Tools::SP_Guns::GunController;

struct Run {
    platform::Engine engine{bench::PackagedGame()};
    std::unique_ptr<platform::Scene> scene;

    Run() {
        content::RegisterWeaponTemplates(engine.templates());
        scene = std::make_unique<platform::Scene>(engine.services());
        scene->AddModule<content::SceneRecords>(content::GameRecords::Load(engine.resources()));
        scene->CreateGameObject("GameServices").AddComponent<Corvane::Core::GameData>();
        auto& player =
            scene->CreateGameObject("Player").AddComponent<Corvane::Tools::States::PlayerControllerSM>();
        player.SetEnabled(false);
        player.fireRate = 2.0f;
        player.fireRange = 3.0f;
        // A wall of blocks 40 units ahead: most bullets hit, the rest fly past between them.
        for (int i = 0; i < 8; ++i) {
            platform::GameObject& block = scene->CreateGameObject("Block");
            block.SetLayer(Corvane::Core::Layers::Block);
            block.transform().SetPosition({-3.0f + 0.85f * static_cast<float>(i), 0.6f, 40.0f});
            block.AddComponent<platform::BoxCollider>().SetSize(glm::vec3(0.6f));
        }
        for (int g = 0; g < 5; ++g) {
            platform::GameObject* go = scene->Instantiate(Corvane::Core::Templates::GunController);
            go->transform().SetPosition({-2.0f + static_cast<float>(g), 0.6f, 0.0f});
            auto* gun = go->GetComponent<GunController>();
            gun->GetWeapon(11);  // the Mac10, the fastest of the fourteen
            gun->ShootEnable();
        }
        // Until the bullets in flight reach their steady count.
        for (int i = 0; i < 4 * 60; ++i)
            scene->Frame(1.0f / 60.0f);
    }
};

void BM_FiveGunsFrame(benchmark::State& state) {
    Run run;
    for (auto _ : state)
        run.scene->Frame(1.0f / 60.0f);
    state.counters["bullets"] = static_cast<double>(run.scene->FindObjectsOfType<Bullet>().size());
    state.counters["objects"] = static_cast<double>(run.scene->objectCount());
}
BENCHMARK(BM_FiveGunsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
