/*
 * Shows a hand sliding to and fro when the level starts and takes it away after the first sideways
 * drag. Two listeners set in Start feed it: one calls Show, the other only sets dragged_, which
 * Update then acts on. If the tutorial is already finished, neither is added.
 */
#include "kit/swipe_hint.h"

#include <cmath>

#include "core/core.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/finger_gestures.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/tweens.h"

namespace Corvane::Tutorial {

using Corvane::Core::CORE;

void SwipeHint::Start() {
    Corvane::Core::GameData* data = CORE::Data.get();
    if (!data || data->TutorialFinished()) return;
    if (Corvane::Core::LevelManager* levels = CORE::LevelManager.get()) {
        platform::Ref<SwipeHint> self(this);
        levels->OnLevelStart.AddListener([self] {
            if (self) self->Show();
        });
    }
    platform::Ref<SwipeHint> self(this);
    // Listens from Start on, so a drag made before the level starts also keeps the hint from
    // showing. Movement of half a pixel or less in x doesn't count as a drag.
    platform::LeanTouch::OnFingerUpdate(scene()).AddListener([self](const platform::LeanFinger& finger) {
        if (self && std::abs(finger.ScreenDelta().x) > 0.5f) self->dragged_ = true;
    });
}

void SwipeHint::Show() {
    if (dragged_ || !hint) return;
    hint->SetActive(true);
    if (platform::RectTransform* h = hand.get()) {
        h->anchoredPosition.x = -220.0f;
        // Each sweep from -220 to 220 takes 0.9 s, and Yoyo plays the next one backwards. The loop
        // has no end of its own; Update kills it.
        slide_ = platform::Tweens::AnchorPosX(*h, 220.0f, 0.9f)
                     .SetEase(platform::Ease::InOutSine)
                     .SetLoops(-1, platform::LoopType::Yoyo);
    }
}

void SwipeHint::Update() {
    if (dragged_ && hint && hint->activeSelf()) {
        slide_.Kill();
        hint->SetActive(false);
    }
    // Winning the first level is what finishes the tutorial.
    Corvane::Core::GameData* data = CORE::Data.get();
    // The TutorialFinished test makes this write happen once, not on every frame spent in the Win
    // state.
    if (data && data->GameState() == Corvane::Core::GameStates::Win && !data->TutorialFinished())
        data->SetTutorialFinished(true);
}

}  // namespace Corvane::Tutorial
