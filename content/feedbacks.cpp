/*
 * Builds two scene objects: the sound manager with its audio source, and an FX object whose named
 * children each hold a feedback player. The source is made first, because the manager and the
 * players all refer to it. Each player then has its clip, shake, haptic or particle effects
 * chained onto it, and the FX manager joins the parent object once the children stand.
 */
#include "content/feedbacks.h"

#include "content/palette.h"
#include "core/fx_manager.h"
#include "core/sound_manager.h"
#include "platform/audio/source.h"
#include "platform/audio/system.h"
#include "platform/core/scene.h"
#include "platform/fx/feedback_player.h"
#include "platform/fx/particle_system.h"

namespace content {
namespace {

using platform::ClipEffect;
using platform::HapticEffect;
using platform::ParticleEffect;
using platform::ShakeEffect;

// Gives the owner a one-shot emitter: looping is off and the single entry in bursts releases the
// whole count at time 0. Speed and size range from 60 percent of the given value up to the value
// itself, so the win's speed of 9 spreads over 5.4 to 9.
platform::ParticleSystem& Burst(platform::GameObject& owner, int count, glm::vec4 colorA, glm::vec4 colorB,
                                float speed, float size) {
    auto& ps = owner.AddComponent<platform::ParticleSystem>();
    // Stopped, and kept from playing on awake, so that the particles wait for the effect that
    // plays them.
    ps.Stop(true);
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.6f;
    ps.bursts = {{0.0f, count}};
    ps.startLifetime = {0.45f, 0.8f};
    ps.startSpeed = {speed * 0.6f, speed};
    ps.startSize = {size * 0.6f, size};
    ps.startColor = colorA;
    ps.startColorB = colorB;
    ps.coneAngle = 70.0f;
    ps.gravityModifier = 1.2f;
    ps.sizeOverLifeEnd = 0.2f;
    return ps;
}

// The child's name is what identifies the feedback, so a renamed child is a different feedback.
// The player is returned so that the caller can chain its effects.
platform::FeedbackPlayer& Feedback(platform::Transform& parent, const char* name,
                                   const platform::Ref<platform::AudioSource>& source) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    auto& player = go.AddComponent<platform::FeedbackPlayer>();
    player.audioSource = source;
    return player;
}

}  // namespace

void BuildFeedbacks(platform::Scene& scene, platform::Transform* follow) {
    // One shared source: stair sounds walk its pitch; the sound manager guards it.
    platform::GameObject& soundObject = scene.CreateGameObject("SoundManager");
    auto& source = soundObject.AddComponent<platform::AudioSource>();
    auto& sounds = soundObject.AddComponent<Corvane::SoundManager>();
    sounds.myAudioSource = source;
    // Without an audio service the manager keeps its source but gets no clips, and the feedbacks
    // below are still built.
    if (platform::AudioSystem* audio = scene.services().audio) {
        sounds.otherElementSound = audio->FindClip("Tick");
        sounds.achivementSound = audio->FindClip("Upgrade");
        sounds.stairCreateSound = audio->FindClip("Stair");
        sounds.moneyCollectSound = audio->FindClip("Coin");
        sounds.weaponUpgradeSound = audio->FindClip("Upgrade");
        sounds.weaponCollectSound = audio->FindClip("Pop");
        sounds.endGameCanvas = audio->FindClip("Whoosh");
        sounds.endGameSound = audio->FindClip("Win");
    }
    const platform::Ref<platform::AudioSource> shared(source);

    platform::GameObject& fxObject = scene.CreateGameObject("FX");
    // With no anchor the FX object stays at the top of the scene, and the win burst is then placed
    // relative to the world.
    if (follow) fxObject.transform().SetParent(follow, false);
    platform::Transform& fx = fxObject.transform();

    Feedback(fx, "OnStart", shared).Add(ClipEffect{"Whoosh", nullptr, 0.8f}).Add(HapticEffect{0.4f, 0.04f});

    auto& win = Feedback(fx, "OnWin", shared);
    win.Add(ClipEffect{"Win", nullptr, 0.9f}).Add(HapticEffect{0.8f, 0.15f});
    win.gameObject().transform().SetLocalPosition({0.0f, 2.0f, 6.0f});
    // The emitter sits on the feedback's own object, so it takes the offset set above and lives as
    // long as the player that refers to it.
    win.Add(ParticleEffect{&Burst(win.gameObject(), 90, Palette::Money, Palette::GatePositive, 9.0f, 0.35f)});

    Feedback(fx, "OnLose", shared)
        .Add(ClipEffect{"Lose", nullptr, 0.9f})
        .Add(ShakeEffect{0.25f, 0.35f, 22.0f})
        .Add(HapticEffect{1.0f, 0.25f});

    Feedback(fx, "OnPlayerHit", shared)
        .Add(ClipEffect{"Hit", nullptr, 0.8f, 0.92f, 1.08f})
        .Add(ShakeEffect{0.18f, 0.22f, 28.0f})
        .Add(HapticEffect{0.9f, 0.08f});

    // The gun evolves: a rising chime and a firm pulse (the runner's flash is added with the runner).
    Feedback(fx, "OnWeaponEvolve", shared)
        .Add(ClipEffect{"Upgrade", nullptr, 0.9f})
        .Add(HapticEffect{0.6f, 0.1f});

    Feedback(fx, "OnMoneyCollect", shared)
        .Add(ClipEffect{"Coin", nullptr, 0.7f, 0.95f, 1.15f})
        .Add(HapticEffect{0.25f, 0.02f});

    Feedback(fx, "OnBulletHit", shared)
        .Add(ClipEffect{"Pop", nullptr, 0.35f, 0.85f, 1.2f})
        .Add(HapticEffect{0.12f, 0.015f});

    Feedback(fx, "OnCantHaveStair", shared)
        .Add(ClipEffect{"Lose", nullptr, 0.6f, 1.3f, 1.3f})
        .Add(ShakeEffect{0.1f, 0.2f, 30.0f})
        .Add(HapticEffect{0.6f, 0.1f});

    // Added last, when the named children are already in place beneath this object.
    fxObject.AddComponent<Corvane::Core::FXManager>();
}

}  // namespace content
