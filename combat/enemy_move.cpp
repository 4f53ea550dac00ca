/*
 * Starts the run animation and then moves the enemy by one of two means: the spline follower,
 * switched on once at the start, or a sideways slide computed here each frame.
 */
#include "combat/enemy_move.h"

#include "combat/enemy_sm.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"
#include "platform/motion/spline_follower.h"

namespace Corvane::Enemy::EnemyStates {

Move::Move(EnemySM& owner) : enemySM(owner) {}

void Move::OnStart() {
    EnemySM* sm = enemySM.get();
    if (!sm) return;
    if (platform::Animator* animator = sm->currentAnimator.get()) {
        animator->SetInteger("Run", 2);
        animator->SetTrigger("isRunTrigger");
    }
    if (sm->Data.isBezierMove)
        if (platform::SplineFollower* follower = sm->splineFollower.get()) follower->SetEnabled(true);
}

void Move::OnUpdate() {
    EnemySM* sm = enemySM.get();
    if (!sm) return;
    sm->AdjustHpCanvasPosition();
    const float dt = sm->scene().time().deltaTime;
    sm->timer += dt;
    // A path wins when both flags are set; with neither, the enemy runs on the spot.
    if (!sm->Data.isRightMove || sm->Data.isBezierMove) return;
    platform::Transform& t = sm->transform();
    glm::vec3 p = t.localPosition();
    // At speed 2 and a 0.02 s frame the step is 0.04: from -1.79 it reaches -1.83, is set back to
    // -1.8 and turns round.
    float x = p.x + (isMovingRight ? sm->Data.MoveAmount * dt : -sm->Data.MoveAmount * dt);
    if (x > EnemySM::kSlideLimit) {
        x = EnemySM::kSlideLimit;
        isMovingRight = false;
    } else if (x < -EnemySM::kSlideLimit) {
        x = -EnemySM::kSlideLimit;
        isMovingRight = true;
    }
    p.x = x;
    t.SetLocalPosition(p);
}

}  // namespace Corvane::Enemy::EnemyStates
