#include "platform/input/haptics.h"

#include <algorithm>

namespace platform {

namespace {

// NaN fails every comparison, so it ends up at the lower bound.
float ClampOrLow(float value, float low, float high) {
    return value > low ? std::min(value, high) : low;
}

}  // namespace

void Haptics::SetAmplitudeMultiplier(float multiplier) {
    amplitudeMultiplier_ = multiplier > 0.0f ? multiplier : 0.0f;
}

void Haptics::Pulse(float amplitude, float seconds) {
    if (!enabled_ || !(seconds > 0.0f)) return;
    float scaled = ClampOrLow(ClampOrLow(amplitude, 0.0f, 1.0f) * amplitudeMultiplier_, 0.0f, 1.0f);
    if (scaled <= 0.0f) return;
    Play(scaled, seconds);
}

}  // namespace platform
