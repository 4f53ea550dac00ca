#pragma once
// The fourteen weapons of the player's evolution, in tier order. The value indexes the weapon
// data list of a gun controller, the damage table of GameData and the weapon of a weapon block.
#include <cstdint>

namespace Corvane::Tools::SP_Guns {

enum class Weapons : int32_t {
    REVOLVER = 0,
    DEAGLE = 1,
    WINGPISTOL = 2,
    M4A1 = 3,
    SHOTGUN_MID = 4,
    SHOTGUN_BASIC = 5,
    FAMAS = 6,
    HANDBOMBER = 7,
    AK_47 = 8,
    UZI_MID = 9,
    UMP_45 = 10,
    MAC10 = 11,
    AWM = 12,
    ROCKETLAUNCHER = 13,
};

inline constexpr int kWeaponCount = 14;

// The weapon a progress index stands for: anything outside 0..12 is the rocket launcher.
constexpr Weapons WeaponForIndex(int index) {
    return (index >= 0 && index < kWeaponCount) ? static_cast<Weapons>(index) : Weapons::ROCKETLAUNCHER;
}

// "REVOLVER", "AK_47", ...
const char* WeaponName(Weapons weapon);

}  // namespace Corvane::Tools::SP_Guns
