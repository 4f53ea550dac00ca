#pragma once
// The game's page of the in-game debug console, started when the remote bool "Debugger" is set.
#include <functional>
#include <string>
#include <vector>

namespace platform {
class Object;
class Scene;
}  // namespace platform

namespace Corvane::Core {

struct DebugOption {
    enum class Kind { Action, Int, Bool };
    std::string name;
    Kind kind = Kind::Action;
    std::function<void()> action;
    std::function<int()> getInt;
    std::function<void(int)> setInt;
    std::function<bool()> getBool;
    std::function<void(bool)> setBool;
};

class DebugOptions {
  public:
    DebugOptions() = delete;
    // `Reset`, `LastLevel`, `TutorialFinished`, `FinishGame`, `GameOver` and `Money`. The stored
    // values change only the settings store; the game picks them up at the next scene load.
    static std::vector<DebugOption> Build(platform::Scene& scene);
    // Enables the debug console and puts the options on it; they leave with `owner`.
    static void Start(platform::Scene& scene, const platform::Object* owner);
};

}  // namespace Corvane::Core
