/*
 * Passes a component's play and stop calls to the scene's mixer, using the instance id to address
 * all sounds of this source. Volume, mute and pitch are kept here and pushed on each change, while
 * a new clip or loop flag counts from the next Play().
 */
#include "platform/audio/source.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace platform {

void AudioSource::SetPitch(float pitch) {
    pitch_ = AudioSystem::ClampPitch(pitch);
    PushParams();
}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and becomes 0.
    volume_ = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    PushParams();
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    PushParams();
}

AudioSystem* AudioSource::mixer() const {
    return scene().services().audio;
}

bool AudioSource::CanPlay() {
    if (isActiveAndEnabled()) return true;
    // Said once: a silent game with no hint is hard to track down.
    if (!warnedInactive_) {
        warnedInactive_ = true;
        Log::Warning("Audio source on '{}' is disabled or inactive: nothing is played", gameObject().name());
    }
    return false;
}

// The scales of one sound travel apart from the source's own volume and pitch, so PushParams can
// replace the latter later without losing the former.
VoiceSettings AudioSource::Settings(float volumeScale, float pitchScale, bool loop) const {
    VoiceSettings s;
    s.volume = volumeScale;
    s.pitch = pitchScale;
    s.sourceVolume = mute_ ? 0.0f : volume_;
    s.sourcePitch = pitch_;
    s.source = GetInstanceID();
    s.loop = loop;
    s.time = scene().time().time;
    return s;
}

AudioVoiceId AudioSource::PlayOneShot(const AudioClipPtr& clip, float volumeScale, float pitchScale) {
    AudioSystem* audio = mixer();
    // CanPlay comes last, so its single warning isn't spent when there is no mixer or clip.
    if (!audio || !clip || !CanPlay()) return 0;
    return audio->Play(clip, Settings(volumeScale, pitchScale, false));
}

void AudioSource::Play() {
    AudioSystem* audio = mixer();
    if (!audio || !clip_ || !CanPlay()) return;
    // Stops only the voice of the previous Play(); one-shots sound on.
    if (mainVoice_) audio->Stop(mainVoice_);
    mainVoice_ = audio->Play(clip_, Settings(1.0f, 1.0f, loop_));
}

void AudioSource::Stop() {
    // Forgotten first, so a later Play() doesn't try to stop a voice that is already gone.
    mainVoice_ = 0;
    if (AudioSystem* audio = mixer()) audio->StopSource(GetInstanceID());
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = mixer();
    return audio && audio->IsSourcePlaying(GetInstanceID());
}

void AudioSource::PushParams() {
    if (AudioSystem* audio = mixer()) audio->SetSourceParams(GetInstanceID(), mute_ ? 0.0f : volume_, pitch_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace platform
