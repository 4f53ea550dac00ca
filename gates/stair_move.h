#pragma once
// A stair gate sending its stairs off: the gate sinks, a carrier appears at the left edge of the
// track, the stairs jump onto it top first, and it runs to its slot in the machine's queue. At the
// head of the queue it unloads once onto the machine's intake.
#include <glm/glm.hpp>

#include "platform/core/object.h"
#include "states/state.h"

namespace platform {
class GameObject;
}

namespace Corvane::Stair {

class StairSM;

class Move : public Corvane::Tools::States::State {
  public:
    Move(StairSM& owner, bool isSideWayMove, const glm::vec3& targetPosition);
    platform::Ref<StairSM> stairSM;
    bool isSideWayMove = false;      // not read
    glm::vec3 targetPosition{0.0f};  // not read
    platform::Ref<platform::GameObject> stairCarrier;
    // The carrier has unloaded.
    bool isEnter = false;
    // Stairs still to move onto the carrier.
    int totalEnter = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override {}
    // Moves the top stair onto the carrier; runs again when that stair has arrived.
    void AdjustStair();
};

}  // namespace Corvane::Stair
