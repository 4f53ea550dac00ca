// Cost of one fixed step of a busy physics world: 300 dynamic bodies tumbling in a pit, 400
// static trigger volumes along a track, and 500 bullets each sphere-casting ahead from
// FixedUpdate, as the guns' bullets do. And the end of a scene whose bodies all overlap one
// trigger, which should cost in proportion to them.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/backend/bullet/world.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 50.0f;  // one fixed step per frame

class Caster : public Behaviour {
  public:
    glm::vec3 velocity{0.0f};
    int hits = 0;
    void FixedUpdate() override {
        const float dt = scene().time().fixedDeltaTime;
        RaycastHit hit;
        if (Physics::SphereCast(scene(), transform().position(), 0.1f, velocity, glm::length(velocity) * dt,
                                hit, 1u << 10))
            ++hits;
    }
};

// Trigger volumes count what enters them, as gates and pick-ups do.
class Counter : public Behaviour {
  public:
    int enters = 0;
    void OnTriggerEnter(Collider&) override { ++enters; }
};

std::unique_ptr<PhysicsBackend> NewBulletWorld() {
    return std::make_unique<BulletWorld>();
}

std::unique_ptr<Scene> BusyWorld() {
    Services services;
    services.physics = NewBulletWorld;
    auto scene = std::make_unique<Scene>(services);
    Random& random = scene->random();

    // A walled pit the bodies fall into and pile up in.
    auto wall = [&](const glm::vec3& p, const glm::vec3& size) {
        GameObject& go = scene->CreateGameObject("Wall");
        go.transform().SetPosition(p);
        go.AddComponent<BoxCollider>().SetSize(size);
    };
    wall({0, -0.5f, 0}, {12, 1, 12});
    wall({-6.5f, 5, 0}, {1, 10, 12});
    wall({6.5f, 5, 0}, {1, 10, 12});
    wall({0, 5, -6.5f}, {12, 10, 1});
    wall({0, 5, 6.5f}, {12, 10, 1});
    for (int i = 0; i < 300; ++i) {
        GameObject& go = scene->CreateGameObject("Body");
        go.transform().SetPosition(
            {random.Range(-5.0f, 5.0f), random.Range(1.0f, 20.0f), random.Range(-5.0f, 5.0f)});
        go.AddComponent<Rigidbody>();
        if (i % 2) {
            go.AddComponent<SphereCollider>().SetRadius(0.3f);
        } else {
            go.AddComponent<BoxCollider>().SetSize(glm::vec3(0.5f));
        }
    }
    // Gates and blocks along a track: 400 static triggers, some of them in the pit.
    for (int i = 0; i < 400; ++i) {
        GameObject& go = scene->CreateGameObject("Gate");
        go.SetLayer(10);
        const float x = static_cast<float>(i % 8) * 1.5f - 5.25f;
        const float z = static_cast<float>(i / 8) * 2.0f - 5.0f;
        go.transform().SetPosition({x, 0.75f, z});
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize({1.2f, 1.5f, 0.3f});
        box.SetIsTrigger(true);
        go.AddComponent<Counter>();
    }
    for (int i = 0; i < 500; ++i) {
        GameObject& go = scene->CreateGameObject("Bullet");
        go.transform().SetPosition({random.Range(-5.0f, 5.0f), 0.75f, random.Range(-10.0f, 60.0f)});
        auto& caster = go.AddComponent<Caster>();
        caster.velocity = {0, 0, 30};
    }
    // Let the pile form, so that the step measured has many resting contacts.
    for (int i = 0; i < 100; ++i)
        scene->Frame(kStep);
    return scene;
}

void BM_PhysicsStep(benchmark::State& state) {
    auto scene = BusyWorld();
    for (auto _ : state)
        scene->Frame(kStep);
    PhysicsWorld& world = PhysicsWorld::Of(*scene);
    state.counters["bodies"] = world.bodyCount();
    state.counters["colliders"] = world.colliderCount();
    state.counters["contacts"] = world.contactCount();
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMillisecond);

// The 500 casts alone, against the same world at rest.
void BM_SphereCasts(benchmark::State& state) {
    auto scene = BusyWorld();
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < 500; ++i) {
            RaycastHit hit;
            const glm::vec3 origin(-5.0f + 0.02f * static_cast<float>(i), 0.75f,
                                   -8.0f + 0.1f * static_cast<float>(i));
            hits += Physics::SphereCast(*scene, origin, 0.1f, {0, 0, 1}, 0.6f, hit, 1u << 10);
        }
    }
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_SphereCasts)->Unit(benchmark::kMicrosecond);

// A scene of N kinematic bodies, one pair each with a trigger spanning them all, torn down after
// one step has made the pairs: removing them one by one from Bullet scanned every pair per body.
void BM_OverlappingTeardown(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Services services;
        services.physics = NewBulletWorld;
        auto scene = std::make_unique<Scene>(services);
        GameObject& pad = scene->CreateGameObject("Pad");
        auto& trigger = pad.AddComponent<BoxCollider>();
        trigger.SetSize({4.0f, 1.0f, static_cast<float>(count) + 2.0f});
        trigger.SetIsTrigger(true);
        pad.transform().SetPosition({0, 0, static_cast<float>(count) * 0.5f});
        for (int i = 0; i < count; ++i) {
            GameObject& go = scene->CreateGameObject("Coin");
            go.transform().SetPosition({0, 0, static_cast<float>(i)});
            go.AddComponent<Rigidbody>().SetIsKinematic(true);
            go.AddComponent<SphereCollider>().SetRadius(0.3f);
        }
        scene->Frame(kStep);
        state.counters["contacts"] = PhysicsWorld::Of(*scene).contactCount();
        state.ResumeTiming();
        scene.reset();
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_OverlappingTeardown)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
