/*
 * Keeps the purse and the progression tables of the running scene, and passes the player's options
 * and level number to and from the settings store. Awake registers the object in CORE, applies the
 * stored sound and vibration switches, and fills the purse and tables; Start then derives the
 * stair index from the stored level. Setting an option writes it at once, and sound and vibration
 * also reach their service. Money changes stay in memory until SaveMoney or SaveMoneyWithBonus
 * writes them.
 */
#include "core/game_data.h"

#include <algorithm>
#include <cmath>

#include "core/core.h"
#include "core/debug_options.h"
#include "core/names.h"
#include "core/remote_lists.h"
#include "core/saturating.h"
#include "core/ui_manager.h"
#include "platform/audio/system.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/haptics.h"
#include "platform/input/input.h"
#include "platform/io/analytics.h"
#include "platform/io/remote_config.h"
#include "platform/io/settings_store.h"

namespace Corvane::Core {
namespace {

// The fixed step in seconds at game speed 1.
constexpr float kBaseFixedStep = 0.02f;

}  // namespace

platform::SettingsStore& GameData::Settings() const {
    // Audio, haptics, input and analytics are tested for null where they are used, but a settings
    // store has to exist before any setting is read or written.
    return *scene().services().settings;
}

void GameData::SetGameState(GameStates state) {
    gameState = state;
    platform::Analytics* analytics = scene().services().analytics;
    if (!analytics) return;
    // Stored levels count from 0 and reported ones from 1, so a stored 4 is sent as 5.
    const int level = SaturatingAdd(LastLevel(), 1);
    switch (state) {
        case GameStates::Tutorial:
        case GameStates::OnGame:
            analytics->LevelStarted(level);
            break;
        case GameStates::Win:
            analytics->LevelCompleted(level);
            break;
        case GameStates::Fail:
            analytics->LevelFailed(level);
            break;
        case GameStates::PreGame:
            break;
    }
}

int GameData::LastLevel() const {
    const int stored = ReadSetting(Settings(), SettingKeys::LastLevel);
    if (stored >= 0) return stored;
    // Only a damaged or hand-edited store holds one; it is left as it is until the next level is stored.
    if (!warnedNegativeLevel_)
        platform::Log::Warning("stored level {} is below 0; playing from level 0", stored);
    warnedNegativeLevel_ = true;
    return 0;
}
void GameData::SetLastLevel(int level) {
    WriteSetting(Settings(), SettingKeys::LastLevel, level);
}

void GameData::SetMoney(int value) {
    money = value;
    if (UIManager* ui = CORE::UI.get()) ui->SetMoneyText(money);
}

float GameData::GameSpeed() const {
    return scene().time().timeScale;
}

void GameData::SetGameSpeed(float speed) {
    scene().time().timeScale = speed;
    // The step shrinks and grows with the speed, so the number of fixed steps per real second
    // stays the same: at speed 0.5 the step is 0.01, and half a second of game time still takes 50
    // of them.
    scene().time().fixedDeltaTime = kBaseFixedStep * speed;
}

bool GameData::TutorialFinished() const {
    return ReadSetting(Settings(), SettingKeys::TutorialFinished);
}
void GameData::SetTutorialFinished(bool finished) {
    WriteSetting(Settings(), SettingKeys::TutorialFinished, finished);
}

bool GameData::Sound() const {
    return ReadSetting(Settings(), SettingKeys::Sound);
}
void GameData::SetSound(bool on) {
    WriteSetting(Settings(), SettingKeys::Sound, on);
    if (platform::AudioSystem* audio = scene().services().audio) audio->SetMasterVolume(on ? 1.0f : 0.0f);
}

bool GameData::Vibration() const {
    return ReadSetting(Settings(), SettingKeys::Vibration);
}
void GameData::SetVibration(bool on) {
    WriteSetting(Settings(), SettingKeys::Vibration, on);
    // The switch is what the scene's start read; turning vibration on must reach it too.
    if (platform::Haptics* haptics = scene().services().haptics) {
        haptics->SetEnabled(on);
        haptics->SetAmplitudeMultiplier(on ? 1.0f : 0.0f);
    }
}

bool GameData::FPS() const {
    return ReadSetting(Settings(), SettingKeys::FPS);
}
void GameData::SetFPS(bool on) {
    WriteSetting(Settings(), SettingKeys::FPS, on);
}

std::vector<float> GameData::WeaponEvolveHeight() const {
    return RemoteLists::ReadFloats(scene().services().remoteConfig, RemoteLists::WeaponEvolveHeight);
}
std::vector<float> GameData::ExtraHealthElevation() const {
    return RemoteLists::ReadFloats(scene().services().remoteConfig, RemoteLists::ExtraHealthElevation);
}
std::vector<float> GameData::EnemyHealthIncrease() const {
    return RemoteLists::ReadFloats(scene().services().remoteConfig, RemoteLists::EnemyHealthIncrease);
}
std::vector<float> GameData::WeaponDamageValues() const {
    return RemoteLists::ReadFloats(scene().services().remoteConfig, RemoteLists::WeaponDamageValues);
}
std::vector<int> GameData::MoneyIncrease() const {
    // A money amount is looked up for every elevation step; above the last one the last is kept.
    const size_t steps = extraHealthPerElevationThreshold.size();
    return RemoteLists::ReadInts(scene().services().remoteConfig, RemoteLists::MoneyIncrease, steps);
}

std::string GameData::RemoteStringExample() const {
    return ReadRemote(scene().services().remoteConfig, RemoteKeys::RemoteStringExample);
}
bool GameData::Debugger() const {
    return ReadRemote(scene().services().remoteConfig, RemoteKeys::Debugger);
}
bool GameData::RemoteBoolExample() const {
    return ReadRemote(scene().services().remoteConfig, RemoteKeys::RemoteBoolExample);
}

void GameData::SaveMoney() {
    WriteSetting(Settings(), SettingKeys::Money, money);
}

void GameData::SaveMoneyWithBonus(float bonus) {
    // A double holds the difference of any two ints exactly, so this can't overflow.
    const double earned = static_cast<double>(money) - static_cast<double>(initMoney);
    // A bonus only ever adds: a negative multiplier or a level that lost money pays nothing.
    const double extra = std::max(static_cast<double>(std::trunc(static_cast<float>(earned) * bonus)), 0.0);
    // Only the stored amount gets the extra; the purse in memory stays as it was. With 100 at the
    // start, 151 now and a bonus of 0.5, the 51 earned give 25.5, cut to 25, and 176 is stored.
    WriteSetting(Settings(), SettingKeys::Money, SaturatingAdd(money, extra));
}

void GameData::Awake() {
    CORE::Data = this;
    if (Debugger()) DebugOptions::Start(scene(), this);
    if (platform::AudioSystem* audio = scene().services().audio)
        audio->SetMasterVolume(Sound() ? 1.0f : 0.0f);
    if (platform::Haptics* haptics = scene().services().haptics) haptics->SetEnabled(Vibration());
    // Goes through SetMoney so that the label shows the loaded amount too, if the UI manager is
    // already registered.
    SetMoney(ReadSetting(Settings(), SettingKeys::Money));
    weaponChangeOnHeightThreshold = WeaponEvolveHeight();
    weaponDamageAmaount = WeaponDamageValues();
    extraHealthPerElevationThreshold = ExtraHealthElevation();
    enemyHealthIncrease = EnemyHealthIncrease();
    // Has to come after extraHealthPerElevationThreshold is filled, because MoneyIncrease takes
    // its number of steps from that table's size.
    earnMoneyIncrease = MoneyIncrease();
}

void GameData::Start() {
    // LastLevel is never negative, so this is -1 at the lowest. The tests run from the highest
    // band down and the first match wins: 2 to 5 gives 1, 6 to 10 gives 2, and so on up to 5 for
    // 21 and above. Below 2 the index keeps its initial 0, so a stored level of 3 is the first to
    // raise it.
    const int previous = LastLevel() - 1;
    if (previous > 20) {
        currentStairThresholdIndex = 5;
    } else if (previous > 15) {
        currentStairThresholdIndex = 4;
    } else if (previous > 10) {
        currentStairThresholdIndex = 3;
    } else if (previous > 5) {
        currentStairThresholdIndex = 2;
    } else if (previous >= 2) {
        currentStairThresholdIndex = 1;
    }
}

void GameData::Update() {
    if (!DynamicGameSpeed) return;
    const platform::Input* input = scene().services().input;
    if (!input) return;
    if (input->GetMouseButtonDown(2)) SetGameSpeed(1.0f);
    const float wheel = input->mouseScrollDelta().y;
    // The wheel moves the speed by a quarter whatever the size of the scroll. A button press in
    // the same frame has already reset it to 1, so both together give 1.25 or 0.75.
    if (wheel != 0.0f) SetGameSpeed(std::clamp(GameSpeed() + (wheel > 0.0f ? 0.25f : -0.25f), 0.0f, 5.0f));
}

}  // namespace Corvane::Core
