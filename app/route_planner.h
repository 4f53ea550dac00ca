#pragma once
// What --autoplay steers towards, read from what a player sees ahead on the track, nearest first:
// the gate of a row that helps most (a locked gate gives nothing; positive over negative, the
// bigger gain first; round them all when none helps), a stair gate to stand behind while the guns
// fill it, the fullest full lane of a stair machine; else the middle.
#include <optional>

namespace platform {
class Scene;
}

namespace app {

class RoutePlanner {
  public:
    // How far ahead the planner looks, in metres: about what a phone screen shows clearly.
    static constexpr float kLookAhead = 30.0f;

    // The local x to steer towards with the runner at local x `x` and world z `z`.
    float Target(platform::Scene& scene, float x, float z) const;
};

}  // namespace app
