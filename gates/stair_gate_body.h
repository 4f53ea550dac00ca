#pragma once
// The moving body of a stair gate, under the placed object that holds the gate itself: its hit box
// is what bullets strike and the runner runs into, wherever the gate's path has taken it. Contacts
// reach only the behaviours of the collider's own object, so the body hands the runner's on.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace Corvane::Stair {

class StairSM;

class StairGateBody : public platform::Behaviour {
  public:
    platform::Ref<StairSM> gate;

    void OnTriggerEnter(platform::Collider& other) override;
};

}  // namespace Corvane::Stair
