#pragma once
// A component that plays clips into the scene's mixer (Scene::services().audio): one-shots that
// overlap, its own looping or single clip, with a volume, a mute switch and a pitch that is the
// playback rate. Volume, mute and pitch also reach sounds already playing from this source.
// Without a mixer (no audio service) every call is accepted and nothing sounds.
#include "platform/audio/clip.h"
#include "platform/audio/system.h"
#include "platform/core/behaviour.h"

namespace platform {

class AudioSource : public Behaviour {
  public:
    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }

    // Playback rate, clamped to 0.1 … 3 (AudioSystem::kMinPitch … kMaxPitch).
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // 0 … 1.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    // Whether Play() repeats its clip until stopped.
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }

    // Plays `clip` over whatever else is playing. pitchScale multiplies the source's pitch for this
    // sound only (random-pitched effects). Returns the voice, 0 when nothing started.
    AudioVoiceId PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f, float pitchScale = 1.0f);
    // Plays the source's own clip from its start, replacing the one Play() started before.
    void Play();
    // Stops every sound of this source, one-shots included.
    void Stop();
    // True while any sound of this source is playing.
    bool isPlaying() const;

    void OnDisable() override;
    void OnDestroy() override;

  private:
    AudioSystem* mixer() const;
    bool CanPlay();
    void PushParams();
    VoiceSettings Settings(float volumeScale, float pitchScale, bool loop) const;

    AudioClipPtr clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool warnedInactive_ = false;
    AudioVoiceId mainVoice_ = 0;
};

}  // namespace platform
