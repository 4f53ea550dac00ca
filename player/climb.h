#pragma once
// The runner at a stair machine. A full lane is walked up stair by stair, one foot of height per
// stair, while the level behind is hidden; at the top the rest of the level, the ground and the
// conveyor are lifted to the new height and pushed forward by the staircase's length, and the run
// goes on. A lane that is not full (or no lane) gives nothing: a fresh stretch of ground ahead and
// back to running at once.
#include <memory>
#include <vector>

#include "platform/core/object.h"
#include "platform/motion/tween_manager.h"
#include "states/state.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

namespace Corvane {
class StairSequence;
}

namespace Corvane::Tools::States {
class PlayerControllerSM;
}

namespace Corvane::Tools::States::PlayerControllerStates {

class Climb : public State, public std::enable_shared_from_this<Climb> {
  public:
    explicit Climb(PlayerControllerSM& owner);
    platform::Ref<PlayerControllerSM> playerControllerSM;
    platform::Tween takeStairTween;  // not used
    platform::Tween rotationTween;   // the lean
    platform::Tween stairColorChangeTween;
    // Seconds since the last climb feedback.
    float timer = 0.0f;
    // The least time between two climb feedbacks.
    float targetTime = 0.15f;
    platform::Ref<platform::Transform> currentStair;
    // The staircase: the chosen lane of the machine, or nothing.
    std::vector<platform::Ref<platform::GameObject>> TargetStair;

    // Each step takes this long, for the z and the y of the runner.
    static constexpr float kStepSeconds = 0.15f;
    // Along the run per stair: what the level ahead is pushed forward by.
    static constexpr float kStairRun = 0.55f;

    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;
    void AdjustGateAudioSource();

  private:
    Corvane::StairSequence* Machine() const;
    void PlayerTakeTheStairs(int index);
    void StepCompleted(int reached);
    void MarkStair(platform::GameObject& stair);
    void ApplyRotation();
    void CullObjects();
    void AdjustIfLevelEmpty();
    void AdjustWeapon();
    void AdJustFeetText(int count);
    void CreateNewLevel();
    void Vibration();
    // The replaced ground or conveyor goes once the camera has left it behind.
    void LeaveBehind(platform::GameObject* piece);
};

}  // namespace Corvane::Tools::States::PlayerControllerStates
