#include "gates/stair_move.h"

#include <algorithm>

#include "gates/stair_sequence.h"
#include "gates/stair_sm.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/tweens.h"

namespace Corvane::Stair {
namespace {

// World x of the stairs on a carrier and on a machine's intake: over the conveyor.
constexpr float kBeltX = -4.2f;
// The carrier runs along the conveyor; its origin sits this far below the gate's.
constexpr float kCarrierX = -4.4f;
constexpr float kCarrierDrop = 0.8f;

}  // namespace

Move::Move(StairSM& owner, bool sideWays, const glm::vec3& target)
    : stairSM(owner), isSideWayMove(sideWays), targetPosition(target) {}

void Move::OnStart() {
    StairSM* gate = stairSM.get();
    if (!gate) return;
    // The stairs wait for the carrier where they stand, not sinking with the body.
    for (const platform::Ref<platform::GameObject>& stair : gate->stairs)
        if (stair) stair->transform().SetParent(&gate->transform(), true);
    // The gate sinks where it is: off its path, or the follower would lift it back up.
    if (platform::SplineFollower* follower = gate->splineFollower.get()) {
        follower->SetEnabled(false);
        platform::Tweens::LocalMoveY(follower->transform(), -3.0f, 1.0f);
    }

    const platform::Transform& t = gate->transform();
    const glm::vec3 at = t.position() + 7.5f * t.forward();
    // On the conveyor whatever the gate's x: the stairs are moved to the belt's x below.
    stairCarrier = gate->scene().Instantiate(gate->carrier, {kCarrierX, at.y - kCarrierDrop, at.z},
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    totalEnter = static_cast<int>(gate->stairs.size());
    if (totalEnter > 0) AdjustStair();
}

void Move::AdjustStair() {
    StairSM* gate = stairSM.get();
    platform::GameObject* carrier = stairCarrier.get();
    if (!gate || !carrier || totalEnter < 0 || gate->stairs.empty()) return;
    platform::Ref<platform::GameObject> stair = gate->stairs.back();
    gate->stairs.pop_back();
    totalEnter -= 1;
    if (!stair) return;

    platform::Ref<StairSM> owner = stairSM;
    // The list's size before this stair is added gives its height: the first sits level with the
    // gate, the fourth 0.75 above it.
    const glm::vec3 seat{
        kBeltX, gate->transform().position().y + 0.25f * static_cast<float>(gate->RoadStairList.size()),
        carrier->transform().position().z};
    // The gate may be gone or in another state when the jump ends, so the callback looks the state
    // up again instead of holding on to this one.
    platform::Tweens::Move(stair->transform(), seat, 0.05f).OnComplete([owner] {
        if (!owner) return;
        if (auto* move = dynamic_cast<Move*>(owner->currentState.get())) move->AdjustStair();
    });
    gate->RoadStairList.push_back(stair);

    if (totalEnter <= 0)
        if (Corvane::StairSequence* machine = gate->StairSequence.get()) {
            // Queued before its slot is asked for: a third carrier has index 2 and stops 2.4
            // behind the intake. The 0.1 s delay outlasts the 0.05 s jump of the last stair.
            machine->stairSmList.emplace_back(carrier);
            platform::Tweens::MoveZ(carrier->transform(), machine->GetZPosition(*carrier), 30.0f)
                .SetSpeedBased()
                .SetDelay(0.1f);
        }
    stair->transform().SetParent(&carrier->transform(), true);
}

void Move::OnUpdate() {
    StairSM* gate = stairSM.get();
    platform::GameObject* carrier = stairCarrier.get();
    Corvane::StairSequence* machine = gate ? gate->StairSequence.get() : nullptr;
    if (!carrier || !machine || isEnter || !machine->stairTargetPosition) return;
    if (carrier->transform().position().z + 0.1f < machine->stairTargetPosition->position().z) return;
    // A carrier can be at the intake's z while another is still first; it tries again each frame.
    if (machine->GetStairSMIndex(*carrier) != 0) return;
    isEnter = true;
    // Loading ran from the bottom of the carrier up, so reversing makes the topmost stair come off
    // first.
    std::reverse(gate->RoadStairList.begin(), gate->RoadStairList.end());
    machine->addStair += static_cast<int>(gate->RoadStairList.size());
    // The count and the list must both be extended before the routines below start, since those
    // read them to learn what is new.
    machine->newAddedStair.insert(machine->newAddedStair.end(), gate->RoadStairList.begin(),
                                  gate->RoadStairList.end());
    machine->StartRoutine(machine->PushStack());
    machine->StairFillAmaountCor();
}

}  // namespace Corvane::Stair
