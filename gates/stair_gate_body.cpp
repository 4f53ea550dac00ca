/*
 * Passes the trigger contacts of the moving body on to its gate.
 */
#include "gates/stair_gate_body.h"

#include "gates/stair_sm.h"

namespace Corvane::Stair {

void StairGateBody::OnTriggerEnter(platform::Collider& other) {
    if (StairSM* owner = gate.get()) owner->OnTriggerEnter(other);
}

}  // namespace Corvane::Stair
