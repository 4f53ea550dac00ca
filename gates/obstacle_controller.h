#pragma once
// A spinning obstacle: a cylinder, a saw, a saw sliding side to side, or a saw turning on a
// spinning cylinder. The player's Move state counts the touches in hitCount and removes the
// touched part from the second touch on; this behaviour only animates.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace Corvane {

enum class ObstacleType : int32_t { SYLINDIR = 0, SAW = 1, SAWLINE = 2, SAWONCYLINDIR = 3 };

class ObstacleController : public platform::Behaviour {
  public:
    struct ObstacleData {
        ObstacleType Type = ObstacleType::SYLINDIR;
    };

    // Each turning part makes a full turn in this time.
    static constexpr float kSpinSeconds = 2.0f;
    // A saw line's blade slides between local x -kSlideReach and kSlideReach, taking kSlideSeconds
    // each way.
    static constexpr float kSlideReach = 2.0f;
    static constexpr float kSlideSeconds = 3.0f;

    int hitCount = 0;
    platform::Ref<platform::Transform> sawTR;
    platform::Ref<platform::Transform> cylindirTR;
    ObstacleData Data;

    void Start() override;
};

}  // namespace Corvane
