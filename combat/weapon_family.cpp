/*
 * Maps a Weapons value to a new weapon object bound to the given controller, which the caller then
 * owns through the returned pointer. The result is never null, and creating it does not equip it:
 * the model appears only with OnEquip.
 */
#include "combat/weapon_family.h"

namespace Corvane::Tools::SP_Guns {

std::unique_ptr<WeaponGun> MakeGun(Weapons weapon, GunController& controller) {
    switch (weapon) {
        case Weapons::REVOLVER:
            return std::make_unique<Revolver>(controller);
        case Weapons::DEAGLE:
            return std::make_unique<Deagle>(controller);
        case Weapons::WINGPISTOL:
            return std::make_unique<WingPistol>(controller);
        case Weapons::M4A1:
            return std::make_unique<M4A4>(controller);
        case Weapons::SHOTGUN_MID:
            return std::make_unique<Shotgun_Mid>(controller);
        case Weapons::SHOTGUN_BASIC:
            return std::make_unique<Shotgun_Basic>(controller);
        case Weapons::FAMAS:
            return std::make_unique<Famas>(controller);
        case Weapons::HANDBOMBER:
            return std::make_unique<HandBomber>(controller);
        case Weapons::AK_47:
            return std::make_unique<AK47>(controller);
        case Weapons::UZI_MID:
            return std::make_unique<Uzi_Mid>(controller);
        case Weapons::UMP_45:
            return std::make_unique<Ump45>(controller);
        case Weapons::MAC10:
            return std::make_unique<Mac10>(controller);
        case Weapons::AWM:
            return std::make_unique<Awm>(controller);
        // Leaves the switch to share the final return with values outside the enum. There is no
        // default case, so a compiler can warn when a new enumerator lacks its own case.
        case Weapons::ROCKETLAUNCHER:
            break;
    }
    return std::make_unique<RocketLauncher>(controller);
}

}  // namespace Corvane::Tools::SP_Guns
