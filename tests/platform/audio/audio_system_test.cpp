// The mixer, audio sources and the silent device.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/device.h"
#include "platform/audio/source.h"
#include "platform/audio/system.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace {

using platform::AudioClip;
using platform::AudioClipPtr;
using platform::AudioSource;
using platform::AudioSystem;

// Most clips below use this rate too, so at pitch 1 one clip sample lasts exactly one output
// frame.
constexpr int kRate = 48000;

// Every sample has the same value, so the expected output is simply that value times the volumes,
// wherever in the clip a voice happens to be.
AudioClipPtr Constant(std::string name, int samples, float value, int rate = kRate) {
    return std::make_shared<AudioClip>(std::move(name), std::vector<float>(samples, value), rate);
}

// Mixing moves every voice forward, so each call uses up that many frames of the sounds being
// played.
std::vector<float> MixMono(AudioSystem& audio, int frames) {
    std::vector<float> out(frames);
    audio.Mix(out.data(), frames, 1);
    return out;
}

// Frames with sound before the mixer falls silent, pulling in device-sized blocks.
int SoundingFrames(AudioSystem& audio) {
    // Counts the samples that are not zero, so the clip has to be non-zero throughout. The limit
    // of 1000 blocks, 256000 frames, ends the loop even if a voice never finishes; the longest
    // case here needs 10000.
    int sounding = 0;
    for (int block = 0; block < 1000 && audio.voiceCount() > 0; ++block)
        for (float s : MixMono(audio, 256))
            sounding += s != 0.0f;
    return sounding;
}

// --- mixer ---------------------------------------------------------------------------

struct RateCase {
    // A voice moves through its clip by pitch × clip rate ÷ output rate samples per frame. The
    // expected count is the clip's 1000 samples divided by that step, rounded up.
    float pitch;
    int clipRate;
    int expectedFrames;
};

void PrintTo(const RateCase& c, std::ostream* os) {
    *os << "pitch " << c.pitch << ", clip at " << c.clipRate << " Hz";
}

class PitchIsPlaybackRate : public testing::TestWithParam<RateCase> {};

TEST_P(PitchIsPlaybackRate, ClipLastsItsLengthOverTheRate) {
    const RateCase& c = GetParam();
    AudioSystem audio(kRate);
    audio.Play(Constant("Tone", 1000, 0.5f, c.clipRate), {.pitch = c.pitch});
    EXPECT_EQ(SoundingFrames(audio), c.expectedFrames);
    EXPECT_EQ(audio.voiceCount(), 0);
}

// At pitch 3, 1000 ÷ 3 gives 333.3, so a 334th frame still sounds. Pitch 8 is held at 3 and gives
// the same count, while 0.01 is held at 0.1 and gives 10000. A clip at 24000 Hz moves half a
// sample per frame, so pitch 2 brings it back to 1000.
INSTANTIATE_TEST_SUITE_P(Mixer, PitchIsPlaybackRate,
                         testing::Values(RateCase{1.0f, kRate, 1000}, RateCase{2.0f, kRate, 500},
                                         RateCase{0.5f, kRate, 2000}, RateCase{3.0f, kRate, 334},
                                         // Pitch is clamped to 0.1 … 3.
                                         RateCase{0.01f, kRate, 10000}, RateCase{8.0f, kRate, 334},
                                         // A clip at half the output rate plays at its own speed.
                                         RateCase{1.0f, kRate / 2, 2000}, RateCase{2.0f, kRate / 2, 1000}),
                         [](const testing::TestParamInfo<RateCase>& param) {
                             // Test names may hold only letters, digits and underscores, so the
                             // pitch is written in hundredths: 0.5 at 48000 Hz becomes
                             // "Pitch50Clip48000". The clip rate is needed to keep the names
                             // unique, because some pitches occur at both rates.
                             return "Pitch" + std::to_string(static_cast<int>(param.param.pitch * 100)) +
                                    "Clip" + std::to_string(param.param.clipRate);
                         });

TEST(Mixer, InterpolatesBetweenSamplesAndFadesOutPastTheLast) {
    AudioSystem audio(kRate);
    audio.Play(std::make_shared<AudioClip>("Ramp", std::vector<float>{0.0f, 0.4f}, kRate), {.pitch = 0.5f});
    const std::vector<float> out = MixMono(audio, 6);
    // At pitch 0.5 the voice reads positions 0, 0.5, 1, 1.5 and so on. Position 0.5 lies halfway
    // between 0 and 0.4 and gives 0.2; position 1.5 lies halfway between the last sample and
    // silence, so it gives 0.2 again instead of breaking off at 0.4.
    const std::vector<float> expected{0.0f, 0.2f, 0.4f, 0.2f, 0.0f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << "frame " << i;
}

TEST(Mixer, MasterVolumeScalesAndZeroIsSilence) {
    AudioSystem audio(kRate);
    audio.Play(Constant("Tone", 100, 0.5f));
    audio.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(MixMono(audio, 1)[0], 0.25f);
    audio.SetMasterVolume(0.0f);
    for (float s : MixMono(audio, 50))
        EXPECT_EQ(s, 0.0f);
    // Only 51 of the 100 frames have been mixed, so the voice must still be there, ready to be
    // heard when the volume comes back.
    EXPECT_EQ(audio.voiceCount(), 1) << "muted voices keep running";
    audio.SetMasterVolume(-1.0f);
    EXPECT_EQ(audio.masterVolume(), 0.0f);
    audio.SetMasterVolume(7.0f);
    EXPECT_EQ(audio.masterVolume(), 1.0f);
}

TEST(Mixer, SumsVoicesAndSoftLimitsLoudSumsInsideFullScale) {
    AudioSystem audio(kRate);
    // Quiet sums pass untouched.
    audio.Play(Constant("A", 10, 0.3f));
    audio.Play(Constant("B", 10, 0.4f), {.volume = 0.5f});
    // 0.3 + 0.4 × 0.5 = 0.5, with no limiting applied.
    EXPECT_FLOAT_EQ(MixMono(audio, 1)[0], 0.5f);
    audio.StopAll();

    // Loud sums bend towards ±1 without reaching it, louder still sounding louder.
    float previous = 0.0f;
    // The plain sums run from 1.2 for two voices to 7.2 for twelve. Cutting them off at 1 would
    // make them all equal, so the strict comparison with the previous result demands a curve that
    // keeps rising. The negative clips check that the curve is the same on both sides of zero.
    for (int voices = 2; voices <= 12; voices += 2) {
        for (int i = 0; i < voices; ++i)
            audio.Play(Constant("Loud", 10, 0.6f));
        const float up = MixMono(audio, 1)[0];
        // The voices must go before the next group is added, or their sound would count towards
        // it.
        audio.StopAll();
        for (int i = 0; i < voices; ++i)
            audio.Play(Constant("Loud", 10, -0.6f));
        const float down = MixMono(audio, 1)[0];
        audio.StopAll();
        EXPECT_GT(up, previous) << voices << " voices";
        EXPECT_LT(up, 1.0f) << voices << " voices";
        EXPECT_FLOAT_EQ(down, -up);
        previous = up;
    }
}

TEST(Mixer, WritesEveryChannel) {
    AudioSystem audio(kRate);
    audio.Play(Constant("Tone", 10, 0.25f));
    // Filled with a value the mixer cannot produce here, so a channel left unwritten, or added to
    // instead of overwritten, fails the check. Four frames of two channels make the eight samples.
    std::vector<float> stereo(8, -9.0f);
    audio.Mix(stereo.data(), 4, 2);
    for (float s : stereo)
        EXPECT_FLOAT_EQ(s, 0.25f);
}

TEST(Mixer, StopsByVoiceBySourceAndAll) {
    AudioSystem audio(kRate);
    const auto clip = Constant("Tone", 1000, 0.1f);
    // A source is only a number to the mixer. Two voices share 7, so stopping the voice a must
    // leave b playing, and stopping source 7 must leave the voice of source 8 alone.
    const auto a = audio.Play(clip, {.source = 7});
    const auto b = audio.Play(clip, {.source = 7});
    const auto c = audio.Play(clip, {.source = 8});
    EXPECT_TRUE(audio.IsSourcePlaying(7));
    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    audio.StopSource(7);
    EXPECT_FALSE(audio.IsSourcePlaying(7));
    EXPECT_TRUE(audio.IsPlaying(c));
    audio.StopAll();
    EXPECT_EQ(audio.voiceCount(), 0);
    // Voice 0 means that nothing was started. A missing clip and a clip without samples both give
    // it, and neither takes up a voice.
    EXPECT_EQ(audio.Play(nullptr), 0u);
    EXPECT_EQ(audio.Play(std::make_shared<AudioClip>("Empty", std::vector<float>{}, kRate)), 0u);
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST(Mixer, CutsTheOldestVoicePastTheLimit) {
    AudioSystem audio(kRate);
    const auto clip = Constant("Tone", 1000, 0.01f);
    const auto first = audio.Play(clip);
    // Together with the first voice this starts one more than the limit, so the last call has to
    // push out exactly the oldest.
    for (int i = 0; i < AudioSystem::kMaxVoices; ++i)
        audio.Play(clip);
    EXPECT_EQ(audio.voiceCount(), AudioSystem::kMaxVoices);
    EXPECT_FALSE(audio.IsPlaying(first));
}

TEST(Mixer, SourcePitchReachesSoundsAlreadyPlaying) {
    AudioSystem audio(kRate);
    audio.Play(Constant("Tone", 1000, 0.5f), {.source = 3});
    MixMono(audio, 500);
    // The first 500 samples have gone by at normal speed. At pitch 2 the other 500 last 250
    // frames; the next line mixes one of them, which leaves 249.
    audio.SetSourceParams(3, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(MixMono(audio, 1)[0], 0.25f);
    EXPECT_EQ(SoundingFrames(audio), 249) << "the other half of the clip at twice the rate";
}

TEST(Mixer, LoopingVoiceWrapsUntilStopped) {
    AudioSystem audio(kRate);
    const auto voice = audio.Play(Constant("Loop", 100, 0.5f), {.loop = true});
    // Ten times the clip's length. A voice that does not loop fades out behind its last sample, so
    // the even 0.5 shows that a loop goes from its last sample straight to its first.
    const std::vector<float> out = MixMono(audio, 1000);
    for (float s : out)
        EXPECT_FLOAT_EQ(s, 0.5f);
    EXPECT_TRUE(audio.IsPlaying(voice));
    // Far more than one round of the 100 samples at once, which must not end the voice either.
    audio.Skip(12345);
    EXPECT_TRUE(audio.IsPlaying(voice));
}

TEST(Mixer, FindsClipsByName) {
    AudioSystem audio(kRate);
    const auto clip = Constant("Coin", 10, 0.1f);
    audio.AddClip(clip);
    EXPECT_EQ(audio.FindClip("Coin"), clip);
    // An unknown name gives a null pointer, not an error.
    EXPECT_EQ(audio.FindClip("Nope"), nullptr);
}

// A clip from a recipe: its length is known at once, a silent device plays it through without
// making it, and the first use from any thread makes it exactly once, at its stated length.
TEST(Mixer, ClipFromARecipeIsMadeOnceOnFirstUseAndNeverByASilentDevice) {
    struct Case {
        const char* name;
        std::vector<float> made;  // what the recipe returns for a clip of 4 samples
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"exact", {0.1f, 0.2f, 0.3f, 0.4f}, {0.1f, 0.2f, 0.3f, 0.4f}},
        {"short: padded with silence", {0.5f}, {0.5f, 0.0f, 0.0f, 0.0f}},
        {"long: cut", {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Atomic because the recipe runs on whichever thread asks for the samples first. The
        // recipe holds references to calls and c, so both have to outlive the clip.
        std::atomic<int> calls = 0;
        const auto clip = std::make_shared<AudioClip>("Lazy", 4, kRate, [&] {
            ++calls;
            return c.made;
        });
        EXPECT_EQ(clip->sampleCount(), 4);
        EXPECT_FLOAT_EQ(clip->length(), 4.0f / kRate);

        AudioSystem audio(kRate);
        platform::SilentAudioDevice device(audio);
        const auto voice = audio.Play(clip);
        EXPECT_NE(voice, 0u);
        // One second is 48000 frames, far past the 4 samples of the clip. The voice ends by the
        // stated length alone, and the recipe must not have run.
        device.Update(1.0f);
        EXPECT_FALSE(audio.IsPlaying(voice)) << "played through by its length";
        EXPECT_EQ(calls, 0);
        EXPECT_FALSE(clip->made());

        std::vector<std::thread> users;
        // Four threads ask for the samples at about the same time. One of them makes the clip, and
        // the others must get the finished samples, never a half-made list.
        for (int i = 0; i < 4; ++i)
            users.emplace_back([&] { EXPECT_EQ(clip->samples(), c.expected); });
        for (std::thread& t : users)
            t.join();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(clip->made());
    }
}

// --- audio source --------------------------------------------------------------------

struct SourceFixture : testing::Test {
    // The order of the members matters: the scene is given a pointer to the mixer and owns the
    // source, so the mixer is created first and destroyed last.
    AudioSystem audio{kRate};
    platform::Scene scene{platform::Services{.audio = &audio}};
    AudioSource& source = scene.CreateGameObject("Sound").AddComponent<AudioSource>();
};

TEST_F(SourceFixture, RecordsEveryOneShotWithPitchVolumeAndTime) {
    const auto stair = Constant("Stair", 100, 0.1f);
    const auto coin = Constant("Coin", 100, 0.1f);
    // The two frames bring the scene to 0.5 s, the time the first record must carry; the frame
    // between the sounds makes it 0.75 s for the second.
    scene.Frame(0.25f);
    scene.Frame(0.25f);
    source.SetVolume(0.75f);
    source.SetPitch(1.02f);
    source.PlayOneShot(stair);
    scene.Frame(0.25f);
    source.SetPitch(source.pitch() - 0.01f);
    source.PlayOneShot(coin, 0.5f);

    ASSERT_EQ(audio.played().size(), 2u);
    const auto& first = audio.played()[0];
    EXPECT_EQ(first.clip, "Stair");
    EXPECT_FLOAT_EQ(first.pitch, 1.02f);
    EXPECT_FLOAT_EQ(first.volume, 0.75f);
    EXPECT_DOUBLE_EQ(first.time, 0.5);
    EXPECT_EQ(first.source, source.GetInstanceID());
    const auto& second = audio.played()[1];
    EXPECT_EQ(second.clip, "Coin");
    EXPECT_FLOAT_EQ(second.pitch, 1.01f);
    // The source's volume times that of the call: 0.75 × 0.5.
    EXPECT_FLOAT_EQ(second.volume, 0.375f);
    EXPECT_DOUBLE_EQ(second.time, 0.75);
    // Scene frames do not move the mixer on, so the 100-sample clips have not ended although 0.75
    // s of scene time has passed.
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SourceFixture, PitchStaysInsideTheMixersRange) {
    struct Case {
        float set;
        float expected;
    };
    // NaN has its own case because every comparison with it is false, so an ordinary clamp would
    // let it through. Here it ends at the lower limit.
    for (const Case& c :
         {Case{1.01f, 1.01f}, Case{5.0f, 3.0f}, Case{0.0f, 0.1f}, Case{-2.0f, 0.1f},
          Case{std::numeric_limits<float>::quiet_NaN(), 0.1f}, Case{0.1f, 0.1f}, Case{3.0f, 3.0f}}) {
        source.SetPitch(c.set);
        EXPECT_FLOAT_EQ(source.pitch(), c.expected) << "set " << c.set;
    }
    // Stair sounds nudge it by 0.01 at a time: it stops at the ends instead of running away.
    source.SetPitch(1.0f);
    // Unchecked, 500 steps of 0.01 would carry the pitch from 1 to about 6. The limit applies at
    // each step, so the way back down starts from 3 and moves at once.
    for (int i = 0; i < 500; ++i)
        source.SetPitch(source.pitch() + 0.01f);
    EXPECT_FLOAT_EQ(source.pitch(), 3.0f);
    for (int i = 0; i < 500; ++i)
        source.SetPitch(source.pitch() - 0.01f);
    EXPECT_FLOAT_EQ(source.pitch(), 0.1f);
}

TEST_F(SourceFixture, MuteAndVolumeReachSoundsAlreadyPlaying) {
    source.PlayOneShot(Constant("Tone", 1000, 0.5f));
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(MixMono(audio, 1)[0], 0.25f);
    source.SetMute(true);
    EXPECT_EQ(MixMono(audio, 1)[0], 0.0f);
    // The mute is kept apart from the volume, so lifting it brings back the 0.25 from before.
    source.SetMute(false);
    EXPECT_FLOAT_EQ(MixMono(audio, 1)[0], 0.25f);
}

TEST_F(SourceFixture, PlayRestartsItsClipAndStopEndsEverySoundOfTheSource) {
    AudioSource& other = scene.CreateGameObject("Other").AddComponent<AudioSource>();
    other.PlayOneShot(Constant("Other", 1000, 0.1f));
    source.SetClip(Constant("Music", 1000, 0.1f));
    source.SetLoop(true);
    // Play gives the source's own clip a single voice and starts it anew on a second call, while
    // PlayOneShot adds a voice each time. That makes three: "Other", one "Music" and "Hit".
    source.Play();
    source.Play();
    source.PlayOneShot(Constant("Hit", 1000, 0.1f));
    EXPECT_EQ(audio.voiceCount(), 3) << "the second Play replaced the first";
    // Ends the looping clip and the one-shot together, but not the voice of the other source.
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(other.isPlaying());
}

TEST_F(SourceFixture, DisablingOrDestroyingTheSourceSilencesIt) {
    source.PlayOneShot(Constant("Tone", 1000, 0.1f));
    // Disabling stops what is already sounding; the calls that follow show that it also keeps new
    // sounds from starting.
    source.SetEnabled(false);
    EXPECT_EQ(audio.voiceCount(), 0);

    platform::LogCapture log;
    EXPECT_EQ(source.PlayOneShot(Constant("Tone", 1000, 0.1f)), 0u);
    source.PlayOneShot(Constant("Tone", 1000, 0.1f));
    EXPECT_EQ(audio.voiceCount(), 0);
    EXPECT_EQ(log.CountAtLeast(platform::LogLevel::Warning), 1) << "said once, not at every call";

    source.SetEnabled(true);
    source.PlayOneShot(Constant("Tone", 1000, 0.1f));
    // The reference source is dead after this line, so only the mixer is asked.
    scene.DestroyImmediate(source.gameObject());
    EXPECT_EQ(audio.voiceCount(), 0);
}

TEST(AudioSourceWithoutMixer, AcceptsEveryCallQuietly) {
    // A scene without services has no mixer to offer. The source still keeps its settings and
    // limits the pitch, starts nothing and logs nothing.
    platform::Scene scene;
    platform::LogCapture log;
    AudioSource& source = scene.CreateGameObject("Sound").AddComponent<AudioSource>();
    source.SetClip(Constant("Tone", 10, 0.1f));
    source.SetPitch(9.0f);
    source.SetVolume(0.5f);
    EXPECT_EQ(source.PlayOneShot(source.clip()), 0u);
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.pitch(), 3.0f);
    EXPECT_TRUE(log.lines().empty());
}

// --- silent device -------------------------------------------------------------------

TEST(SilentAudioDevice, EndsVoicesWhenTheyWouldHaveEnded) {
    AudioSystem audio(kRate);
    platform::SilentAudioDevice device(audio);
    EXPECT_FALSE(device.IsAudible());
    audio.Play(Constant("Half", kRate / 2, 0.1f));  // half a second
    // One update of 1/60 s is 800 output frames, so 29 of them make 23200 of the clip's 24000.
    for (int frame = 0; frame < 29; ++frame)
        device.Update(1.0f / 60.0f);
    EXPECT_EQ(audio.voiceCount(), 1) << "29 frames are not yet half a second";
    device.Update(1.0f / 60.0f);
    // The 30th update lands right on the end of the clip, where rounding of 1/60 could decide; one
    // more puts it clearly past.
    device.Update(1.0f / 60.0f);
    EXPECT_EQ(audio.voiceCount(), 0);

    // Fractions of an output frame carry over, so the clock never drifts.
    const uint64_t before = audio.mixedFrames();
    for (int frame = 0; frame < 600; ++frame)
        device.Update(1.0f / 60.0f);
    // 600 updates of 1/60 s are 10 s, or 480000 frames. The two frames of tolerance leave room for
    // 1/60 not being exact as a float.
    EXPECT_NEAR(static_cast<double>(audio.mixedFrames() - before), 10.0 * kRate, 2.0);
}

}  // namespace
