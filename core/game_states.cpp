/*
 * Maps each game state to its name as text; a value outside the enumeration, which a cast can
 * produce, yields "PreGame".
 */
#include "core/game_states.h"

namespace Corvane::Core {

const char* GameStateName(GameStates state) {
    switch (state) {
        case GameStates::PreGame:
            return "PreGame";
        case GameStates::Tutorial:
            return "Tutorial";
        case GameStates::OnGame:
            return "OnGame";
        case GameStates::Win:
            return "Win";
        case GameStates::Fail:
            return "Fail";
    }
    return "PreGame";
}

}  // namespace Corvane::Core
