#include "core/game_data.h"

#include <algorithm>
#include <cmath>

#include "core/core.h"
#include "core/debug_options.h"
#include "core/remote_lists.h"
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

constexpr float kBaseFixedStep = 0.02f;

}  // namespace

platform::SettingsStore& GameData::Settings() const {
    return *scene().services().settings;
}

void GameData::SetGameState(GameStates state) {
    gameState = state;
    platform::Analytics* analytics = scene().services().analytics;
    if (!analytics) return;
    const int level = LastLevel() + 1;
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
    return Settings().GetInt("LastLevel", 0);
}
void GameData::SetLastLevel(int level) {
    Settings().SetInt("LastLevel", level);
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
    scene().time().fixedDeltaTime = kBaseFixedStep * speed;
}

bool GameData::TutorialFinished() const {
    return Settings().GetInt("TutorialFinished", 0) == 1;
}
void GameData::SetTutorialFinished(bool finished) {
    Settings().SetInt("TutorialFinished", finished ? 1 : 0);
}

bool GameData::Sound() const {
    return Settings().GetInt("Sound", 1) == 1;
}
void GameData::SetSound(bool on) {
    Settings().SetInt("Sound", on ? 1 : 0);
    if (platform::AudioSystem* audio = scene().services().audio) audio->SetMasterVolume(on ? 1.0f : 0.0f);
}

bool GameData::Vibration() const {
    return Settings().GetInt("Vibration", 1) == 1;
}
void GameData::SetVibration(bool on) {
    Settings().SetInt("Vibration", on ? 1 : 0);
    if (platform::Haptics* haptics = scene().services().haptics)
        haptics->SetAmplitudeMultiplier(on ? 1.0f : 0.0f);
}

bool GameData::FPS() const {
    return Settings().GetInt("FPS", 0) == 1;
}
void GameData::SetFPS(bool on) {
    Settings().SetInt("FPS", on ? 1 : 0);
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
    // A money amount is looked up for every elevation step, and one past the last.
    const size_t steps = extraHealthPerElevationThreshold.size() + 1;
    return RemoteLists::ReadInts(scene().services().remoteConfig, RemoteLists::MoneyIncrease, steps);
}

std::string GameData::RemoteStringExample() const {
    const auto* remote = scene().services().remoteConfig;
    return remote ? remote->GetString("RemoteStringExample", "Text from remote") : "Text from remote";
}
bool GameData::Debugger() const {
    const auto* remote = scene().services().remoteConfig;
    return remote && remote->GetBool("Debugger", false);
}
bool GameData::RemoteBoolExample() const {
    const auto* remote = scene().services().remoteConfig;
    return remote && remote->GetBool("RemoteBoolExample", false);
}

void GameData::SaveMoney() {
    Settings().SetInt("Money", money);
}

void GameData::SaveMoneyWithBonus(float bonus) {
    const int earned = money - initMoney;
    const int extra = static_cast<int>(std::trunc(static_cast<float>(earned) * bonus));
    Settings().SetInt("Money", money + extra);
}

void GameData::Awake() {
    CORE::Data = this;
    if (Debugger()) DebugOptions::Start(scene(), this);
    if (platform::AudioSystem* audio = scene().services().audio)
        audio->SetMasterVolume(Sound() ? 1.0f : 0.0f);
    if (platform::Haptics* haptics = scene().services().haptics) haptics->SetEnabled(Vibration());
    SetMoney(Settings().GetInt("Money", 50));
    weaponChangeOnHeightThreshold = WeaponEvolveHeight();
    weaponDamageAmaount = WeaponDamageValues();
    extraHealthPerElevationThreshold = ExtraHealthElevation();
    enemyHealthIncrease = EnemyHealthIncrease();
    earnMoneyIncrease = MoneyIncrease();
}

void GameData::Start() {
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
    if (wheel != 0.0f) SetGameSpeed(std::clamp(GameSpeed() + (wheel > 0.0f ? 0.25f : -0.25f), 0.0f, 5.0f));
}

}  // namespace Corvane::Core
