#pragma once
// The registry through which every behaviour reaches the game-wide services. Each service fills
// its slot at creation; everyone else reads them from start on. The slots only refer.
#include "platform/core/object.h"

namespace Corvane::Core {

class LevelManager;
class GameData;
class UIManager;
class FXManager;
class SDK;
class Debugger;

class CORE {
  public:
    CORE() = delete;
    static inline platform::Ref<Corvane::Core::LevelManager> LevelManager;
    static inline platform::Ref<Corvane::Core::GameData> Data;
    static inline platform::Ref<Corvane::Core::UIManager> UI;
    static inline platform::Ref<Corvane::Core::FXManager> FX;
    static inline platform::Ref<Corvane::Core::SDK> SDK;
    static inline platform::Ref<Corvane::Core::Debugger> Debug;
};

}  // namespace Corvane::Core
