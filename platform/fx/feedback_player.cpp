/*
 * Turns one call into several effects. PlayFeedbacks sends undelayed effects straight to PlayNow
 * and parks the others in pending_ with a due time on the scene clock, which Update checks each
 * frame. PlayNow acts on the type the variant holds, and clips go on through PlayClip, which picks
 * the output and records the voice. StopFeedbacks works from those recorded voices and the current
 * effect list, so shakes, pulses and flashes already begun run on.
 */
#include "platform/fx/feedback_player.h"

#include <algorithm>

#include "platform/audio/source.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fx/camera_shake.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/renderer_flash.h"
#include "platform/input/haptics.h"

namespace platform {

namespace {

// Float frame times summed in double land a hair short of a delay written as the same floats.
constexpr double kDueTolerance = 1e-6;
// StopFeedbacks only needs the sounds that can still be playing.
constexpr size_t kTrackedVoices = 16;

// The visitor compiles only while each alternative of FeedbackEffect has a `delay` field.
float DelayOf(const FeedbackEffect& effect) {
    return std::visit([](const auto& e) { return e.delay; }, effect);
}

}  // namespace

FeedbackPlayer& FeedbackPlayer::Add(FeedbackEffect effect) {
    effects.push_back(std::move(effect));
    return *this;
}

void FeedbackPlayer::PlayFeedbacks() {
    if (!isActiveAndEnabled()) return;
    const double now = scene().time().time;
    // Copied first: an effect may end up changing the list (a particle system destroying it, say).
    const std::vector<FeedbackEffect> list = effects;
    for (const FeedbackEffect& effect : list) {
        const float delay = DelayOf(effect);
        // The entry holds its own copy of the effect, so later edits to `effects` do not reach it.
        // A second call before it is due queues another copy.
        if (delay > 0.0f)
            pending_.push_back({effect, now + delay});
        else
            PlayNow(effect);
    }
}

void FeedbackPlayer::StopFeedbacks() {
    pending_.clear();
    if (AudioSystem* audio = scene().services().audio)
        for (AudioVoiceId voice : voices_)
            audio->Stop(voice);
    voices_.clear();
    // Covers the systems listed now, started or not. Stop() without clear lets live particles fade
    // out.
    for (const FeedbackEffect& effect : effects)
        if (const auto* p = std::get_if<ParticleEffect>(&effect))
            if (ParticleSystem* system = p->particles.get()) system->Stop();
}

void FeedbackPlayer::Update() {
    if (pending_.empty()) return;
    // An effect due at 0.3 still plays in this frame when the summed clock reads 0.2999995.
    const double now = scene().time().time + kDueTolerance;
    // Due effects leave the list before they play, in due order (list order among equals).
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    for (const Pending& p : due) {
        // Checked before each effect because the previous one may have disabled or destroyed this
        // player. The rest of `due` is then dropped, as OnDisable can clear only pending_.
        if (IsDestroyed() || !isActiveAndEnabled()) return;
        PlayNow(p.effect);
    }
}

void FeedbackPlayer::OnDisable() {
    pending_.clear();
}

// A type without a branch here is silently ignored, so a new alternative of the variant needs one.
void FeedbackPlayer::PlayNow(const FeedbackEffect& effect) {
    if (const auto* clip = std::get_if<ClipEffect>(&effect)) {
        PlayClip(*clip);
    } else if (const auto* shake = std::get_if<ShakeEffect>(&effect)) {
        CameraShake::Shake(scene(), shake->amplitude, shake->duration, shake->frequency);
    } else if (const auto* haptic = std::get_if<HapticEffect>(&effect)) {
        if (Haptics* haptics = scene().services().haptics) haptics->Pulse(haptic->amplitude, haptic->seconds);
    } else if (const auto* flash = std::get_if<FlashEffect>(&effect)) {
        if (RendererFlash* target = flash->flash.get()) target->Flash(flash->color, flash->seconds);
    } else if (const auto* particles = std::get_if<ParticleEffect>(&effect)) {
        if (ParticleSystem* system = particles->particles.get()) {
            if (particles->emitCount > 0)
                system->Emit(particles->emitCount);
            else
                system->Play();
        }
    }
}

void FeedbackPlayer::PlayClip(const ClipEffect& effect) {
    AudioSystem* audio = scene().services().audio;
    if (!audio) return;
    AudioClipPtr clip = effect.clip ? effect.clip : audio->FindClip(effect.clipName);
    if (!clip) {
        // Once per name: a feedback fired every frame would otherwise flood the log.
        if (warnedClips_.insert(effect.clipName).second)
            Log::Warning("Feedback '{}': no clip named '{}'", gameObject().name(), effect.clipName);
        return;
    }
    // A reversed range counts as no range: min 1.1 with max 0.9 plays at 1.1 and takes no random
    // draw.
    const float pitch = effect.maxPitch > effect.minPitch
                            ? scene().random().Range(effect.minPitch, effect.maxPitch)
                            : effect.minPitch;

    AudioVoiceId voice = 0;
    if (AudioSource* source = audioSource ? audioSource.get() : SharedSource())
        voice = source->PlayOneShot(clip, effect.volume, pitch);
    else
        voice = audio->Play(clip, {.volume = effect.volume, .pitch = pitch, .time = scene().time().time});
    if (!voice) return;
    // The 17th sound pushes out the oldest, which StopFeedbacks can then no longer stop.
    if (voices_.size() >= kTrackedVoices) voices_.erase(voices_.begin());
    voices_.push_back(voice);
}

AudioSource* FeedbackPlayer::SharedSource() {
    if (AudioSource* cached = sharedSource_.get(); cached && cached->isActiveAndEnabled()) return cached;
    // Searching the scene is not free: at most once a frame while there is no source.
    const int frame = scene().time().frameCount;
    // Further sounds in a frame whose search found nothing get null here, and PlayClip plays them
    // straight through the mixer.
    if (sourceLookupFrame_ == frame) return nullptr;
    sourceLookupFrame_ = frame;
    sharedSource_ = nullptr;
    for (AudioSource* source : scene().FindObjectsOfType<AudioSource>())
        if (source->isActiveAndEnabled()) {
            sharedSource_ = source;
            break;
        }
    return sharedSource_.get();
}

}  // namespace platform
