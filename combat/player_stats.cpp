/*
 * Copies the current runner's values into a fresh snapshot; callers must ask again to see a
 * change, as ShotInterval does.
 */
#include "combat/player_stats.h"

#include "core/runner.h"

namespace Corvane::Tools::SP_Guns {

PlayerStats PlayerStats::Current() {
    PlayerStats stats;
    if (const Corvane::Runner* player = Corvane::Runner::Current()) {
        stats.fireRate = player->fireRate;
        stats.fireRange = player->fireRange;
        stats.value = player->value;
        stats.isEnterGate = player->isEnterGate;
    }
    return stats;
}

}  // namespace Corvane::Tools::SP_Guns
