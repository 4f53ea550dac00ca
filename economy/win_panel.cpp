/*
 * Fills the win panel each time it is enabled, from the level manager, the finish row, the stored
 * settings and the game data, falling back to defaults where one of these is absent. Update then
 * hides the summary once the tally is active, and ShowWheelLater starts a routine that swaps the
 * card for the wheel after a delay. Slots and levels count from zero inside and from one on
 * screen.
 */
#include "economy/win_panel.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "combat/weapons.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "core/saturating.h"
#include "economy/finish_slot_multiplier.h"
#include "platform/core/game_object.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/io/settings_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/player_controller_sm.h"

namespace Corvane {
namespace {

platform::Routine SwapForWheel(platform::Ref<WinPanel> panel) {
    co_await platform::Wait(panel ? panel->wheelDelay : 0.0f);
    // The panel can be destroyed during the wait, so the reference is tested again before use.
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
    // A run that reached no slot has -1 here and is shown as slot 1.
    if (platform::Text* t = slotText.get()) t->SetText(fmt::format("{}", std::max(reached, 0) + 1));
    // Taking the larger of the two gives the right best whether or not this run's slot has been
    // stored yet: stored 4 and reached 6 show "BEST 7".
    if (platform::Text* t = bestText.get())
        t->SetText(fmt::format("BEST {}", Core::SaturatingAdd(std::max(stored, reached), 1)));
    if (newBestBadge) newBestBadge->SetActive(row && row->newHighScore);
    const Core::GameData* data = Core::CORE::Data.get();
    if (platform::Text* t = earnedText.get())
        t->SetText(fmt::format("+{}", data ? data->totalMoneyFromLevel() : 0));
    ShowNextWeapon();
    if (summary) summary->SetActive(!(tally && tally->activeSelf()));
}

void WinPanel::Update() {
    if (summary && tally && tally->activeSelf() && summary->activeSelf()) summary->SetActive(false);
}

// The weapon after the current one and the feet still to climb to it; the last one once reached.
void WinPanel::ShowNextWeapon() {
    const Core::GameData* data = Core::CORE::Data.get();
    if (!data) return;
    const int tier = std::max(data->numberOfHeight, 0);
    const auto& thresholds = data->weaponChangeOnHeightThreshold;
    // The threshold at index `tier` is the height that leads to weapon `tier` + 1, so the top is
    // reached when either the weapons or the thresholds run out. This also keeps the lookup
    // further down within the list.
    const bool top =
        tier + 1 >= Tools::SP_Guns::kWeaponCount || static_cast<size_t>(tier) >= thresholds.size();
    const int shown = top ? std::min(tier, Tools::SP_Guns::kWeaponCount - 1) : tier + 1;
    std::string name = Tools::SP_Guns::WeaponName(static_cast<Tools::SP_Guns::Weapons>(shown));
    std::replace(name.begin(), name.end(), '_', ' ');
    if (platform::Text* t = nextWeaponName.get()) t->SetText(name);
    if (platform::Text* t = nextWeaponCaption.get()) t->SetText(top ? "TOP WEAPON" : "NEXT WEAPON");
    if (platform::Image* icon = nextWeaponIcon.get())
        if (static_cast<size_t>(shown) < data->weaponIconList.size())
            icon->sprite = data->weaponIconList[static_cast<size_t>(shown)];
    if (platform::Text* t = nextWeaponHeight.get()) {
        const auto* player = Tools::States::PlayerControllerSM::instance.get();
        const float height = player ? player->height : 0.0f;
        // Rounded up and held to at least 1, so a weapon not yet reached never shows 0 feet: a
        // threshold of 15 at height 12.3 leaves 2.7 and reads "3 FT TO GO".
        const float toGo = top ? 0.0f : std::ceil(thresholds[static_cast<size_t>(tier)] - height);
        t->SetText(top ? std::string() : fmt::format("{} FT TO GO", static_cast<int>(std::max(toGo, 1.0f))));
    }
}

void WinPanel::ShowWheelLater() {
    StartRoutine(SwapForWheel(platform::Ref<WinPanel>(this)));
}

}  // namespace Corvane
