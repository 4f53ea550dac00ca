#pragma once
// The player's run statistics that guns and bullets read, taken from the player controller when
// there is one. A gun without a player (a weapon block's before pick-up, a test rig) fires at
// the neutral values below.
namespace Corvane::Tools::SP_Guns {

struct PlayerStats {
    float fireRate = 1.0f;   // multiplies a weapon's shots per second
    float fireRange = 1.5f;  // a bullet's lifetime in seconds
    float value = 0.0f;      // bonus damage added to every hit
    bool isEnterGate = false;

    static PlayerStats Current();
};

}  // namespace Corvane::Tools::SP_Guns
