#pragma once
// Scatters support pillars along a stretch once, at start: one chance per whole unit of z.
#include <glm/glm.hpp>
#include <string>

#include "platform/core/behaviour.h"

namespace Corvane {

class PillarGenerator : public platform::Behaviour {
  public:
    // Authored: the template of one pillar.
    std::string Pillar;
    // A pillar stands where a uniform draw in 0 … 1 exceeds this.
    float treshold = 0.5f;
    // x: half-width of the lateral scatter; z: length of the stretch; y unused.
    glm::vec3 bounds{0.0f};

    void Start() override;
};

}  // namespace Corvane
