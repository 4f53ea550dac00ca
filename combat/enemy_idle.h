#pragma once
// An enemy standing: it waits, and one that moves starts running once the runner is near.
#include "platform/core/object.h"
#include "states/state.h"

namespace Corvane::Enemy {
class EnemySM;
}

namespace Corvane::Enemy::EnemyStates {

class Idle : public Corvane::Tools::States::State {
  public:
    explicit Idle(EnemySM& owner);
    platform::Ref<EnemySM> enemySM;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override {}
};

}  // namespace Corvane::Enemy::EnemyStates
