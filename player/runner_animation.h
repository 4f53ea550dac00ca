#pragma once
// Drives the runner's animator from how the runner really moves: the animator's "Speed" follows
// the forward speed, so the legs run while the body runs and stand still when it is stopped or
// climbing in place; and the moment the body starts moving backwards (a push back from whatever
// it ran into) the runner staggers, flashes and sparks fly where it touched. The guns it holds reach ahead
// of the body that meets blocks: each is tipped up, muzzle first, as far as a block ahead needs so
// that none is drawn inside it.
//
// It only reads the body's position and the world ahead and poses the models: play goes on exactly
// as without it (the bullets still leave from where they always do).
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Animator;
class Collider;
class Transform;
class ParticleSystem;
class RendererFlash;
}  // namespace platform

namespace Corvane::Tools::Player {

class RunnerAnimation : public platform::Behaviour {
  public:
    // The state the animator plays at a push back, from its start.
    static constexpr const char* kStaggerState = "Stagger";

    platform::Ref<platform::Animator> animator;
    // The pivot the animated figure stands on, its place on the body, and how far ahead of the
    // body's origin the figure draws while running: the pivot is drawn back from a block ahead.
    platform::Ref<platform::Transform> figure;
    glm::vec3 figureRest{0.0f};
    float figureReach = 0.42f;
    // Emitted at the runner's front when a push back starts; none when null.
    platform::Ref<platform::ParticleSystem> hitSparks;
    int hitSparkCount = 26;
    // Flashed when a push back starts: the hurt shows on the runner itself. Only the pushes flash;
    // the other contacts that play the hit feedback (pads, guns picked up, the finish) do not.
    platform::Ref<platform::RendererFlash> hitFlash;
    glm::vec4 hitFlashColor{1.0f, 0.2f, 0.2f, 1.0f};
    float hitFlashSeconds = 0.3f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // Push backs seen so far.
    int staggers() const { return staggers_; }

  private:
    void FindBlocks();
    // The z of the nearest block face ahead of fromZ, before toZ (else toZ), in the way of
    // something `halfWidth` wide at x, from yMin up to yMax.
    float NearestBlockFace(float x, float halfWidth, float yMin, float yMax, float fromZ, float toZ) const;
    void KeepFigureOutOfBlocks();
    void KeepGunsOutOfBlocks();

    float lastZ_ = 0.0f;
    float lateZ_ = 0.0f;
    bool movingBack_ = false;
    int staggers_ = 0;
    std::vector<platform::Ref<platform::Collider>> blocks_;
    int nextBlockSearch_ = 0;
};

}  // namespace Corvane::Tools::Player
