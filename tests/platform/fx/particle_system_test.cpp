// Particle emission, lifetime, motion and the over-life curves, simulated headless.
#include "platform/fx/particle_system.h"

#include <gtest/gtest.h>
#include <optional>
#include <utility>

#include "platform/core/scene.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

ParticleSystem& MakeSystem(Scene& scene, bool playOnAwake = false) {
    GameObject& go = scene.CreateGameObject("Particles");
    go.SetActive(false);  // configure before it wakes
    auto& ps = go.AddComponent<ParticleSystem>();
    // Set while the object is inactive, because activation is the moment the flag takes effect.
    ps.playOnAwake = playOnAwake;
    // A range whose two ends are equal fixes the value. Zero speed and a life of one second are
    // the base that tests override where they need to.
    ps.startSpeed = {0.0f, 0.0f};
    ps.startLifetime = {1.0f, 1.0f};
    ps.maxParticles = 1000;
    go.SetActive(true);
    return ps;
}

// Runs whole frames until the time is covered. The margin of 1e-4 absorbs rounding in the running
// sum, so 0.1 s gives six frames and not a seventh.
void RunFor(Scene& scene, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame)
        scene.Frame(kFrame);
}

TEST(ParticleSystem, BurstsFireOncePerCycleAtTheirTimes) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene);
    ps.duration = 1.0f;
    // Five seconds outlast each part of this test, so no particle dies and the count equals the
    // number emitted so far.
    ps.startLifetime = {5.0f, 5.0f};
    ps.bursts = {{0.5f, 7}, {0.0f, 3}};  // out of order on purpose
    ps.Play();
    RunFor(scene, 0.1f);
    EXPECT_EQ(ps.particleCount(), 3);
    // 0.6 s in all, past the burst at 0.5 s: 3 + 7 = 10.
    RunFor(scene, 0.5f);
    EXPECT_EQ(ps.particleCount(), 10);
    RunFor(scene, 1.0f);  // not looping: no second cycle
    EXPECT_EQ(ps.particleCount(), 10);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());  // particles still alive

    ps.looping = true;
    // The ten particles of the first part are still alive and would otherwise be added to the
    // count below.
    ps.Clear();
    ps.Play();
    RunFor(scene, 2.05f);  // cycles starting at 0, 1 and 2
    EXPECT_EQ(ps.particleCount(), 3 + 7 + 3 + 7 + 3);
}

TEST(ParticleSystem, ParticlesDieAtTheEndOfTheirLifetimeAndTheSystemStops) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene);
    ps.duration = 0.1f;
    ps.startLifetime = {0.5f, 0.5f};
    ps.bursts = {{0.0f, 20}};
    ps.Play();
    RunFor(scene, 0.4f);
    EXPECT_EQ(ps.particleCount(), 20);
    // 0.6 s in all, past the lifetime of 0.5 s. With the emission over and no particle left, the
    // system is no longer playing.
    RunFor(scene, 0.2f);
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    // A finished one-shot plays again.
    ps.Play();
    RunFor(scene, 0.05f);
    EXPECT_EQ(ps.particleCount(), 20);
}

TEST(ParticleSystem, RateOverTimeAndTheParticleCap) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene);
    ps.looping = true;
    ps.rateOverTime = 30.0f;
    ps.startLifetime = {10.0f, 10.0f};
    ps.Play();
    RunFor(scene, 2.0f);
    // 30 a second for 2 s is 60; the tolerance of 1 allows for a fraction of a particle still
    // being owed at the last frame.
    EXPECT_NEAR(ps.particleCount(), 60, 1);
    ps.maxParticles = 70;
    // 60 living and 100 asked for would make 160; the cap lowered to 70 lets only about ten in.
    ps.Emit(100);
    EXPECT_EQ(ps.particleCount(), 70);
    ps.Stop();
    RunFor(scene, 0.5f);
    EXPECT_EQ(ps.particleCount(), 70);  // stopping leaves the living ones
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST(ParticleSystem, GravityAndSpeedMoveParticlesInWorldSpace) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene);
    ps.transform().SetPosition({1, 2, 3});
    ps.startSpeed = {4.0f, 4.0f};
    ps.coneAngle = 0.0f;  // straight along the axis (up)
    ps.gravityModifier = 1.0f;
    ps.Emit(1);
    ASSERT_EQ(ps.particleCount(), 1);
    // Advances the system directly in one step of 0.25 s, without a scene frame and without Play
    // having been called.
    ps.Simulate(0.25f);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, 4.0f - 9.81f * 0.25f, 1e-4f);
    // The velocity is updated first and the position moves by the new value: 4 − 9.81 × 0.25 =
    // 1.5475, so the height is 2 + 1.5475 × 0.25 ≈ 2.387. Moving by the old speed would give 3.
    EXPECT_NEAR(ps.WorldPosition(p).y, 2.0f + p.velocity.y * 0.25f, 1e-4f);  // semi-implicit Euler
    EXPECT_NEAR(ps.WorldPosition(p).x, 1.0f, 1e-5f);
    // World particles stay where they are when the emitter moves; local ones go with it.
    ps.transform().SetPosition({5, 2, 3});
    EXPECT_NEAR(ps.WorldPosition(ps.particles()[0]).x, 1.0f, 1e-5f);
    ps.simulationSpace = ParticleSpace::Local;
    // Removes the particle emitted in world space, so that index 0 below is one emitted under the
    // local setting.
    ps.Clear();
    ps.Emit(1);
    ps.transform().SetPosition({9, 2, 3});
    EXPECT_NEAR(ps.WorldPosition(ps.particles()[0]).x, 9.0f, 1e-5f);
}

TEST(ParticleSystem, DirectionsStayInsideTheCone) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene);
    ps.startSpeed = {1.0f, 1.0f};
    ps.coneAngle = 20.0f;
    ps.Emit(200);
    // Largest angle between a particle's direction and straight up. The cosine is clamped because
    // rounding can push it just past 1, where acos returns NaN.
    float widest = 0.0f;
    for (const Particle& p : ps.particles())
        widest =
            std::max(widest, glm::degrees(std::acos(std::clamp(glm::normalize(p.velocity).y, -1.0f, 1.0f))));
    EXPECT_LE(widest, 20.0f + 1e-3f);
    // Guards against a cone that is never filled: with every particle going straight up, the upper
    // limit alone would pass.
    EXPECT_GT(widest, 10.0f);
}

TEST(ParticleSystem, ColourAndSizeFollowTheirLifeCurves) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene);
    ps.startColor = {1, 0, 0, 1};
    ps.colorOverLifeStart = {1, 1, 1, 1};
    ps.colorOverLifeEnd = {1, 1, 1, 0};
    ps.startSize = {2.0f, 2.0f};
    ps.sizeOverLifeStart = 1.0f;
    ps.sizeOverLifeEnd = 0.0f;
    ps.Emit(1);
    // Half of the one-second life set by MakeSystem. Alpha runs from 1 to 0 and stands at 0.5;
    // size is 2 × 0.5 = 1.
    ps.Simulate(0.5f);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(ps.CurrentColor(p).a, 0.5f, 1e-4f);
    EXPECT_NEAR(ps.CurrentColor(p).r, 1.0f, 1e-4f);
    EXPECT_NEAR(ps.CurrentSize(p), 1.0f, 1e-4f);
}

TEST(ParticleSystem, PlaysOnActivationAndAFinishedOneShotCanDestroyItsObject) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("Blast");
    go.SetActive(false);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.duration = 0.1f;
    ps.startLifetime = {0.2f, 0.2f};
    ps.bursts = {{0.0f, 5}};
    ps.destroyWhenDone = true;
    // The reference turns empty once the object is destroyed, so it can be asked afterwards, when
    // go and ps may no longer be touched.
    Ref<GameObject> ref(go);
    go.SetActive(true);
    // playOnAwake is not set here, so this also pins its default to on, effective at activation
    // and before any frame.
    EXPECT_TRUE(ps.IsPlaying());
    RunFor(scene, 0.1f);
    EXPECT_EQ(ps.particleCount(), 5);
    // 0.4 s in all, past the burst at 0 plus a life of 0.2 s, so the system has finished and takes
    // its object with it.
    RunFor(scene, 0.3f);
    EXPECT_FALSE(ref);
}

TEST(ParticleSystem, DeactivatingStopsAndClears) {
    Scene scene;
    ParticleSystem& ps = MakeSystem(scene, true);
    ps.looping = true;
    ps.rateOverTime = 100.0f;
    RunFor(scene, 0.2f);
    EXPECT_GT(ps.particleCount(), 0);
    ps.gameObject().SetActive(false);
    // Checked with no frame in between: deactivating must clear the particles itself and not leave
    // it to the next update.
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

}  // namespace

// A system with a seed of its own leaves the scene's draws alone, so sparks added to a seeded run
// do not change what the game draws next; one without it shares the scene's draws.
TEST(ParticleSystem, ASeedOfItsOwnLeavesTheScenesRandomDrawsAlone) {
    const auto nextSceneDraw = [](std::optional<uint64_t> seed) {
        Scene scene;
        scene.random().SetSeed(7);
        ParticleSystem& ps = MakeSystem(scene);
        ps.randomSeed = seed;
        // A real range of speeds and a wide cone make the particles need random numbers; with
        // fixed values there might be nothing to draw.
        ps.startSpeed = {1.0f, 3.0f};
        ps.coneAngle = 90.0f;
        ps.Emit(12);
        // The scene's next number is taken after the emission, so it shows whether that used any.
        // The particles are copied into the pair, because the scene that owns them ends with this
        // call.
        return std::pair{scene.random().Value(), ps.particles()};
    };
    Scene untouched;
    untouched.random().SetSeed(7);
    // The first number of a scene with the same seed and no particle system, the yardstick for
    // both cases below.
    const float fresh = untouched.random().Value();

    const auto [ownDraw, ownParticles] = nextSceneDraw(11u);
    EXPECT_EQ(ownDraw, fresh);
    const auto [sharedDraw, sharedParticles] = nextSceneDraw(std::nullopt);
    EXPECT_NE(sharedDraw, fresh);
    // Still a spread, and the same one every run.
    ASSERT_EQ(ownParticles.size(), 12u);
    // Two different velocities show that the system's own seed still spreads its particles and
    // does not repeat one value.
    EXPECT_NE(ownParticles[0].velocity, ownParticles[1].velocity);
    // A whole new scene and system with seed 11 must give the sixth particle the same velocity,
    // bit for bit.
    EXPECT_EQ(nextSceneDraw(11u).second[5].velocity, ownParticles[5].velocity);
}
