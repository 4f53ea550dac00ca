/*
 * Simulates particles on the CPU and hands them to the renderer as sprites. While enabled, the
 * system is listed in the scene's RenderRegistry. Update passes the frame time to Simulate, which
 * first ages and moves the live particles, then emits new ones from bursts and the steady rate,
 * and last checks whether the system has run out. emitting_ covers the emission cycle, while
 * playing_ stays true until the last particle of a finished cycle is gone. AppendTo reads the
 * result without changing it.
 */
#include "platform/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/particle_list.h"
#include "platform/render/render_registry.h"

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

// A unit vector within `angleDegrees` of `axis`, uniform over that cap of the sphere.
glm::vec3 InCone(Random& random, glm::vec3 axis, float angleDegrees) {
    axis = glm::dot(axis, axis) > 0.0f ? glm::normalize(axis) : glm::vec3(0, 1, 0);
    const float cosMax = std::cos(glm::radians(std::clamp(angleDegrees, 0.0f, 180.0f)));
    // A cosine drawn evenly between cosMax and 1 spreads directions evenly over the cap; an evenly
    // drawn angle would crowd them around the axis. At 180 degrees cosMax is -1, which covers the
    // whole sphere.
    const float cosT = 1.0f - random.Value() * (1.0f - cosMax);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = random.Value() * 2.0f * kPi;
    // The helper must not be parallel to the axis, or the cross product would be zero and could
    // not be normalised.
    const glm::vec3 helper = std::abs(axis.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 u = glm::normalize(glm::cross(helper, axis));
    const glm::vec3 v = glm::cross(axis, u);
    return axis * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

float Between(Random& random, glm::vec2 range) {
    // Equal ends take no random draw, and ends given in reverse order are accepted.
    return range.x == range.y ? range.x
                              : random.Range(std::min(range.x, range.y), std::max(range.x, range.y));
}

}  // namespace

void ParticleSystem::OnEnable() {
    RenderRegistry::Add(RenderRegistry::Of(scene()).particleSystems, this);
    // OnDisable has cleared emitting_, so each re-enable with playOnAwake starts a fresh cycle.
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    RenderRegistry::Remove(RenderRegistry::Of(scene()).particleSystems, this);
    // Like the common engines: a deactivated system stops and forgets its particles.
    Stop(true);
}

void ParticleSystem::Play() {
    paused_ = false;
    // During a cycle, Play only lifts a pause; the cycle and its bursts do not start over.
    if (emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
    nextBurst_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    // playing_ drops at once, so the run-out check in Simulate, with destroyWhenDone, applies only
    // to systems that finish by themselves.
    playing_ = emitting_ = false;
    paused_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    // The order of the draws below is part of the result: moving one changes what a given seed
    // produces.
    Random& random = Draws();
    Particle p;
    glm::vec3 dir = InCone(random, axis, coneAngle);
    glm::vec3 pos = shapeRadius > 0.0f ? random.InsideUnitSphere() * shapeRadius : glm::vec3(0.0f);
    const float speed = Between(random, startSpeed);
    // World particles are converted once, at birth, and no longer follow the object. Local ones
    // are converted when read, in WorldPosition.
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        pos = t.TransformPoint(pos);
        dir = t.TransformDirection(dir);
    }
    p.position = pos;
    p.velocity = dir * speed;
    // The floor keeps age / lifetime from dividing by zero.
    p.lifetime = std::max(Between(random, startLifetime), 1e-3f);
    p.size = Between(random, startSize);
    p.rotation = Between(random, startRotation);
    p.angularVelocity = Between(random, angularVelocity);
    p.color = startColorB ? glm::mix(startColor, *startColorB, random.Value()) : startColor;
    particles_.push_back(p);
}

Random& ParticleSystem::Draws() {
    if (!randomSeed) return scene().random();
    // The source is rebuilt only when the seed changes, so replaying the system continues its
    // sequence instead of repeating it.
    if (!ownRandom_ || ownRandom_->seed() != *randomSeed) ownRandom_.emplace(*randomSeed);
    return *ownRandom_;
}

void ParticleSystem::Update() {
    // A pause holds back Update only; a direct call to Simulate still advances the system.
    if (paused_) return;
    Simulate(scene().time().deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.0f) return;
    // Age and move what is alive.
    const glm::vec3 gravity = kGravity * gravityModifier;
    // With drag 2 and a step of 0.1 s, 0.8 of the velocity is kept. The clamp stops a long step
    // from reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    bool anyDone = false;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        anyDone = anyDone || p.age >= p.lifetime;
    }
    if (anyDone)
        particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                        [](const Particle& p) { return p.age >= p.lifetime; }),
                         particles_.end());

    if (emitting_) {
        // Bursts fire once per cycle when the clock passes their time (one at the cycle's very end
        // still fires).
        auto byTime = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
        // nextBurst_ walks the list in time order, so the bursts must be sorted first.
        if (!std::is_sorted(bursts.begin(), bursts.end(), byTime))
            std::stable_sort(bursts.begin(), bursts.end(), byTime);
        float end = cycleTime_ + dt;
        // One pass per cycle the step touches. With duration 1, the clock at 0.9 and a step of
        // 0.3, end is 1.2: the first pass fires the bursts left up to 1, the second those before
        // 0.2. A zero duration must break out, or a looping system would never leave.
        for (;;) {
            const bool cycleDone = end >= duration;
            const float cycleEnd = std::min(end, duration);
            while (nextBurst_ < bursts.size() && (bursts[nextBurst_].time < cycleEnd ||
                                                  (cycleDone && bursts[nextBurst_].time <= duration))) {
                Emit(bursts[nextBurst_].count);
                ++nextBurst_;
            }
            if (!cycleDone || !looping || duration <= 0.0f) break;
            end -= duration;  // into the next cycle of a looping system
            nextBurst_ = 0;
        }
        // The fraction carries over: 10 per second with steps of 0.25 s gives 2.5, so 2 now and 3
        // at the next step.
        emitAccumulator_ += rateOverTime * dt;
        const int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
        cycleTime_ = end;
        if (!looping && cycleTime_ >= duration) emitting_ = false;
    }

    if (playing_ && !emitting_ && particles_.empty()) {
        // Cleared before the destroy request, so the request is made once per run.
        playing_ = false;
        if (destroyWhenDone && !IsDestroyed()) scene().Destroy(gameObject());
    }
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return simulationSpace == ParticleSpace::World ? p.position : transform().TransformPoint(p.position);
}

glm::vec4 ParticleSystem::CurrentColor(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.color * glm::mix(colorOverLifeStart, colorOverLifeEnd, t);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.size * glm::mix(sizeOverLifeStart, sizeOverLifeEnd, t);
}

void ParticleSystem::AppendTo(ParticleList& list) const {
    ParticleGroup group;
    group.origin = transform().position();
    group.layer = gameObject().layer();
    group.texture = texture;
    group.additive = additive;
    // Taken before the sprites are added: with 30 already in the list and 12 particles here, the
    // group covers 30 to 41.
    group.firstSprite = static_cast<uint32_t>(list.sprites.size());
    group.spriteCount = static_cast<uint32_t>(particles_.size());
    for (const Particle& p : particles_)
        list.sprites.push_back({WorldPosition(p), CurrentSize(p), p.rotation, CurrentColor(p)});
    list.groups.push_back(std::move(group));
}

}  // namespace platform
