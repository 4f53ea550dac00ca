#include "content/swipe_hint_poses.h"

#include <cmath>
#include <numbers>

namespace content {

using platform::AnimatorPose;
using platform::PoseFunction;

PoseFunction SwipeHintPoses::Slide(float amplitude, float cyclesPerSecond, std::string hand) {
    return [amplitude, cyclesPerSecond, hand = std::move(hand)](AnimatorPose& pose, float time, float) {
        const float phase = 2.0f * std::numbers::pi_v<float> * cyclesPerSecond * time;
        // A sine passed through itself lingers at the ends and crosses the middle quickly.
        const float x = std::sin(0.5f * std::numbers::pi_v<float> * std::sin(phase));
        const float velocity = std::cos(phase);
        pose.Move(hand, {amplitude * x, 0.0f, 0.0f});
        pose.Rotate(hand, {0.0f, 0.0f, -12.0f * velocity});
    };
}

}  // namespace content
