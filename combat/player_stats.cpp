/*
 * Copies the player's statistics by value, so later changes in the player show only after another
 * call; without a player the defaults remain.
 */
#include "combat/player_stats.h"

#include "player/player_controller_sm.h"

namespace Corvane::Tools::SP_Guns {

PlayerStats PlayerStats::Current() {
    PlayerStats stats;
    if (const States::PlayerControllerSM* player = States::PlayerControllerSM::instance.get()) {
        stats.fireRate = player->fireRate;
        stats.fireRange = player->fireRange;
        stats.value = player->value;
        stats.isEnterGate = player->isEnterGate;
    }
    return stats;
}

}  // namespace Corvane::Tools::SP_Guns
