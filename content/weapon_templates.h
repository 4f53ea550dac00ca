#pragma once
// Templates of the combat content: the gun controller the player and weapon blocks carry, the
// fourteen weapon models, their bullets, and the muzzle, trail and impact effects.
//
// Templates: "GunController" (a gun with its spawn parent, upgrade effect and weapon records,
// hits wired to its own BulletHit), "GunModel_<Class>" (child 0 the visible model, child 1 the
// projectile spawn point), "Bullet_<Class>", and the effects the weapon records name.
#include <memory>
#include <string>
#include <vector>

namespace platform {
class TemplateLibrary;
class Resources;
}  // namespace platform

namespace Corvane::Tools::SP_Guns {
class GunController;
struct GunData;
}  // namespace Corvane::Tools::SP_Guns

namespace content {

void RegisterWeaponTemplates(platform::TemplateLibrary& templates);

// Authors a gun controller built by another template (the player's own gun): gives it the
// fourteen weapon records of its scene (SceneRecords) and wires its hit list to its BulletHit.
void AuthorGunController(Corvane::Tools::SP_Guns::GunController& controller);

// The weapon records' resource names, in the order of Weapons ("Revolver", ..., "RocketLauncher").
const std::vector<std::string>& WeaponRecordNames();

// Reads the weapon records, one per name of WeaponRecordNames; a record that can't be used is
// logged and left null (a gun controller then lacks that weapon), and its fault added to `faults`.
std::vector<std::shared_ptr<const Corvane::Tools::SP_Guns::GunData>> ReadWeaponRecords(
    const platform::Resources& resources, std::vector<std::string>& faults);

}  // namespace content
