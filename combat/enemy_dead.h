#pragma once
// An enemy dying: the hit points hide, bullets stop seeing it, it throws a dollar out sideways onto
// the track, turns grey, falls one of three ways and, two seconds on, sinks into the
// track and switches off.
#include "platform/core/object.h"
#include "states/state.h"

namespace Corvane::Enemy {
class EnemySM;
}

namespace Corvane::Enemy::EnemyStates {

class Dead : public Corvane::Tools::States::State {
  public:
    explicit Dead(EnemySM& owner);
    platform::Ref<EnemySM> enemySM;

    // Seconds before the body sinks, how far it sinks and how long that takes.
    static constexpr float kSinkDelay = 2.0f;
    static constexpr float kSinkDepth = 3.0f;
    static constexpr float kSinkSeconds = 1.0f;
    // The dollar is let go this far above the hit box, and comes down on the track (x -3.3 … 3.3)
    // at least kEdgeMargin inside it.
    static constexpr float kDropHeight = 1.5f;
    static constexpr float kTrackHalfWidth = 3.3f;
    static constexpr float kEdgeMargin = 0.3f;

    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override {}

  private:
    void ThrowDollar();
};

}  // namespace Corvane::Enemy::EnemyStates
