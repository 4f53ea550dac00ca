/*
 * Pauses the scene by setting its time scale to 0, restores it on resuming, and lets keys press
 * on-screen buttons. Update turns Escape into pausing or resuming, and Return or Space into a
 * press of whichever main button is available.
 */
#include "core/pause_menu.h"

#include "core/core.h"
#include "core/game_data.h"
#include "core/names.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace Corvane::Core {

void PauseMenu::Start() {
    if (platform::GameObject* p = panel.get()) p->SetActive(false);
}

void PauseMenu::Pause() {
    // A second pause would save the 0 set by the first one as the scale to return to, and Resume
    // would then leave the scene stopped.
    if (paused_) return;
    paused_ = true;
    timeScaleBefore_ = scene().time().timeScale;
    scene().time().timeScale = 0.0f;
    if (const GameData* data = CORE::Data.get()) {
        if (soundToggle) soundToggle->SetIsOnWithoutNotify(data->Sound());
        if (vibrationToggle) vibrationToggle->SetIsOnWithoutNotify(data->Vibration());
    }
    if (platform::GameObject* p = panel.get()) p->SetActive(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    scene().time().timeScale = timeScaleBefore_;
    if (platform::GameObject* p = panel.get()) p->SetActive(false);
}

void PauseMenu::Update() {
    const platform::Input* input = scene().services().input;
    if (!input) return;
    if (input->GetKeyDown(platform::KeyCode::Escape)) {
        // When a resume button is set, Escape presses it instead of calling Resume, so the outcome
        // depends on what that button is wired to.
        if (!paused_)
            Pause();
        else if (platform::Button* resume = resumeButton.get())
            resume->Press();
        else
            Resume();
        // Keeps Return or Space in the same frame from pressing a button as well.
        return;
    }
    if (input->GetKeyDown(platform::KeyCode::Return) || input->GetKeyDown(platform::KeyCode::Space))
        PressMainControl();
}

void PauseMenu::PressMainControl() {
    if (paused_) {
        if (platform::Button* resume = resumeButton.get()) resume->Press();
        // Returns even without a resume button, so these keys cannot reach the play or end-screen
        // buttons during a pause.
        return;
    }
    // The first of these that is on screen: only one of them is at any moment.
    const std::vector<const char*> order = {Controls::PlayButton, Controls::NextButton,
                                            Controls::ClaimButton};
    const auto buttons = scene().FindObjectsOfType<platform::Button>();
    for (const char* name : order)
        for (platform::Button* button : buttons)
            if (button->gameObject().name() == name && button->interactable()) {
                button->Press();
                return;
            }
}

}  // namespace Corvane::Core
