/*
 * Keeps a standing enemy's hit points turned to the camera and its hit timer running. One with
 * isMove set changes to Move once the runner is within moveDistanceController; any other stays
 * here until a hit kills it.
 */
#include "combat/enemy_idle.h"

#include <glm/glm.hpp>

#include "combat/enemy_move.h"
#include "combat/enemy_sm.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/runner.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"

namespace Corvane::Enemy::EnemyStates {

Idle::Idle(EnemySM& owner) : enemySM(owner) {}

void Idle::OnStart() {
    if (EnemySM* sm = enemySM.get())
        if (platform::Animator* animator = sm->currentAnimator.get()) animator->SetInteger("Idle", 3);
}

void Idle::OnUpdate() {
    EnemySM* sm = enemySM.get();
    if (!sm) return;
    // HitContanct measures the gap between reactions with this timer, so it advances before the
    // isMove check.
    sm->timer += sm->scene().time().deltaTime;
    sm->AdjustHpCanvasPosition();
    if (!sm->Data.isMove) return;
    Corvane::Runner* player = Corvane::Runner::Current();
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    if (!player || !data) return;
    if (glm::distance(player->RunnerTransform().position(), sm->transform().position()) <=
        data->moveDistanceController)
        sm->ChangeState(std::make_shared<Move>(*sm));
}

}  // namespace Corvane::Enemy::EnemyStates
