/*
 * Sells one upgrade, keeping its progress in the settings store and taking its price from the
 * purse in the shared game data. The stored level counts purchases and is also the index of the
 * next entry in the price and value lists, so price, bought value and maxed state all follow from
 * it. A click passes the checks in HandleLevelUp before LevelUp pays, stores the value and raises
 * the level; the advert path does the same without payment. Raising the level must come last,
 * because it moves both lists on to the next entry.
 */
#include "economy/upgrade_button.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/core.h"
#include "core/game_data.h"
#include "core/sound_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/io/settings_store.h"
#include "platform/motion/tweens.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace Corvane::Tools::UpgradeSystem {

std::string UpgradeButton::upgradeName() const {
    return upgradeData ? upgradeData->UpgradeName : std::string();
}

std::string UpgradeButton::LevelKey() const {
    return upgradeName() + "_Level";
}

int UpgradeButton::Level() const {
    const platform::SettingsStore* settings = scene().services().settings;
    if (!upgradeData || !settings) return 0;
    return settings->GetInt(LevelKey(), 0);
}

// The upper bound is the number of values, not that number minus one: with 3 values, level 3 means
// all are bought. The label counts from one, so a stored 0 reads "1".
void UpgradeButton::SetLevel(int level) {
    if (!upgradeData) return;
    const int count = static_cast<int>(upgradeData->ValuesPerLevel(scene().services().remoteConfig).size());
    level = std::clamp(level, 0, count);
    if (platform::SettingsStore* settings = scene().services().settings) settings->SetInt(LevelKey(), level);
    if (platform::Text* text = LevelText.get()) text->SetText(fmt::format("{}", level + 1));
}

int UpgradeButton::cost() const {
    if (!upgradeData) return 0;
    const std::vector<int32_t> prices = upgradeData->PricesPerLevel(scene().services().remoteConfig);
    const auto level = static_cast<size_t>(std::max(Level(), 0));
    // Past the last price there is nothing to buy, and 0 stands for that; DoIHaveMoney therefore
    // tests for maxed out before it compares the cost.
    return level < prices.size() ? prices[level] : 0;
}

float UpgradeButton::value() const {
    if (!upgradeData) return 0.0f;
    const std::vector<float> values = upgradeData->ValuesPerLevel(scene().services().remoteConfig);
    const auto level = static_cast<size_t>(std::max(Level(), 0));
    return level < values.size() ? values[level] : 0.0f;
}

int UpgradeButton::Money() const {
    const Core::GameData* data = Core::CORE::Data.get();
    return data ? data->Money() : 0;
}

void UpgradeButton::SetMoney(int money) {
    if (Core::GameData* data = Core::CORE::Data.get()) data->SetMoney(money);
}

bool UpgradeButton::HaveIMaxedOut() const {
    const int levels = upgradeData ? static_cast<int>(upgradeData->defaultUpgradeData.size()) : 0;
    // With 3 authored levels, level 2 still has one purchase left and level 3 is maxed. Without an
    // upgrade the count is 0, so level 0 already counts as maxed and nothing can be bought.
    return Level() > levels - 1;
}

bool UpgradeButton::DoIHaveMoney() const {
    return !HaveIMaxedOut() && cost() <= Money();
}

void UpgradeButton::Start() {
    ButtonOrganizer();
    selfLocalScale = transform().localScale();
    SetLevel(Level());
}

void UpgradeButton::ButtonOrganizer() {
    if (!upgradeData) return;
    if (platform::Image* icon = Icon.get()) icon->sprite = upgradeData->iconSprite;
    if (platform::Text* name = NameOfUpgradeText.get()) name->SetText(upgradeData->UpgradeName);
    const bool maxed = HaveIMaxedOut();
    const bool affordable = DoIHaveMoney();
    if (priceArea) priceArea->SetActive(!maxed);
    if (maxArea) maxArea->SetActive(maxed);
    if (grayFilter) grayFilter->SetActive(maxed || !affordable);
    if (platform::Button* b = button.get()) b->SetInteractable(affordable);
    if (!maxed)
        if (platform::Text* price = moneyText.get()) price->SetText(fmt::format("{}", cost()));
}

void UpgradeButton::HandleLevelUp() {
    if (!HaveIMaxedOut() && DoIHaveMoney()) LevelUp();
}

void UpgradeButton::LevelUp() {
    // The purse, the bought value and its level are one commit: killed between them, the money
    // would be gone and the upgrade not had.
    platform::SettingsStore::Batch purchase(scene().services().settings);
    // Cost depends on the stored level, so the price is taken before SetLevel below raises it.
    SetMoney(Money() - cost());
    if (Core::GameData* data = Core::CORE::Data.get()) data->SaveMoney();
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayOneShot(sound->achivementSound);

    platform::Transform& t = transform();
    // A quick second click can land while the last punch is still running. Ending it and restoring
    // the scale remembered in Start keeps the punches from adding up.
    platform::Tweens::Kill(t);
    const float s = selfLocalScale.x;
    t.SetLocalScale(glm::vec3(s));
    platform::Ref<UpgradeButton> self(this);
    // The tween may outlive the button, so the callback holds a reference it can test instead of a
    // bare `this`.
    platform::Tweens::PunchScale(t, glm::vec3(s * 0.15f), 0.2f, 10, 1.0f).OnComplete([self, s] {
        if (self) self->transform().SetLocalScale(glm::vec3(s));
    });

    if (platform::SettingsStore* settings = scene().services().settings)
        settings->SetFloat(upgradeName(), value());
    // The value stored above is the entry at the old level: the first purchase stores entry 0 and
    // then sets the level to 1.
    SetLevel(Level() + 1);
    OnUpgrade.Invoke();
    // The purse is shared, so paying here can make another upgrade unaffordable.
    for (UpgradeButton* other : scene().FindObjectsOfType<UpgradeButton>())
        other->ButtonOrganizer();
}

void UpgradeButton::FreeLevelUp() {
    if (HaveIMaxedOut()) return;
    platform::SettingsStore::Batch purchase(scene().services().settings);
    if (platform::SettingsStore* settings = scene().services().settings)
        settings->SetFloat(upgradeName(), value());
    // The purse is untouched, so only this button needs redrawing.
    SetLevel(Level() + 1);
    ButtonOrganizer();
}

void UpgradeButton::AfterAd(int val) {
    if (val == 1) FreeLevelUp();
}

}  // namespace Corvane::Tools::UpgradeSystem
