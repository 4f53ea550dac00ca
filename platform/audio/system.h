#pragma once
// The mixer behind every audio source: voices of clips summed with their volume and their pitch
// as playback rate, scaled by a master volume and pulled by the audio device.
//
//   AudioSystem audio;                               // one per program, in Services::audio
//   auto device = OpenSdlAudioDevice(audio);         // or SilentAudioDevice for headless runs
//   audio.Play(clip, {.volume = 0.5f, .pitch = 1.2f});
//
// Game code normally plays through an AudioSource component. Every call here is safe from the game
// thread while the device pulls Mix on its own thread; the record of what was played and the clip
// bank are for the game thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/clip.h"

namespace platform {

using AudioVoiceId = uint64_t;  // 0: no voice

// How one sound plays. The effective pitch is pitch × sourcePitch, clamped to 0.1 … 3; the
// effective volume is volume × sourceVolume (then the master volume).
struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    // The playing source's own volume and pitch; SetSourceParams changes them while the sound plays.
    float sourceVolume = 1.0f;
    float sourcePitch = 1.0f;
    uint64_t source = 0;  // whose sound it is (an AudioSource's instance id); 0 for none
    bool loop = false;
    double time = 0.0;  // game time at the start, kept in the record
};

// One entry of the record of sounds started.
struct PlayedSound {
    std::string clip;
    float volume = 1.0f;  // effective volume at the start, before the master volume
    float pitch = 1.0f;   // effective playback rate at the start
    double time = 0.0;
    uint64_t source = 0;
    bool loop = false;
};

class AudioSystem {
  public:
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3.0f;
    // Past this many voices the oldest one is cut, so a burst of sounds cannot pile up.
    static constexpr int kMaxVoices = 48;
    // The record keeps the latest sounds only, so a long run does not grow without end.
    static constexpr size_t kRecordLimit = 4096;

    explicit AudioSystem(int sampleRate = 48000);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static float ClampPitch(float pitch);

    // The output rate; the device sets it to what the hardware gave.
    int sampleRate() const;
    void SetSampleRate(int sampleRate);

    // 0 … 1; 0 is silence (voices keep running, unheard).
    void SetMasterVolume(float volume);
    float masterVolume() const;

    // Starts a sound and records it. A null or empty clip plays nothing and returns 0.
    AudioVoiceId Play(AudioClipPtr clip, const VoiceSettings& settings = {});
    void Stop(AudioVoiceId voice);
    void StopSource(uint64_t source);
    void StopAll();
    bool IsPlaying(AudioVoiceId voice) const;
    bool IsSourcePlaying(uint64_t source) const;
    int voiceCount() const;
    // New volume and pitch for every sound of this source, including those already playing.
    void SetSourceParams(uint64_t source, float volume, float pitch);

    // Fills `frames` interleaved frames of `channels` channels (every channel gets the same mono
    // mix) and advances the voices. Sums beyond ±0.8 are soft-limited so output stays inside ±1.
    void Mix(float* out, int frames, int channels);
    // Advances the voices by `frames` output frames without producing sound (silent devices).
    void Skip(int frames);
    // Output frames mixed or skipped so far.
    uint64_t mixedFrames() const;

    // Named clips (the synthesised library and any others), found by name at play time.
    void AddClip(AudioClipPtr clip);
    AudioClipPtr FindClip(std::string_view name) const;

    // Every sound started, oldest first (the latest kRecordLimit).
    const std::deque<PlayedSound>& played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

  private:
    struct Voice {
        AudioVoiceId id;
        AudioClipPtr clip;
        VoiceSettings settings;
        double position = 0.0;  // in clip samples
    };
    double RateOf(const Voice& voice) const;
    void AdvanceLocked(int frames);

    mutable std::mutex mutex_;
    int sampleRate_;
    float masterVolume_ = 1.0f;
    std::vector<Voice> voices_;
    std::vector<float> scratch_;
    AudioVoiceId nextId_ = 1;
    uint64_t mixedFrames_ = 0;

    std::deque<PlayedSound> played_;
    std::unordered_map<std::string, AudioClipPtr> clips_;
};

}  // namespace platform
