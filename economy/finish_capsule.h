#pragma once
// A capsule of the finish row: takes the guns' damage, shakes, shows its hit points, bursts and
// drops the money it holds. A gun that runs into a standing capsule is knocked out of the
// player's hands; when the last one is gone the player stops, and a better slot than the stored
// best becomes the new high score.
#include <string>

#include "combat/bullet_target.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Collider;
class GameObject;
class TextMesh;
}  // namespace platform

namespace Corvane {

class FinishCapsule : public platform::Behaviour, public Corvane::Tools::SP_Guns::BulletTarget {
  public:
    // --- authored ---
    platform::Ref<platform::Collider> myCollider;
    // The visible body, authored at scale 1.8: scaled and punched when hit.
    platform::Ref<platform::GameObject> platformObject;
    // The money inside: a kinematic body until the burst, with its colliders off until then.
    platform::Ref<platform::GameObject> money;
    platform::Ref<platform::TextMesh> hpText;
    // Template of the burst effect played where the capsule was; empty for none.
    std::string burstParticle;

    float totalHp = 0.0f;
    float currentHp = 0.0f;

    void SetDefaults(int hpVal);
    // One hit: shakes, takes `damage` off, bursts below 1 hit point.
    void HpReduce(float damage);
    void OnBulletHit(float amount) override { HpReduce(amount); }
    // The hit reaction: a scale punch at most every shakeRate seconds, the hit sound always.
    void ShakeIt();
    void Explosion();
    bool hasBurst() const { return burst_; }
    float shakingTimer() const { return shakingTimer_; }

    void Update() override;
    void OnTriggerEnter(platform::Collider& other) override;

  private:
    void ShowHp(float hp);
    // Knocks the gun whose hit box `hitBox` is out of the player's hands, if it still holds it.
    static void KnockGun(platform::Collider& hitBox);
    void RecordHighScore();

    float shakingTimer_ = 0.0f;
    float shakeRate_ = 0.15f;
    bool burst_ = false;
};

}  // namespace Corvane
