/*
 * Builds the movement state that moveType asks for at Start and replaces it with Death on Die. The
 * type is read once, so changing it later doesn't switch the running state.
 */
#include "kit/player_movement_controller.h"

#include <algorithm>
#include <memory>

#include "kit/movement_states.h"

namespace Corvane::Tools::Player {

void PlayerMovementController::Awake() {
    if (platform::Behaviour* agent = navMesh.get()) agent->SetEnabled(limitWithNavmesh);
}

void PlayerMovementController::Start() {
    switch (moveType) {
        case MoveTypes::Swipe:
            ChangeState(std::make_shared<MoveWithSwipe>(*this));
            break;
        case MoveTypes::JoystickWalk:
            // Only the walking mode chooses here between a physics body and the bare transform.
            if (moveWithPhsyics)
                ChangeState(std::make_shared<MoveWithJoystickRB>(*this));
            else
                ChangeState(std::make_shared<MoveWithJoystick>(*this));
            break;
        case MoveTypes::JoystickFloat:
            ChangeState(std::make_shared<FloatWithJoystick>(*this));
            break;
    }
}

void PlayerMovementController::Die() {
    ChangeState(std::make_shared<Death>(*this));
}

// From x 1, 20 pixels over 0.02 s at sensitivity 3 add 1.2; the result 2.2 becomes 2 if
// maxSwipeClamp is 2.
float PlayerMovementController::SwipedX(float x, float pixels, float deltaTime) const {
    // max first, then min: with crossed clamps the lower bound wins, as the owner expects.
    return std::max(std::min(x + pixels * deltaTime * sensitivity, maxSwipeClamp), minSwipeClamp);
}

}  // namespace Corvane::Tools::Player
