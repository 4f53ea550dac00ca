#pragma once
// The names the game's parts agree on: physics layers, object tags, the templates game code
// instantiates by name, and the keys of the stored settings and of the remote config together
// with their defaults. Everything that writes or compares one of these uses the constant here.
#include <string>

namespace platform {
class RemoteConfig;
class SettingsStore;
}  // namespace platform

namespace Corvane::Core {

// Physics layers that the run's systems dispatch on.
namespace Layers {
// Level objects that stay visible behind a stair machine while the runner climbs it.
inline constexpr int StayVisible = 6;
// Power gates' and finish capsules' hit colliders: seen by bullets, not by everything else.
inline constexpr int BulletTarget = 8;
inline constexpr int Enemy = 9;
inline constexpr int Block = 10;
// Destroyed blocks, dead enemies and burst capsules: no longer hit by anything.
inline constexpr int Dead = 11;
inline constexpr int StairGate = 17;
// A stair machine's lane gates: the machine finds them on this layer to switch them off.
inline constexpr int LaneGate = 18;
// The physics floor under the track: things that fall land on it; bullets never look for it.
inline constexpr int Floor = 12;
}  // namespace Layers

namespace Tags {
inline constexpr const char* Player = "Player";  // the runner and its gun's hit box
inline constexpr const char* Money = "Money";    // dollar pick-ups
inline constexpr const char* Obstacle = "Obstacle";
inline constexpr const char* Finish = "Finish";  // the finish area's trigger
inline constexpr const char* Multiplier = "Multiplier";
inline constexpr const char* FinishCapsule = "FinishCapsule";
}  // namespace Tags

// The statistics a power gate hands to the player controller's SetStatus.
namespace PlayerStatus {
inline constexpr const char* FireRate = "fire rate";
inline constexpr const char* Range = "range";
inline constexpr const char* Value = "value";  // the bonus damage
inline constexpr const char* Height = "height";
}  // namespace PlayerStatus

// Templates that game code instantiates, registers or names as a default. The level templates
// are the ones level files name.
namespace Templates {
inline constexpr const char* Player = "Player";
inline constexpr const char* Ground = "Ground";
inline constexpr const char* Conveyor = "Conveyor";
inline constexpr const char* Money = "Money";
inline constexpr const char* MoneyText = "MoneyText";
inline constexpr const char* DollarBlast = "DollarBlast";
inline constexpr const char* GunController = "GunController";
inline constexpr const char* Pillar = "Pillar";
inline constexpr const char* Stair = "Stair";
inline constexpr const char* StairCarrier = "StairCarrier";
inline constexpr const char* Enemy = "Enemy";
inline constexpr const char* LevelBlock = "LevelBlock";
inline constexpr const char* WeaponBlock = "WeaponBlock";
inline constexpr const char* FinishSlot = "FinishSlot";  // one slot of the finish row
inline constexpr const char* MultiplierGate = "MultiplierGate";
inline constexpr const char* StairGate = "StairGate";
inline constexpr const char* StairSequence = "StairSequence";
inline constexpr const char* SpeedModifier = "SpeedModifier";
inline constexpr const char* ObstacleCylinder = "ObstacleCylinder";
inline constexpr const char* ObstacleSaw = "ObstacleSaw";
inline constexpr const char* ObstacleSawLine = "ObstacleSawLine";
inline constexpr const char* ObstacleSawOnCylinder = "ObstacleSawOnCylinder";
inline constexpr const char* ObstacleLowWall = "ObstacleLowWall";
inline constexpr const char* Finish = "Finish";  // the finish area with the finish row
}  // namespace Templates

// Object names that code looks for.
namespace ObjectNames {
// A stair machine's lane gates, one per lane.
inline constexpr const char* BasicGate = "BASIC_GATE";
inline constexpr const char* MidGate = "MID_GATE";
inline constexpr const char* HighGate = "HIGH_GATE";
// The level object whose arrival after a climb's level shift turns the runner's contacts back on.
inline constexpr const char* Finish = "Finish";
}  // namespace ObjectNames

// Names of the screen controls that automation presses and the end screens are built with.
namespace Controls {
inline constexpr const char* PlayButton = "PlayButton";
inline constexpr const char* NextButton = "NextButton";  // the win panel's next control
inline constexpr const char* ClaimButton = "ClaimButton";
inline constexpr const char* NoThanksButton = "NoThanksButton";
// An upgrade's button is named this followed by the upgrade's name ("UpgradeRange").
inline constexpr const char* UpgradePrefix = "Upgrade";
}  // namespace Controls

// A stored value: its key and the value read while nothing is stored under it.
template <typename T>
struct SettingKey {
    const char* key;
    T defaultValue;
};

// The player's stored settings. Flags are stored as the integers 1 and 0.
namespace SettingKeys {
inline constexpr SettingKey<int> Money{"Money", 50};
inline constexpr SettingKey<int> LastLevel{"LastLevel", 0};
inline constexpr SettingKey<int> HighScore{"HIGH_SCORE", 0};
// Where the high-score marker stood when the high score was set (written, not read back).
inline constexpr SettingKey<float> HighScorePositionZ{"HIGH_SCORE.POSITIONZ", 0.0f};
inline constexpr SettingKey<bool> TutorialFinished{"TutorialFinished", false};
inline constexpr SettingKey<bool> Sound{"Sound", true};
inline constexpr SettingKey<bool> Vibration{"Vibration", true};
inline constexpr SettingKey<bool> FPS{"FPS", false};
// The desktop window, as it was left (absent until a window was first closed).
inline constexpr SettingKey<int> WindowX{"WindowX", 0};
inline constexpr SettingKey<int> WindowY{"WindowY", 0};
inline constexpr SettingKey<int> WindowWidth{"WindowWidth", 540};
inline constexpr SettingKey<int> WindowHeight{"WindowHeight", 960};
inline constexpr SettingKey<bool> WindowFullscreen{"WindowFullscreen", false};
// The bought upgrades: the runner starts a level with these.
inline constexpr SettingKey<float> Height{"Height", 0.0f};
inline constexpr SettingKey<float> Range{"Range", 1.0f};
inline constexpr SettingKey<float> Income{"Income", 1.0f};
inline constexpr SettingKey<float> FireRate{"FireRate", 1.0f};
}  // namespace SettingKeys

// Single values of the remote config (its number lists are RemoteLists' tables).
namespace RemoteKeys {
inline constexpr SettingKey<const char*> RemoteStringExample{"RemoteStringExample", "Text from remote"};
inline constexpr SettingKey<bool> Debugger{"Debugger", false};
inline constexpr SettingKey<bool> RemoteBoolExample{"RemoteBoolExample", false};
}  // namespace RemoteKeys

// The stored value of `setting`, or its default.
int ReadSetting(const platform::SettingsStore& store, const SettingKey<int>& setting);
float ReadSetting(const platform::SettingsStore& store, const SettingKey<float>& setting);
bool ReadSetting(const platform::SettingsStore& store, const SettingKey<bool>& setting);
void WriteSetting(platform::SettingsStore& store, const SettingKey<int>& setting, int value);
void WriteSetting(platform::SettingsStore& store, const SettingKey<float>& setting, float value);
void WriteSetting(platform::SettingsStore& store, const SettingKey<bool>& setting, bool value);

// The remote value of `key`, or its default when there is no remote config or no such value.
std::string ReadRemote(const platform::RemoteConfig* remote, const SettingKey<const char*>& key);
bool ReadRemote(const platform::RemoteConfig* remote, const SettingKey<bool>& key);

}  // namespace Corvane::Core
