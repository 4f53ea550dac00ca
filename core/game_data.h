/*
 * Declares the object behind CORE::Data. Its public fields are either set by the scene's author,
 * filled in Awake, or changed during the run by other behaviours. The option accessors keep no
 * copy, so each call goes to the settings store, while the purse is held here and stored only on
 * request.
 */
#pragma once
// What the whole game shares: the purse, the stored options and level number, the progression
// tables (retunable through the remote config), and counters the run's actors read and write.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/game_states.h"
#include "core/names.h"
#include "core/saturating.h"
#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/render/material.h"

namespace platform {
class Image;
class Texture;
class SettingsStore;
}  // namespace platform

namespace Corvane::Core {

class GameData : public platform::Behaviour {
  public:
    // Authored.
    bool DynamicGameSpeed = false;
    std::vector<std::shared_ptr<platform::Texture>> weaponIconList;
    std::vector<glm::vec3> iconScale;
    std::vector<platform::Material> levelBlocksMaterials;
    platform::Ref<platform::Image> weaponProgressIcon;
    platform::Ref<platform::Image> currentWeaponImage;
    platform::Ref<platform::Image> targetWeaponImage;
    int defaultGiveMoneyCount = 1;
    std::string dollarPrefab = Templates::Money;
    glm::u8vec4 stairChangeColor{255, 255, 255, 255};
    glm::u8vec4 weaponChangePointColor{46, 213, 115, 255};
    glm::u8vec4 stairSelfColor{255, 179, 71, 255};
    glm::u8vec4 stairSecondColor{224, 123, 0, 255};
    platform::Ref<platform::GameObject> confettiCamera;
    float moveDistanceController = 40.0f;

    // Tables, filled at creation.
    std::vector<float> weaponChangeOnHeightThreshold;
    std::vector<float> extraHealthPerElevationThreshold;
    std::vector<float> enemyHealthIncrease;
    // Read with the size extraHealthPerElevationThreshold has at that moment; a later change to
    // that table doesn't carry over.
    std::vector<int> earnMoneyIncrease;
    std::vector<float> weaponDamageAmaount;

    // Shared counters.
    int currentHeightIncreaseIndex = 0;
    int earnedTotalMoney = 0;
    float currentStairIndex = 0.0f;
    int numberOfStairGreen = 0;
    int getStairWeaponChange = 0;
    // Start sets this from the stored level, 0 to 5.
    int currentStairThresholdIndex = 0;
    int numberOfHeight = 0;
    float numberOfStair = 0.0f;

    GameStates GameState() const { return gameState; }
    // Also reports a start, win or loss to analytics; PreGame reports nothing.
    void SetGameState(GameStates state);

    // The stored level number, never below 0.
    int LastLevel() const;
    void SetLastLevel(int level);

    int Money() const { return money; }
    void SetMoney(int value);
    // Negative when the level cost more than it paid. The negation is done on a double because the
    // lowest int has no positive counterpart.
    int totalMoneyFromLevel() const { return SaturatingAdd(money, -static_cast<double>(initMoney)); }

    float GameSpeed() const;
    // Changes the fixed step together with the time scale, so setting the time scale directly
    // would leave the two out of step.
    void SetGameSpeed(float speed);

    bool TutorialFinished() const;
    void SetTutorialFinished(bool finished);
    bool Sound() const;
    void SetSound(bool on);
    bool Vibration() const;
    void SetVibration(bool on);
    bool FPS() const;
    void SetFPS(bool on);

    // Each read asks the remote config again and builds a new list.
    std::vector<float> WeaponEvolveHeight() const;
    std::vector<float> ExtraHealthElevation() const;
    std::vector<float> EnemyHealthIncrease() const;
    std::vector<float> WeaponDamageValues() const;
    std::vector<int> MoneyIncrease() const;
    std::string RemoteStringExample() const;
    bool Debugger() const;
    bool RemoteBoolExample() const;

    // Marks the amount from which a level's earnings are counted. Call it after Awake has loaded
    // the purse and before the level pays anything; until then the mark is 0 and the whole purse
    // counts as earned.
    void SetInitials() { initMoney = money; }
    void SaveMoney();
    void SaveMoneyWithBonus(float bonus);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    platform::SettingsStore& Settings() const;

    int money = 0;
    int initMoney = 0;
    // Mutable so that the const LastLevel can warn once per object instead of at each read.
    mutable bool warnedNegativeLevel_ = false;
    GameStates gameState = GameStates::PreGame;
};

}  // namespace Corvane::Core
