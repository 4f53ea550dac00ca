/*
 * Flies a bullet from launch to impact. Start schedules its removal, sets its velocity and spawns
 * its effects; each FixedUpdate then sweeps a sphere along the coming step, and a contact passes
 * to Hit, which reports it and destroys the bullet. GunData must be set before Start, or the
 * bullet is never launched and simply expires. Start also fills rb, without which FixedUpdate does
 * nothing. Hit sets hasHit_, so a bullet reports one contact at most.
 */
#include "combat/bullet.h"

#include <glm/gtx/quaternion.hpp>

#include "combat/player_stats.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/physics.h"

namespace Corvane::Tools::SP_Guns {
namespace {

constexpr float kMuzzleLifetime = 1.5f;
constexpr float kImpactLifetime = 3.5f;
constexpr float kTrailLinger = 2.0f;
constexpr float kProjectileLinger = 3.0f;
constexpr float kGrenadeLift = 2.0f;
constexpr float kGrenadeSpin = 25.0f;

}  // namespace

// The fireRange stat is used as a delay, not a distance. Start reads it once, so a later change
// does not affect bullets already in flight.
float Bullet::Lifetime() {
    return PlayerStats::Current().fireRange;
}

void Bullet::Start() {
    platform::Scene& scene = this->scene();
    // Scheduled before the GunData check, so a bullet without data is removed too.
    scene.Destroy(gameObject(), Lifetime());
    if (!GunData) return;

    rb = GetComponent<platform::Rigidbody>();
    if (platform::Rigidbody* body = rb.get()) {
        // Physics may not turn the bullet; FixedUpdate aims it along its velocity instead.
        body->SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
        body->SetVelocity(transform().forward() * GunData->speed);
    }
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    if (!GunData->projectileParticle.empty()) {
        if (platform::GameObject* effect =
                scene.Instantiate(GunData->projectileParticle, position, rotation)) {
            // Parented so that it travels with the bullet, while the muzzle effect below stays
            // where the shot was fired.
            effect->transform().SetParent(&transform(), true);
            projectileParticle = effect;
        }
    }
    if (!GunData->muzzleParticle.empty()) {
        if (platform::GameObject* effect = scene.Instantiate(GunData->muzzleParticle, position, rotation)) {
            muzzleParticle = effect;
            scene.Destroy(*effect, kMuzzleLifetime);
        }
    }
    if (GunData->isGreande) {
        if (platform::Rigidbody* body = rb.get()) {
            body->SetUseGravity(true);
            // Lifts the rotation freeze set above, which would otherwise block the torque.
            body->SetConstraints(platform::RigidbodyConstraints::None);
            body->AddForce(transform().up() * kGrenadeLift, platform::ForceMode::Impulse);
            // Separate variables fix the order of the two random draws, which C++ leaves open
            // between constructor arguments. The torque reaches 250 about x and 25 about z.
            const float a = scene.random().Range(-10.0f, 10.0f);
            const float b = scene.random().Range(-1.0f, 1.0f);
            body->AddTorque(glm::vec3(a * kGrenadeSpin, 0.0f, b * kGrenadeSpin),
                            platform::ForceMode::Impulse);
        }
    }
}

// A sphere collider on the bullet takes precedence over the weapon's scanRadius.
float Bullet::CastRadius() const {
    if (const platform::SphereCollider* sphere = GetComponentKept(sphere_)) return sphere->radius();
    return GunData ? GunData->scanRadius : 0.0f;
}

void Bullet::FixedUpdate() {
    platform::Rigidbody* body = rb.get();
    // A bullet that has hit waits out the frame for its destruction; a fixed step may still follow.
    if (!GunData || !body || gameObject().IsDestroyed() || hasHit_) return;
    const glm::vec3 velocity = body->velocity();
    const float dt = scene().time().deltaTime;

    // Grenades and rockets keep their own rotation. A zero velocity is skipped because it gives no
    // direction to look in.
    if (!GunData->isGreande && !GunData->isRocketLauncher && glm::length(velocity) > 0.0f)
        transform().LookAt(transform().position() + velocity);

    glm::vec3 direction = velocity;
    // Tilts the cast towards the coming fall. Velocity (0, 0, 20) with gravity -9.81 and dt 0.02
    // gives (0, -0.196, 20) before normalising.
    if (body->useGravity()) direction += platform::Physics::Gravity(scene()) * dt;
    const float length = glm::length(direction);
    // Avoids dividing by zero when the bullet is at rest.
    direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);

    lastCastDirection_ = direction;
    // The length ignores gravity: speed 20 over 0.02 s sweeps 0.4. Covering the whole step catches
    // thin targets that a test at the end point would miss.
    lastCastDistance_ = glm::length(velocity) * dt;
    platform::RaycastHit hit;
    if (platform::Physics::SphereCast(scene(), transform().position(), CastRadius(), direction,
                                      lastCastDistance_, hit, GunData->whatToHit.value))
        Hit(hit);
}

void Bullet::Hit(const platform::RaycastHit& hit) {
    hasHit_ = true;
    platform::Scene& scene = this->scene();
    // Moved first because the impact effect below spawns at this position, collideOffset off the
    // surface.
    transform().SetPosition(hit.point + hit.normal * GunData->collideOffset);
    if (platform::Rigidbody* body = rb.get()) body->SetVelocity(glm::vec3(0.0f));

    if (!GunData->impactParticle.empty()) {
        // Turns the effect's up axis onto the surface normal; glm::rotation needs unit vectors,
        // hence the normalize.
        const glm::quat facing = glm::rotation(glm::vec3(0.0f, 1.0f, 0.0f), glm::normalize(hit.normal));
        if (platform::GameObject* effect =
                scene.Instantiate(GunData->impactParticle, transform().position(), facing))
            scene.Destroy(*effect, kImpactLifetime);
    }

    // The first system is the bullet's own look; later ones named as trails stay behind where
    // they are, so the streak fades out instead of vanishing with the bullet.
    const std::vector<platform::ParticleSystem*> systems =
        gameObject().GetComponentsInChildren<platform::ParticleSystem>();
    for (size_t i = 1; i < systems.size(); ++i) {
        platform::GameObject& trail = systems[i]->gameObject();
        if (trail.name().find("Trail") == std::string::npos) continue;
        // Detached before the bullet is destroyed, or the trail would go with its parent.
        trail.transform().SetParent(nullptr, true);
        scene.Destroy(trail, kTrailLinger);
    }

    // Listeners run while the bullet still exists, already stopped at the contact.
    if (onBulletHit) onBulletHit->Invoke(hit);
    if (platform::GameObject* effect = projectileParticle.get()) scene.Destroy(*effect, kProjectileLinger);
    scene.Destroy(gameObject());
}

}  // namespace Corvane::Tools::SP_Guns
