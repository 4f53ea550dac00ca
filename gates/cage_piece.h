#pragma once
// A piece of a locked gate's cage knocked off by a hit, power gate and stair gate alike. It flies
// off as a loose body, and once flown it goes back into its cage switched off and without its
// body: the gate keeps every piece it was built with, and a hit makes or destroys nothing.
#include <glm/glm.hpp>

namespace platform {
class GameObject;
}

namespace Corvane::Gameplay::Gate {

class CagePiece {
  public:
    // How long a knocked-off piece flies before it is put back.
    static constexpr float kFlightSeconds = 1.5f;

    // Throws `piece` out of its cage, pushed by `force` (world space) for one physics step.
    static void KnockOff(platform::GameObject& piece, const glm::vec3& force);
};

}  // namespace Corvane::Gameplay::Gate
