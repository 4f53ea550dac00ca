#pragma once
// Drives the runner's animator from how the runner really moves: the animator's "Speed" follows
// the forward speed, so the legs run while the body runs and stand still when it is stopped or
// climbing in place; and the moment the body starts moving backwards (a push back from whatever
// it ran into) the runner staggers and sparks fly where it touched.
//
// It only reads the body's position and poses the model: play goes on exactly as without it.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Animator;
class ParticleSystem;
}  // namespace platform

namespace Corvane::Tools::Player {

class RunnerAnimation : public platform::Behaviour {
  public:
    // The state the animator plays at a push back, from its start.
    static constexpr const char* kStaggerState = "Stagger";

    platform::Ref<platform::Animator> animator;
    // Emitted at the runner's front when a push back starts; none when null.
    platform::Ref<platform::ParticleSystem> hitSparks;
    int hitSparkCount = 26;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Push backs seen so far.
    int staggers() const { return staggers_; }

  private:
    float lastZ_ = 0.0f;
    float lateZ_ = 0.0f;
    bool movingBack_ = false;
    int staggers_ = 0;
};

}  // namespace Corvane::Tools::Player
