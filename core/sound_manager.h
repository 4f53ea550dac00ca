#pragma once
// The game's few sound clips, all played as one-shots through one shared audio source.
#include "platform/audio/clip.h"
#include "platform/audio/source.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace Corvane {

class SoundManager : public platform::Behaviour {
  public:
    static inline platform::Ref<SoundManager> instance;

    platform::Ref<platform::AudioSource> myAudioSource;
    platform::AudioClipPtr otherElementSound;
    platform::AudioClipPtr achivementSound;
    platform::AudioClipPtr stairCreateSound;
    platform::AudioClipPtr moneyCollectSound;
    platform::AudioClipPtr weaponUpgradeSound;
    platform::AudioClipPtr weaponCollectSound;
    platform::AudioClipPtr endGameCanvas;
    platform::AudioClipPtr endGameSound;

    // Plays a clip on the shared source; nothing when either is missing.
    void PlayOneShot(const platform::AudioClipPtr& clip, float volumeScale = 1.0f);

    void Awake() override { instance = this; }
    // Stair sounds walk the shared pitch up and down; outside 0.1 … 2.5 it snaps back to 1.
    void Update() override;
};

}  // namespace Corvane
