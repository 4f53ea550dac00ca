// The SDL output device, run on SDL's dummy driver (no sound card needed).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio/system.h"
#include "platform/backend/sdl/audio_device.h"
#include "platform/backend/sdl/haptics.h"
#include "platform/core/log.h"

namespace {

// The test never asks for a mix itself, so a growing mixedFrames() shows the device pulling.
TEST(SdlAudioDevice, PullsTheMixerFromSdlsThread) {
    // Set before the device opens, since SDL picks its driver when audio starts; the 1 overwrites
    // a value already there.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::AudioSystem audio(48000);
    platform::LogCapture log;
    auto device = platform::OpenSdlAudioDevice(audio);
    ASSERT_TRUE(device->IsAudible()) << (log.lines().empty() ? "" : log.lines().back());
    // Compared with the device, not with 48000, so a device opened at another rate passes if the
    // mixer follows it.
    EXPECT_EQ(audio.sampleRate(), device->sampleRate());

    // The game thread keeps playing while the callback mixes.
    const auto clip = std::make_shared<platform::AudioClip>("Tone", std::vector<float>(4800, 0.2f), 48000);
    // The deadline turns a device that never pulls into a failed check after 20 seconds instead of
    // a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (audio.mixedFrames() < 48000 && std::chrono::steady_clock::now() < deadline) {
        audio.Play(clip);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GE(audio.mixedFrames(), 48000u);
    // The count is read after the close, so frames mixed while closing are not taken for late
    // ones.
    device.reset();
    const uint64_t after = audio.mixedFrames();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(audio.mixedFrames(), after) << "closed devices pull no more";
}

TEST(SdlAudioDevice, FallsBackToSilenceWithAWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    platform::AudioSystem audio(48000);
    platform::LogCapture log;
    auto device = platform::OpenSdlAudioDevice(audio);
    // Cleared right after the open so that the bad driver name does not reach later tests in this
    // process.
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(device->IsAudible());
    EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("no output device"));
}

TEST(SdlHaptics, WithoutADeviceIsSilentAndKeepsThePulses) {
    auto haptics = platform::OpenSdlHaptics();
    ASSERT_NE(haptics, nullptr);
    auto* silent = dynamic_cast<platform::SilentHaptics*>(haptics.get());
    if (!silent) GTEST_SKIP() << "a rumble device is attached to this machine";
    // Without one, the silent stand-in keeps what would have played.
    haptics->Pulse(0.5f, 0.1f);
    ASSERT_EQ(silent->played().size(), 1u);
    EXPECT_FLOAT_EQ(silent->played()[0].amplitude, 0.5f);
}

}  // namespace
