#pragma once
// An enemy running: it slides from side to side between -1.8 and 1.8 (first towards -x), or its
// path follower carries it along its path.
#include "platform/core/object.h"
#include "states/state.h"

namespace Corvane::Enemy {
class EnemySM;
}

namespace Corvane::Enemy::EnemyStates {

class Move : public Corvane::Tools::States::State {
  public:
    explicit Move(EnemySM& owner);
    platform::Ref<EnemySM> enemySM;
    // The current sliding direction.
    bool isMovingRight = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override {}
};

}  // namespace Corvane::Enemy::EnemyStates
