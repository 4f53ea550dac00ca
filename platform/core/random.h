#pragma once
// The scene's seedable random numbers; the same seed gives the same sequence everywhere.
#include <cstdint>
#include <glm/glm.hpp>

namespace platform {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { SetSeed(seed); }
    void SetSeed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform in [min, max): the upper end is excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform inside the sphere of radius 1.
    glm::vec3 InsideUnitSphere();
    // Uniform inside the circle of radius 1.
    glm::vec2 InsideUnitCircle();

  private:
    uint64_t Next();
    uint64_t seed_ = 1;
    uint64_t state_[4] = {};
};

}  // namespace platform
