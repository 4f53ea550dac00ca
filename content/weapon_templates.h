#pragma once
// Templates of the combat content: the gun controller the player and weapon blocks carry, the
// fourteen weapon models, their bullets, and the muzzle, trail and impact effects.
//
// Templates: "GunController" (a gun with its spawn parent, upgrade effect and weapon records,
// hits wired to its own BulletHit), "GunModel_<Class>" (child 0 the visible model, child 1 the
// projectile spawn point), "Bullet_<Class>", and the effects the weapon records name.
#include <string>
#include <vector>

namespace platform {
class TemplateLibrary;
class Resources;
}  // namespace platform

namespace Corvane::Tools::SP_Guns {
class GunController;
}

namespace content {

void RegisterWeaponTemplates(platform::TemplateLibrary& templates);

// Authors a gun controller built by another template (the player's own gun): gives it the
// fourteen weapon records of the scene's resources and wires its hit list to its BulletHit.
void AuthorGunController(Corvane::Tools::SP_Guns::GunController& controller);

// The weapon records' resource names, in the order of Weapons ("Revolver", ..., "RocketLauncher").
const std::vector<std::string>& WeaponRecordNames();

// The last fault met while reading the weapon records ("Data/AK47.json: speed: ..."), empty when
// every record could be used. A gun controller built with a faulty record lacks that weapon.
const std::string& WeaponDataError();

}  // namespace content
