#pragma once
// A pop for something that appears: when the object starts while its parent is grown from
// nothing (scale 0, a model that is being brought in), its own scale is punched once the growth
// has nearly run, so the new thing lands with a bounce. One that starts at its full size (placed
// before play, or brought in without a growth) stays still.
//
//   auto& pop = model.AddComponent<AppearPunch>();
//   pop.delay = 0.35f;
//   pop.punch = glm::vec3(0.45f);
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"

namespace platform {

class AppearPunch : public Behaviour {
  public:
    float delay = 0.35f;
    glm::vec3 punch{0.4f};  // added to the scale at the punch's peak, relative to the rest scale
    float seconds = 0.35f;
    int vibrato = 6;
    float elasticity = 0.8f;

    void Start() override;

    // Whether Start found the parent grown from nothing and started the punch.
    bool popped() const { return popped_; }

  private:
    bool popped_ = false;
};

}  // namespace platform
