#pragma once
// The tutorial's swipe hint: a hand icon sliding left and right.
#include <string>

#include "platform/motion/animator.h"

namespace content {

struct SwipeHintPoses {
    // Slides the bone `hand` (a child of the animator's object) from −amplitude to +amplitude
    // along its parent's x and back, `cyclesPerSecond` times a second, pausing a moment at each
    // end and tilting towards the way it moves, as a finger would.
    static platform::PoseFunction Slide(float amplitude = 1.0f, float cyclesPerSecond = 0.6f,
                                        std::string hand = "Hand");
};

}  // namespace content
