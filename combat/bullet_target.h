#pragma once
// Something a bullet can hit. The gun controller decides what kind of hit it is from the hit
// object's tag and layer (see BulletHitKind), plays the hit feedback, then hands the amount to the
// component of the hit object that implements this interface, if it has one.
//
// Implemented by the level and weapon blocks (BlockBehaviour), the power gates (MultiplierGate),
// the stair gates (StairSM, on their hit box), enemies (EnemySM, found above the hit box) and the
// finish row's capsules (FinishCapsule).

namespace Corvane::Tools::SP_Guns {

class BulletTarget {
  public:
    virtual ~BulletTarget() = default;

    // One hit. `amount` is the damage (blocks, enemies, capsules) or the player's value (power
    // gates, stair gates), already summed by the gun controller.
    virtual void OnBulletHit(float amount) = 0;

  protected:
    BulletTarget() = default;
    BulletTarget(const BulletTarget&) = default;
    BulletTarget& operator=(const BulletTarget&) = default;
};

}  // namespace Corvane::Tools::SP_Guns
