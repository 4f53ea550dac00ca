#pragma once
// A bundle of effects played by one call, the way game events ask for "juice": a sound, a camera
// shake, a haptic pulse, a particle burst, a flash over an object, each optionally delayed.
//
//   auto& fx = scene.CreateGameObject("OnMoneyCollect").AddComponent<FeedbackPlayer>();
//   fx.Add(ClipEffect{.clipName = "Coin", .volume = 0.8f, .minPitch = 0.95f, .maxPitch = 1.05f})
//     .Add(HapticEffect{.amplitude = 0.3f, .seconds = 0.04f})
//     .Add(ShakeEffect{.amplitude = 0.05f, .duration = 0.15f, .delay = 0.05f});
//   fx.PlayFeedbacks();
//
// Sounds go through `audioSource` when set, else through the scene's first active AudioSource
// (the shared one), else straight into the mixer. Delays run on scaled game time and are only
// honoured while the player is active and enabled; disabling it drops what is still waiting.
#include <glm/vec4.hpp>
#include <string>
#include <unordered_set>
#include <variant>
#include <vector>

#include "platform/audio/clip.h"
#include "platform/audio/system.h"
#include "platform/core/behaviour.h"

namespace platform {

class AudioSource;
class ParticleSystem;
class RendererFlash;

struct ClipEffect {
    std::string clipName;  // found in the mixer's clip bank at play time when `clip` is null
    AudioClipPtr clip;
    float volume = 1.0f;
    // Pitch picked uniformly in [minPitch, maxPitch] with the scene's random numbers (no draw
    // when they are equal), on top of the source's own pitch.
    float minPitch = 1.0f;
    float maxPitch = 1.0f;
    float delay = 0.0f;
};

struct ShakeEffect {
    float amplitude = 0.1f;  // world units
    float duration = 0.2f;
    float frequency = 25.0f;
    float delay = 0.0f;
};

struct HapticEffect {
    float amplitude = 0.5f;  // 0 … 1, before the haptics' own multiplier
    float seconds = 0.05f;
    float delay = 0.0f;
};

struct ParticleEffect {
    Ref<ParticleSystem> particles;
    int emitCount = 0;  // > 0: emit this many at once; else Play() the system
    float delay = 0.0f;
};

struct FlashEffect {
    Ref<RendererFlash> flash;
    glm::vec4 color{1.0f};
    float seconds = 0.2f;
    float delay = 0.0f;
};

using FeedbackEffect = std::variant<ClipEffect, ShakeEffect, HapticEffect, ParticleEffect, FlashEffect>;

class FeedbackPlayer : public Behaviour {
  public:
    std::vector<FeedbackEffect> effects;
    Ref<AudioSource> audioSource;

    FeedbackPlayer& Add(FeedbackEffect effect);

    // Plays every effect: those without delay now, in list order, the others when due. Does
    // nothing while the player is disabled or inactive.
    void PlayFeedbacks();
    // Drops the delayed effects still waiting, stops the sounds this player started and the
    // particle systems it plays.
    void StopFeedbacks();
    // True while delayed effects are waiting.
    bool IsPlaying() const { return !pending_.empty(); }

    void Update() override;
    void OnDisable() override;

  private:
    struct Pending {
        FeedbackEffect effect;
        double due;
    };
    void PlayNow(const FeedbackEffect& effect);
    void PlayClip(const ClipEffect& effect);
    AudioSource* SharedSource();

    std::vector<Pending> pending_;
    std::vector<AudioVoiceId> voices_;  // recent sounds, for StopFeedbacks
    Ref<AudioSource> sharedSource_;
    int sourceLookupFrame_ = -1;
    std::unordered_set<std::string> warnedClips_;
};

}  // namespace platform
