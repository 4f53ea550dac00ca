#pragma once
// A projectile: flies as a rigid body at its weapon's speed, looks ahead by one fixed step with
// a sphere cast against the weapon's layers, and on its first hit comes to rest there, spawns
// the impact effect, leaves its trails behind, reports the hit and goes. A bullet that hits
// nothing lives as many seconds as the player's range stat.
#include <memory>

#include "combat/gun_controller.h"
#include "combat/gun_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/physics/collider.h"

namespace platform {
class GameObject;
class Rigidbody;
}  // namespace platform

namespace Corvane::Tools::SP_Guns {

class Bullet : public platform::Behaviour {
  public:
    // The firing weapon's record; set right after the bullet is made, before its start.
    std::shared_ptr<const SP_Guns::GunData> GunData;
    // The firing controller's hit list (the same object, shared).
    std::shared_ptr<BulletHitEvent> onBulletHit;

    void Start() override;
    void FixedUpdate() override;

    // The hit test of the latest fixed step, for inspection.
    float CastRadius() const;
    float lastCastDistance() const { return lastCastDistance_; }
    const glm::vec3& lastCastDirection() const { return lastCastDirection_; }

    // Seconds after its start at which a bullet that hits nothing goes (the player's range stat).
    static float Lifetime();

  private:
    void Hit(const platform::RaycastHit& hit);

    platform::Ref<platform::GameObject> projectileParticle;
    platform::Ref<platform::GameObject> muzzleParticle;
    platform::Ref<platform::Rigidbody> rb;
    mutable platform::Ref<platform::SphereCollider> sphere_;  // its sphere collider (GetComponentKept)
    bool hasHit_ = false;
    float lastCastDistance_ = 0.0f;
    glm::vec3 lastCastDirection_{0.0f};
};

}  // namespace Corvane::Tools::SP_Guns
