/*
 * Ends a run in two steps. Entering the state hides a HUD group, disables touch steering, starts a
 * delayed routine that swaps the game panels for the end canvas, and plays the end sound. After
 * that the per-frame update waits for the owner's canPass flag, then pays the stair bonus and
 * starts three counting tweens. The tweens and the state share one Tally, whose started and paid
 * flags keep the count and the payment from happening twice.
 */
#include "player/stop.h"

#include <cmath>

#include "core/core.h"
#include "core/game_data.h"
#include "core/saturating.h"
#include "core/sound_manager.h"
#include "kit/player_movement_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/core/scene.h"
#include "platform/input/finger_gestures.h"
#include "platform/motion/tweens.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller_sm.h"

namespace Corvane::Tools::States::PlayerControllerStates {
namespace {

using Corvane::Core::CORE;
using Corvane::Core::GameData;

void Show(const platform::Ref<platform::GameObject>& object, bool on) {
    if (platform::GameObject* go = object.get()) go->SetActive(on);
}

void Write(const platform::Ref<platform::Text>& text, float value) {
    if (platform::Text* t = text.get()) t->SetText(platform::WholeNumberText(value));
}

// Plays one of the tally's clips; `restart` stops whatever the shared source still plays first.
void PlayTallySound(bool restart) {
    SoundManager* sound = SoundManager::instance.get();
    if (!sound) return;
    if (restart && sound->myAudioSource) sound->myAudioSource->Stop();
    sound->PlayOneShot(sound->endGameCanvas);
}

}  // namespace

Stop::Stop(PlayerControllerSM& owner) : playerControllerSM(owner) {}

void Stop::OnStart() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm) return;
    // The HUD's weapon-progress group goes.
    if (GameData* data = CORE::Data.get())
        if (platform::Image* icon = data->weaponProgressIcon.get())
            if (platform::Transform* group = icon->transform().parent())
                if (platform::Transform* above = group->parent()) above->gameObject().SetActive(false);
    // No more steering.
    platform::LeanTouch* touch = nullptr;
    if (auto* mover = sm->playerMoveController.get()) touch = mover->GetComponent<platform::LeanTouch>();
    // The touch component may sit on another object than the mover, so the whole scene is searched
    // before giving up.
    if (!touch) touch = sm->scene().FindObjectOfType<platform::LeanTouch>();
    if (touch) touch->SetEnabled(false);

    sm->StartRoutine(GetSuccsesDatas(playerControllerSM));
    if (SoundManager* sound = SoundManager::instance.get()) {
        if (sound->myAudioSource) sound->myAudioSource->SetPitch(1.0f);
        sound->PlayOneShot(sound->endGameSound);
    }
}

platform::Routine Stop::GetSuccsesDatas(platform::Ref<PlayerControllerSM> sm) {
    co_await platform::Wait(kPanelDelay);
    // The owner can be destroyed during the wait, so the reference is tested again before its
    // panels are touched.
    if (!sm) co_return;
    if (GameData* data = CORE::Data.get()) Show(data->confettiCamera, true);
    Show(sm->panelGame, false);
    Show(sm->feetCanvas, false);
    Show(sm->endUpgradeCanvas, true);
}

void Stop::OnUpdate() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (!sm || !sm->canPass) return;
    // The flag is consumed even when the tally has already started, so a later press is dropped
    // instead of staying pending.
    sm->canPass = false;
    if (!tally_->started) RunTally();
}

void Stop::RunTally() {
    PlayerControllerSM& sm = *playerControllerSM;
    GameData* data = CORE::Data.get();
    tally_->started = true;
    Show(sm.secCanvas, true);
    tally_->totalStair = tally_->totalMoney = tally_->total = 0.0f;

    const float stairs = data ? data->numberOfStair : 0.0f;
    // Paid before the first count begins, so leaving during the animation cannot lose the bonus.
    // If Pay already ran, this call changes nothing.
    Pay();

    // The callbacks hold the tally by shared pointer and the owner by reference, not this state,
    // so they stay valid if the state is gone before the counts end.
    const std::shared_ptr<Tally> tally = tally_;
    const platform::Ref<PlayerControllerSM> owner = playerControllerSM;
    const float money = sm.earnedTotalMoneyCount;
    platform::Tweens::Value(sm, 0.0f, stairs, 1.0f,
                            [tally, owner](float v) {
                                tally->totalStair = v;
                                if (owner) Write(owner->totalStairText, v);
                            })
        .SetEase(platform::Ease::Linear)
        .SetDelay(0.5f)
        .OnStart([] { PlayTallySound(false); });
    platform::Tweens::Value(sm, 0.0f, money, 1.0f,
                            [tally, owner](float v) {
                                tally->totalMoney = v;
                                if (owner) Write(owner->earnedMoneyText, v);
                            })
        .SetEase(platform::Ease::Linear)
        .SetDelay(0.8f)
        .OnStart([] { PlayTallySound(true); });
    // With delays of 0.5, 0.8 and 1.0 seconds and one second each, the counts end at about 1.5,
    // 1.8 and 2.0. This one ends last, which is why its completion marks the whole tally finished.
    platform::Tweens::Value(sm, 0.0f, stairs + money, 1.0f,
                            [tally, owner](float v) {
                                tally->total = v;
                                if (owner) Write(owner->totalText, v);
                            })
        .SetEase(platform::Ease::Linear)
        .SetDelay(1.0f)
        .OnStart([] { PlayTallySound(true); })
        .OnComplete([tally, owner] {
            tally->finished = true;
            if (owner) owner->OnTallyFinished.Invoke();
        });
}

void Stop::Pay() {
    PlayerControllerSM* sm = playerControllerSM.get();
    GameData* data = CORE::Data.get();
    // Without an owner or game data it returns with paid still false, so a later call can still
    // pay.
    if (tally_->paid || !sm || !data) return;
    tally_->paid = true;
    // 12 stairs at an income of 1.5 add 18. The pick-up money is not added here.
    data->SetMoney(Core::SaturatingAdd(data->Money(), static_cast<double>(data->numberOfStair * sm->income)));
    data->SaveMoney();
}

void Stop::OnStop() {
    PlayerControllerSM* sm = playerControllerSM.get();
    if (sm && sm->finishCamera) sm->finishCamera->SetActive(false);
}

}  // namespace Corvane::Tools::States::PlayerControllerStates
