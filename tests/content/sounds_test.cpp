// The game's synthesised sound library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds.h"
#include "platform/audio/system.h"
#include "platform/core/log.h"

namespace {

using content::SoundLibrary;

TEST(SoundLibrary, EveryClipIsShortAudibleAndEndsInSilence) {
    const SoundLibrary synth(44100);
    // Equal counts rule out an extra clip that the loop over the names would not visit.
    ASSERT_EQ(synth.clips().size(), SoundLibrary::Names().size());
    for (const std::string& name : SoundLibrary::Names()) {
        SCOPED_TRACE(name);
        const auto clip = synth.Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_GT(clip->length(), 0.02f);
        EXPECT_LT(clip->length(), 1.2f);
        float peak = 0.0f;
        for (float s : clip->samples()) {
            // This comes before the maximum because std::max(peak, NaN) returns peak, so a NaN
            // would otherwise go unnoticed.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::fabs(s));
        }
        // The tolerance works both ways, so a clip that is too quiet fails just like one that is
        // too loud.
        EXPECT_NEAR(peak, SoundLibrary::kPeak, 1e-3f);
        // No click at either end.
        EXPECT_LT(std::fabs(clip->samples().front()), 1e-3f);
        EXPECT_LT(std::fabs(clip->samples().back()), 1e-3f);
    }
}

TEST(SoundLibrary, SameRateGivesTheSameSamplesAndRatesKeepTheLength) {
    // Two separate libraries at one rate test repeatability, and the third, at another rate, tests
    // the length.
    const SoundLibrary a(48000), b(48000), c(44100);
    for (const std::string& name : SoundLibrary::Names()) {
        SCOPED_TRACE(name);
        // The samples have to match exactly, so noise in a clip must come out the same on each
        // build.
        EXPECT_EQ(a.Get(name)->samples(), b.Get(name)->samples());
        // Length is in seconds, so it stays put while the number of samples follows the rate.
        EXPECT_NEAR(a.Get(name)->length(), c.Get(name)->length(), 1e-4f);
    }
    // Clips differ from one another.
    for (size_t i = 0; i + 1 < a.clips().size(); ++i)
        EXPECT_NE(a.clips()[i]->samples(), a.clips()[i + 1]->samples());
}

TEST(SoundLibrary, UnknownNamesAreReportedAndTheBankIsFilled) {
    const SoundLibrary synth;
    // The capture has to exist before the lookup whose message it is to catch.
    platform::LogCapture log;
    EXPECT_EQ(synth.Get("Kazoo"), nullptr);
    EXPECT_FALSE(synth.Has("Kazoo"));
    EXPECT_TRUE(log.Contains("Kazoo"));

    platform::AudioSystem audio;
    synth.AddTo(audio);
    // The lookup in the bank has to return the very clip the library holds, as the pointers are
    // compared and not the samples.
    for (const std::string& name : SoundLibrary::Names())
        EXPECT_EQ(audio.FindClip(name), synth.Get(name)) << name;
}

}  // namespace
