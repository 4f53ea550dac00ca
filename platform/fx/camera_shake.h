#pragma once
// A screen shake on the main camera. The offset is applied by the renderer to the view only, so
// the camera's transform (placed by its brain or by game code) and screen conversions are
// untouched and shakes never accumulate into the camera's pose.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"

namespace platform {

class Scene;

class CameraShake : public Behaviour {
  public:
    // Shakes the scene's main camera by up to `amplitude` world units for `duration` seconds of
    // real time, changing direction `frequency` times a second and fading out. A weaker shake does
    // not cut a stronger one short. Does nothing when the scene has no camera.
    static void Shake(Scene& scene, float amplitude, float duration, float frequency = 25.0f);

    void Begin(float amplitude, float duration, float frequency);
    bool shaking() const { return remaining_ > 0.0f; }
    // The view offset now, in the camera's own axes (x right, y up), world units.
    glm::vec3 currentOffset() const { return offset_; }
    // Advances by `dt` seconds (Update does this with the frame's real time).
    void Advance(float dt);

    void Update() override;
    void OnDisable() override;

  private:
    glm::vec3 RandomDirection();

    float amplitude_ = 0.0f;
    float duration_ = 0.0f;
    float remaining_ = 0.0f;
    float frequency_ = 25.0f;
    float phase_ = 0.0f;  // 0..1 between the two shake targets
    glm::vec3 from_{0.0f}, to_{0.0f};
    glm::vec3 offset_{0.0f};
};

}  // namespace platform
