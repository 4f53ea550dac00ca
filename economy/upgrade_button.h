#pragma once
// One upgrade of the shop on the start screen: shows the upgrade's icon, name, next level and
// price, greys out when the purse can't pay or the upgrade is maxed out, and buys the next level
// when clicked. A purchase stores the bought value under the upgrade's name (the runner reads it
// at its start) and the number of purchases under the name + "_Level".
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "economy/upgrade_data.h"
#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"
#include "platform/core/object.h"

namespace platform {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace platform

namespace Corvane::Tools::UpgradeSystem {

class UpgradeButton : public platform::Behaviour {
  public:
    // --- authored ---
    platform::Ref<platform::Image> Icon;
    platform::Ref<platform::Text> LevelText;
    platform::Ref<platform::Text> NameOfUpgradeText;
    platform::Ref<platform::Text> moneyText;
    platform::Ref<platform::GameObject> grayFilter;
    platform::Ref<platform::Button> button;  // its click is bound to HandleLevelUp
    platform::Ref<platform::GameObject> priceArea;
    platform::Ref<platform::GameObject> adArea;
    platform::Ref<platform::GameObject> maxArea;
    std::shared_ptr<const UpgradeData> upgradeData;
    // Raised after each paid purchase.
    platform::EventList<> OnUpgrade;

    // The stored number of purchases (0 without an upgrade).
    int Level() const;
    // Clamps to 0 … the number of values, stores it and shows it plus one.
    void SetLevel(int level);

    // The click: buys the next level when it isn't maxed out and the purse can pay for it.
    void HandleLevelUp();
    // A level for a rewarded advert watched to the end (`val` 1); anything else does nothing.
    // What the advert service calls back; no control of the game requests an advert.
    void AfterAd(int val);
    // Shows the upgrade's state; every button does it after any purchase.
    void ButtonOrganizer();

    bool HaveIMaxedOut() const;
    bool DoIHaveMoney() const;

    void Start() override;

  private:
    std::string upgradeName() const;
    std::string LevelKey() const;
    int cost() const;
    float value() const;
    int Money() const;
    void SetMoney(int money);
    void LevelUp();
    // A level without payment; nothing once maxed out.
    void FreeLevelUp();

    glm::vec3 selfLocalScale{1.0f};
};

}  // namespace Corvane::Tools::UpgradeSystem
