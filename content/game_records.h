#pragma once
// The records of the assets' Data/ folder that the game is built from: the runner's tuning, the
// shop's upgrade records and the weapon records. Read once per run, when the content is
// registered, and handed to each game scene through SceneRecords. A record that cannot be used is
// logged and left out (the runner then plays with its built-in tuning, the shop lacks that
// upgrade, a gun that weapon); the first fault is kept for the program to report.
#include <memory>
#include <string>
#include <vector>

#include "player/player_tuning.h"

namespace platform {
class Resources;
}

namespace Corvane::Tools::SP_Guns {
struct GunData;
}

namespace Corvane::Tools::UpgradeSystem {
struct UpgradeData;
}

namespace content {

struct GameRecords {
    Corvane::Tools::States::PlayerTuning playerTuning;
    // In the order the player controller numbers them ("Height", "Range", "Income", "FireRate"),
    // without those that could not be used.
    std::vector<std::shared_ptr<const Corvane::Tools::UpgradeSystem::UpgradeData>> upgrades;
    // One per weapon, in the order of Weapons; null for a record that could not be used.
    std::vector<std::shared_ptr<const Corvane::Tools::SP_Guns::GunData>> weapons;
    // The first fault met ("Player.json: moveSpeed: ..."); empty when every record could be used.
    std::string fault;

    // Reads every record, in the order the game scene uses them: upgrades, tuning, weapons.
    static std::shared_ptr<const GameRecords> Load(const platform::Resources& resources);
};

}  // namespace content
