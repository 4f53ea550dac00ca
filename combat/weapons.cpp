/*
 * Maps a weapon to the spelling of its enumerator through one switch with no state behind it; the
 * result points at a string literal, so it stays valid for the whole run and is not the caller's
 * to free.
 */
#include "combat/weapons.h"

namespace Corvane::Tools::SP_Guns {

const char* WeaponName(Weapons weapon) {
    switch (weapon) {
        case Weapons::REVOLVER:
            return "REVOLVER";
        case Weapons::DEAGLE:
            return "DEAGLE";
        case Weapons::WINGPISTOL:
            return "WINGPISTOL";
        case Weapons::M4A1:
            return "M4A1";
        case Weapons::SHOTGUN_MID:
            return "SHOTGUN_MID";
        case Weapons::SHOTGUN_BASIC:
            return "SHOTGUN_BASIC";
        case Weapons::FAMAS:
            return "FAMAS";
        case Weapons::HANDBOMBER:
            return "HANDBOMBER";
        case Weapons::AK_47:
            return "AK_47";
        case Weapons::UZI_MID:
            return "UZI_MID";
        case Weapons::UMP_45:
            return "UMP_45";
        case Weapons::MAC10:
            return "MAC10";
        case Weapons::AWM:
            return "AWM";
        case Weapons::ROCKETLAUNCHER:
            return "ROCKETLAUNCHER";
    }
    // Reached only by a value outside the enumerators, such as a cast from 20, since each case
    // returns.
    return "ROCKETLAUNCHER";
}

}  // namespace Corvane::Tools::SP_Guns
