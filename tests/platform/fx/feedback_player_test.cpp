// The feedback player: sounds, haptic pulses, particles and shakes, now or after a delay.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/source.h"
#include "platform/audio/system.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/fx/feedback_player.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/renderer_flash.h"
#include "platform/input/haptics.h"
#include "platform/render/mesh_renderer.h"

namespace {

using platform::ClipEffect;
using platform::FeedbackPlayer;
using platform::HapticEffect;
using platform::ParticleEffect;
using platform::ShakeEffect;

// The delays used below, 0.1 s and 0.2 s, fall due on the second and fourth frame of this length.
constexpr float kDt = 0.05f;
// Named because the pitch test builds a second generator from it and compares that with the
// scene's.
constexpr uint64_t kSeed = 7;

struct FeedbackFixture : testing::Test {
    platform::AudioSystem audio{48000};
    platform::SilentHaptics haptics;
    // The scene is given pointers to the audio system and the haptics, so it is declared after
    // them: members are built in this order and destroyed in reverse, and both services outlive
    // the scene.
    platform::Scene scene{platform::Services{.haptics = &haptics, .audio = &audio}, kSeed};
    FeedbackPlayer& fx = scene.CreateGameObject("OnMoneyCollect").AddComponent<FeedbackPlayer>();

    FeedbackFixture() {
        audio.AddClip(std::make_shared<platform::AudioClip>("Coin", std::vector<float>(4800, 0.1f), 48000));
        scene.Frame(kDt);  // the player starts
    }
};

TEST_F(FeedbackFixture, PlaysItsClipAndPulseAtOnce) {
    // Neither effect sets a delay, so both must have played by the time PlayFeedbacks returns; no
    // frame is run before the checks.
    fx.Add(ClipEffect{.clipName = "Coin", .volume = 0.8f})
        .Add(HapticEffect{.amplitude = 0.3f, .seconds = 0.04f});
    fx.PlayFeedbacks();

    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "Coin");
    EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(audio.played()[0].pitch, 1.0f);
    EXPECT_EQ(audio.played()[0].source, 0u) << "no audio source in the scene: straight into the mixer";
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_FLOAT_EQ(haptics.played()[0].amplitude, 0.3f);
    EXPECT_FLOAT_EQ(haptics.played()[0].seconds, 0.04f);
    // The coin has only just started to sound, yet the player is not playing: it answers for
    // effects still waiting, not for voices in the mixer.
    EXPECT_FALSE(fx.IsPlaying());

    // Switched-off vibration reaches no device, the sound still plays.
    haptics.SetEnabled(false);
    fx.PlayFeedbacks();
    EXPECT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(haptics.played().size(), 1u);
}

TEST_F(FeedbackFixture, PitchRangeDrawsFromTheScenesRandomAndAFixedPitchDrawsNothing) {
    fx.Add(ClipEffect{.clipName = "Coin"});
    fx.PlayFeedbacks();
    // A second generator with the scene's seed serves as the reference. Had the fixed pitch used
    // up a draw, the scene would be one number ahead and the two values would differ.
    platform::Random fresh(kSeed);
    EXPECT_EQ(scene.random().Value(), fresh.Value())
        << "a fixed pitch leaves the game's random numbers alone";

    fx.effects = {ClipEffect{.clipName = "Coin", .minPitch = 0.9f, .maxPitch = 1.1f}};
    for (int i = 0; i < 20; ++i)
        fx.PlayFeedbacks();
    // Both start outside the range of 0.9 to 1.1, so the first pitch looked at replaces them.
    float lowest = 2.0f, highest = 0.0f;
    // Starts at 1 because entry 0 is the fixed-pitch play from the first half of the test.
    for (size_t i = 1; i < audio.played().size(); ++i) {
        lowest = std::min(lowest, audio.played()[i].pitch);
        highest = std::max(highest, audio.played()[i].pitch);
    }
    EXPECT_GE(lowest, 0.9f);
    EXPECT_LE(highest, 1.1f);
    // Strictly less, so twenty plays at one and the same pitch would fail.
    EXPECT_LT(lowest, highest);
}

TEST_F(FeedbackFixture, GoesThroughTheSharedSourceWhenThereIsOne) {
    // Nothing links this source to the player; being in the scene is enough for the feedback to go
    // through it.
    platform::AudioSource& shared =
        scene.CreateGameObject("SoundManager").AddComponent<platform::AudioSource>();
    shared.SetPitch(1.5f);
    fx.Add(ClipEffect{.clipName = "Coin", .volume = 0.5f});
    fx.PlayFeedbacks();
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].source, shared.GetInstanceID());
    // The effect leaves its pitch at the default, so the 1.5 set on the source is what is heard.
    EXPECT_FLOAT_EQ(audio.played()[0].pitch, 1.5f);

    shared.Stop();
    EXPECT_EQ(audio.voiceCount(), 0) << "stopping the shared source stops feedback sounds too";
}

TEST_F(FeedbackFixture, DelayedEffectsPlayOnTheFrameTheyAreDue) {
    // Three effects due at 0, 0.1 and 0.2 s. The frames below are run one at a time so that a play
    // one frame early or late is caught.
    fx.Add(HapticEffect{.amplitude = 1.0f, .seconds = 0.1f})
        .Add(HapticEffect{.amplitude = 0.5f, .seconds = 0.1f, .delay = 0.1f})
        .Add(ClipEffect{.clipName = "Coin", .delay = 0.2f});
    fx.PlayFeedbacks();
    EXPECT_EQ(haptics.played().size(), 1u);
    EXPECT_TRUE(fx.IsPlaying());

    scene.Frame(kDt);
    EXPECT_EQ(haptics.played().size(), 1u) << "0.05 s in";
    scene.Frame(kDt);
    ASSERT_EQ(haptics.played().size(), 2u) << "0.1 s in";
    EXPECT_FLOAT_EQ(haptics.played()[1].amplitude, 0.5f);
    EXPECT_TRUE(audio.played().empty());
    scene.Frame(kDt);
    EXPECT_TRUE(audio.played().empty());
    scene.Frame(kDt);
    EXPECT_EQ(audio.played().size(), 1u) << "0.2 s in";
    // The play carries the scene's time of the frame it fell due on, not the time PlayFeedbacks
    // was called.
    EXPECT_DOUBLE_EQ(audio.played()[0].time, scene.time().time);
    EXPECT_FALSE(fx.IsPlaying());
}

TEST_F(FeedbackFixture, StoppingOrDisablingDropsWhatIsWaiting) {
    // The clip plays at once and the pulse waits 0.1 s, so one call leaves both something sounding
    // and something pending to be dropped.
    fx.Add(ClipEffect{.clipName = "Coin"}).Add(HapticEffect{.delay = 0.1f});
    fx.PlayFeedbacks();
    EXPECT_EQ(audio.voiceCount(), 1);
    fx.StopFeedbacks();
    EXPECT_EQ(audio.voiceCount(), 0);
    EXPECT_FALSE(fx.IsPlaying());

    fx.PlayFeedbacks();
    fx.gameObject().SetActive(false);
    // 0.25 s, well past the pulse's delay of 0.1 s, in case time went on counting while the object
    // was inactive.
    for (int i = 0; i < 5; ++i)
        scene.Frame(kDt);
    fx.gameObject().SetActive(true);
    // Another 0.25 s after waking. A pulse that had merely been paused would come out now.
    for (int i = 0; i < 5; ++i)
        scene.Frame(kDt);
    EXPECT_TRUE(haptics.played().empty());

    // An inactive player plays nothing at all.
    fx.SetEnabled(false);
    fx.PlayFeedbacks();
    // Two plays come from the two earlier calls; the call on the disabled player adds none.
    EXPECT_EQ(audio.played().size(), 2u);
}

TEST_F(FeedbackFixture, PlaysOrBurstsParticlesAndShakesWithoutACamera) {
    auto& sparks = scene.CreateGameObject("Sparks").AddComponent<platform::ParticleSystem>();
    auto& confetti = scene.CreateGameObject("Confetti").AddComponent<platform::ParticleSystem>();
    scene.Frame(kDt);
    // Particle systems play on activation by default, so both are stopped and emptied to make the
    // counts below start from zero.
    sparks.Stop(true);
    confetti.Stop(true);
    // With an emit count the effect bursts that many particles and leaves the system stopped;
    // without one, as for the confetti, it starts the system playing.
    fx.Add(ParticleEffect{.particles = &sparks, .emitCount = 12})
        .Add(ParticleEffect{.particles = &confetti})
        .Add(ShakeEffect{.amplitude = 0.2f, .duration = 0.3f});
    fx.PlayFeedbacks();
    EXPECT_EQ(sparks.particleCount(), 12);
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_TRUE(confetti.IsPlaying());

    fx.StopFeedbacks();
    EXPECT_FALSE(confetti.IsPlaying());

    // A particle system destroyed since leaves its effect empty.
    scene.DestroyImmediate(sparks.gameObject());
    fx.PlayFeedbacks();
    EXPECT_TRUE(confetti.IsPlaying());
}

// A flash turns everything the object draws to its colour (each part keeping its own alpha) and
// fades back exactly; a flash over a flash fades back to the parts' own colours.
TEST_F(FeedbackFixture, AFlashTintsWhatAnObjectDrawsAndFadesBackToItsOwnColours) {
    platform::GameObject& runner = scene.CreateGameObject("Runner");
    auto& body = runner.AddComponent<platform::MeshRenderer>();
    body.material().color = {0.0f, 0.8f, 0.6f, 1.0f};
    // The shadow is a child object, so the flash on the runner has to reach renderers below it as
    // well.
    auto& shadow =
        scene.CreateGameObject("Shadow", &runner.transform()).AddComponent<platform::MeshRenderer>();
    shadow.material().color = {0.0f, 0.0f, 0.0f, 0.35f};
    auto& flash = runner.AddComponent<platform::RendererFlash>();
    const glm::vec4 red{1.0f, 0.28f, 0.34f, 1.0f};
    fx.Add(platform::FlashEffect{.flash = flash, .color = red, .seconds = 0.2f});
    scene.Frame(kDt);  // the flash starts

    fx.PlayFeedbacks();
    EXPECT_EQ(body.material().color, red);
    EXPECT_EQ(shadow.material().color, glm::vec4(1.0f, 0.28f, 0.34f, 0.35f));
    scene.Frame(0.1f);
    // 0.1 s into a fade of 0.2 s, red has come half the way from 1 back to 0.
    EXPECT_NEAR(body.material().color.r, 0.5f, 0.01f);  // half way back
    fx.PlayFeedbacks();                                 // hit again while fading
    EXPECT_EQ(body.material().color, red);
    // 0.3 s, longer than the whole fade of 0.2 s counted from the second hit.
    for (int i = 0; i < 6; ++i)
        scene.Frame(kDt);
    EXPECT_FALSE(flash.IsFlashing());
    // Compared exactly. If the second hit had taken the half-faded tint for the body's own colour,
    // the fade would end on about 0.5 red.
    EXPECT_EQ(body.material().color, glm::vec4(0.0f, 0.8f, 0.6f, 1.0f));
    EXPECT_EQ(shadow.material().color, glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));
}

TEST_F(FeedbackFixture, AMissingClipIsReportedOnce) {
    platform::LogCapture log;
    fx.Add(ClipEffect{.clipName = "Kazoo"});
    fx.PlayFeedbacks();
    // The second play finds the clip missing again and must not add another warning.
    fx.PlayFeedbacks();
    EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("'Kazoo'"));
    // The object's name has to be in the message, so that the reader can tell which player asks
    // for the missing clip.
    EXPECT_TRUE(log.Contains("OnMoneyCollect"));
    EXPECT_TRUE(audio.played().empty());
}

}  // namespace
