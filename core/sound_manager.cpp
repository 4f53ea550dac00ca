/*
 * Plays clips on one shared source and checks that source's pitch every frame.
 */
#include "core/sound_manager.h"

namespace Corvane {

void SoundManager::PlayOneShot(const platform::AudioClipPtr& clip, float volumeScale) {
    if (platform::AudioSource* source = myAudioSource.get(); source && clip)
        source->PlayOneShot(clip, volumeScale);
}

void SoundManager::Update() {
    platform::AudioSource* source = myAudioSource.get();
    if (!source) return;
    const float pitch = source->pitch();
    // The limits themselves also reset: a pitch of exactly 2.5 goes back to 1.
    if (pitch <= 0.1f || pitch >= 2.5f) source->SetPitch(1.0f);
}

}  // namespace Corvane
