/*
 * Produces repeatable pseudo-random numbers from a 64-bit seed. SetSeed fills the state words and
 * Next advances them. Floats, ranges and points all draw through Next, so an extra call shifts
 * every later result.
 */
#include "platform/core/random.h"

namespace platform {
namespace {

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// k must stay within 1 to 63, since shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::SetSeed(uint64_t seed) {
    seed_ = seed;
    uint64_t x = seed;
    for (auto& s : state_)
        s = SplitMix(x);
}

// xoshiro256**: small, fast and the same on every platform.
uint64_t Random::Next() {
    const uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps, so that both 0 and 1 can come out.
    const uint32_t bits = static_cast<uint32_t>(Next() >> 40);
    return static_cast<float>(bits) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widened to 64 bits because max - min can overflow int. For 3 and 7 the span is 4, giving 3
    // to 6: max is excluded.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

glm::vec3 Random::InsideUnitSphere() {
    // Points outside the sphere are redrawn, which keeps the spread even but makes the number of
    // draws vary.
    while (true) {
        const glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    while (true) {
        const glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace platform
