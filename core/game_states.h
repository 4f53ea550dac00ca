#pragma once
#include <cstdint>

namespace Corvane::Core {

// Phase of the game within one scene load.
enum class GameStates : int32_t { PreGame = 0, Tutorial = 1, OnGame = 2, Win = 3, Fail = 4 };

const char* GameStateName(GameStates state);

}  // namespace Corvane::Core
