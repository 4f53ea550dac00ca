#pragma once
// Ready-made poses for a blocky character whose parts are children of the animator's object,
// named "Body", "Head", "ArmL", "ArmR", "LegL", "LegR".
//
// The character faces +z with its origin at its feet. Limbs swing about their own origins, so
// put each limb's origin at its joint (shoulder, hip) with its block hanging below it. Angles are
// in degrees, distances in the character's local units (a character about 1.8 tall).
#include "platform/motion/animator.h"

namespace content {

struct HumanoidPoses {
    // Seconds the hit flinch takes to settle (a good exit time for its way out).
    static constexpr float kHitLength = 0.35f;
    // Seconds the runner's stagger takes to settle.
    static constexpr float kStaggerLength = 0.45f;
    // Seconds a death takes to come to rest; the last pose holds after that.
    static constexpr float kDeathLength = 0.9f;

    // Breathing: the chest rises and falls, the head and arms follow a little.
    static platform::PoseFunction Idle();
    // Arms and legs swing in opposition with a bounce and a forward lean; `cyclesPerSecond` strides
    // of both legs per second.
    static platform::PoseFunction Run(float cyclesPerSecond = 1.6f);
    // Running with the gun held out in the right hand: the legs and the free left arm swing, the
    // gun arm only bobs with the stride.
    static platform::PoseFunction RunHoldingGun(float cyclesPerSecond = 1.6f);
    // Knocked back by what the runner ran into: the whole figure is drawn back at once (so it
    // never shows inside what it hit while the body is still being pushed out) and eases home,
    // leans back and wobbles from side to side, settled by kStaggerLength.
    static platform::PoseFunction Stagger();
    // A short flinch back with the arms thrown up, back to rest by kHitLength.
    static platform::PoseFunction Hit();
    // Three ways to die, each ending lying on the ground.
    static platform::PoseFunction DeathFallBack();
    static platform::PoseFunction DeathFallForward();
    static platform::PoseFunction DeathSpin();
};

}  // namespace content
