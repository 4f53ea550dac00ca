/*
 * Gathers the upgrade records, the runner's tuning and the weapon records into one shared object,
 * going on to the next kind whatever faults the one before it met.
 */
#include "content/game_records.h"

#include <optional>

#include "combat/gun_data.h"
#include "content/shop.h"
#include "content/weapon_templates.h"
#include "economy/upgrade_data.h"
#include "platform/core/log.h"
#include "platform/io/resources.h"

namespace content {

std::shared_ptr<const GameRecords> GameRecords::Load(const platform::Resources& resources) {
    auto records = std::make_shared<GameRecords>();
    std::vector<std::string> faults;
    records->upgrades = ReadUpgradeRecords(resources, faults);
    std::string error;
    if (std::optional<Corvane::Tools::States::PlayerTuning> tuning =
            Corvane::Tools::States::PlayerTuning::Load(resources, error)) {
        records->playerTuning = std::move(*tuning);
    } else {
        platform::Log::Error("player tuning not used, playing with the built-in values: {}", error);
        faults.push_back(error);
    }
    records->weapons = ReadWeaponRecords(resources, faults);
    // The list is in reading order, so when both the tuning and a weapon are bad, the tuning's
    // fault is kept.
    if (!faults.empty()) records->fault = faults.front();
    return records;
}

}  // namespace content
