/*
 * Runs a stair gate while it waits for the runner. OnStart sets the path follower going on a gate
 * that moves along a path. OnUpdate then watches for the runner passing the slider and at that
 * moment replaces this state with Move, which sends the stairs off. Until then it adds to the
 * gate's time and slides an isRightMove gate across the track.
 */
#include "gates/stair_idle.h"

#include <glm/glm.hpp>

#include "core/core.h"
#include "core/game_data.h"
#include "core/runner.h"
#include "gates/stair_move.h"
#include "gates/stair_sm.h"
#include "level/run_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/spline_follower.h"

namespace Corvane::Stair {

using Corvane::Tools::LevelEditor::RunLog;

Idle::Idle(StairSM& owner) : stairSM(owner) {}

void Idle::OnStart() {
    StairSM* gate = stairSM.get();
    platform::SplineFollower* follower = gate ? gate->splineFollower.get() : nullptr;
    // An isRightMove gate leaves the follower alone, because OnUpdate moves it with the slide
    // instead.
    if (!follower || !gate->Data.canMove || gate->Data.isRightMove) return;
    follower->SetEnabled(true);
    follower->followSpeed = gate->Data.MoveAmount;
    if (gate->Data.isPingPong) follower->wrapMode = platform::SplineWrapMode::PingPong;
}

void Idle::OnUpdate() {
    StairSM* gate = stairSM.get();
    Corvane::Runner* player = Corvane::Runner::Current();
    if (!gate || !player || !player->isCanColliderTrigger) return;
    const glm::vec3 runner = player->RunnerTransform().position();
    if (gate->sliderObject && gate->sliderObject->position().z < runner.z) {
        if (RunLog* log = RunLog::Of(gate->scene()); log && !gate->Data.isLockedGate)
            log->NoteOutcome(gate->gameObject(), RunLog::Outcome::PassedThrough);
        const glm::vec3 at = gate->transform().position();
        gate->ChangeState(std::make_shared<Move>(*gate, true, glm::vec3(-4.4f, at.y, at.z)));
        return;
    }
    gate->time += gate->scene().time().deltaTime;

    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    // Without game data the reach is 0, so the gate in effect stands still.
    const float reach = data ? data->moveDistanceController : 0.0f;
    if (!gate->Data.isRightMove || glm::distance(runner, gate->transform().position()) > reach) return;
    slide.Step(gate->transform(), gate->scene().time().deltaTime);
}

}  // namespace Corvane::Stair
