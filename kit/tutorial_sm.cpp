/*
 * Arms the first-run tutorial by hooking the level start, and logs a message when its Walk step
 * begins.
 */
#include "kit/tutorial_sm.h"

#include <fmt/format.h>

#include "core/core.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "kit/tutorial_states.h"
#include "platform/core/log.h"

namespace Corvane::Tutorial {

using Corvane::Core::CORE;

void TutorialSM::Start() {
    Corvane::Core::GameData* data = CORE::Data.get();
    // The flag is read once, here; finishing the tutorial later doesn't remove the listener.
    if (!data || data->TutorialFinished()) return;
    Corvane::Core::LevelManager* levels = CORE::LevelManager.get();
    if (!levels) return;
    platform::Ref<TutorialSM> self(this);
    // The listener holds a checked reference, so a level start after this machine is gone does
    // nothing.
    levels->OnLevelStart.AddListener([self] {
        if (TutorialSM* machine = self.get()) machine->ChangeState(std::make_shared<Walk>(*machine));
    });
}

void Walk::OnStart() {
    platform::Log::Info("Walk Tutorial Started");
    platform::Log::Info(
        "{}",
        fmt::format("Tutorial bybass gecmek icin CORE.Data.TutorialFinished alaninin {} yapin.", "True"));
}

}  // namespace Corvane::Tutorial
