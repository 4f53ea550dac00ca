// Clips built from tones and noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/clip_builder.h"

namespace {

using platform::ClipBuilder;
using platform::SynthNoise;
using platform::SynthTone;

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

TEST(ClipBuilder, ScalesToThePeakAndStartsAndEndsInSilence) {
    ClipBuilder b(48000, 0.2, 1);
    // A loud steady tone that would click at both ends if it were cut off.
    b.Add(SynthTone{.duration = 0.2, .frequency = 440, .amplitude = 3.0, .attack = 0.0});
    b.Add(SynthNoise{.start = 0.05, .duration = 0.1, .cutoff = {500, 2000, 800}});
    const auto clip = b.Finish("Beep", 0.5f);
    ASSERT_EQ(clip->samples().size(), 9600u);
    EXPECT_EQ(clip->name(), "Beep");
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_NEAR(Peak(clip->samples()), 0.5f, 1e-4f);
    EXPECT_LT(std::fabs(clip->samples().front()), 1e-3f);
    EXPECT_LT(std::fabs(clip->samples().back()), 1e-3f);
}

TEST(ClipBuilder, NoiseFollowsItsSeedAndSilenceStaysSilent) {
    auto noise = [](uint32_t seed) {
        ClipBuilder b(22050, 0.1, seed);
        b.Add(SynthNoise{.duration = 0.1, .swell = true});
        return b.Finish("Noise", 1.0f)->samples();
    };
    EXPECT_EQ(noise(7), noise(7));
    EXPECT_NE(noise(7), noise(8));

    // Nothing added, or everything outside the clip: zeros, not NaNs from scaling by 0 / 0.
    ClipBuilder empty(22050, 0.05, 1);
    empty.Add(SynthTone{.start = 1.0, .duration = 0.5});
    const auto clip = empty.Finish("Empty", 0.6f);
    EXPECT_EQ(Peak(clip->samples()), 0.0f);
    for (float s : clip->samples())
        ASSERT_TRUE(std::isfinite(s));
}

}  // namespace
