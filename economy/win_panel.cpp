#include "economy/win_panel.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/core.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "core/saturating.h"
#include "economy/finish_slot_multiplier.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/io/settings_store.h"
#include "platform/ui/text.h"

namespace Corvane {
namespace {

platform::Routine SwapForWheel(platform::Ref<WinPanel> panel) {
    co_await platform::Wait(panel ? panel->wheelDelay : 0.0f);
    if (!panel) co_return;
    if (panel->card) panel->card->SetActive(false);
    if (panel->wheelPanel) panel->wheelPanel->SetActive(true);
}

}  // namespace

void WinPanel::OnEnable() {
    const Core::LevelManager* levels = Core::CORE::LevelManager.get();
    if (platform::Text* t = levelText.get())
        t->SetText(fmt::format("LEVEL {}", Core::SaturatingAdd(levels ? levels->currentLevel : 0, 1)));
    const FinishSlotMultiplier* row = FinishSlotMultiplier::instance.get();
    const int reached = row ? row->stopSlot : -1;
    const platform::SettingsStore* settings = scene().services().settings;
    const int stored = settings ? Core::ReadSetting(*settings, Core::SettingKeys::HighScore) : 0;
    if (platform::Text* t = slotText.get()) t->SetText(fmt::format("{}", std::max(reached, 0) + 1));
    if (platform::Text* t = bestText.get())
        t->SetText(fmt::format("BEST {}", Core::SaturatingAdd(std::max(stored, reached), 1)));
    if (newBestBadge) newBestBadge->SetActive(row && row->newHighScore);
}

void WinPanel::ShowWheelLater() {
    StartRoutine(SwapForWheel(platform::Ref<WinPanel>(this)));
}

}  // namespace Corvane
