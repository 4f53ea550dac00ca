#pragma once
// Easing curves: map a linear progress 0..1 to an eased one. Every curve starts at exactly 0
// and ends at exactly 1; Back and Elastic overshoot in between.
#include <string_view>

namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

// Eased progress at t; t is clamped to 0..1.
float Evaluate(Ease ease, float t);
// The enumerator's name ("OutQuad"), for logs and test names.
std::string_view EaseName(Ease ease);

}  // namespace platform
