#pragma once
// The side-to-side slide of a moving gate: across the track at a steady speed, turning back at
// two fixed track positions. Power gates and stair gates slide alike.
namespace platform {
class Transform;
}

namespace Corvane::Gameplay::Gate {

class SideSlide {
  public:
    static constexpr float kRightTurn = 1.55f;
    static constexpr float kLeftTurn = -1.65f;
    static constexpr float kSpeed = 2.0f;  // units/s

    // Moves `placed` (whose local x is its place across the track) on by `dt` seconds.
    void Step(platform::Transform& placed, float dt);
    bool movingRight() const { return movingRight_; }

  private:
    bool movingRight_ = false;
};

}  // namespace Corvane::Gameplay::Gate
