/*
 * Chooses the upgrade to buy in one pass over the shop's active buttons, keeping the best
 * candidate so far. Prices are parsed from the label text, so the choice follows what is
 * displayed. Nothing is remembered between calls: after a purchase the shop is simply read again.
 */
#include "app/shop_buyer.h"

#include <charconv>

#include "economy/upgrade_button.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"

namespace app {
namespace {

// The price the label shows; none when it shows no number.
std::optional<int> ShownPrice(const platform::Text* label) {
    if (!label) return std::nullopt;
    const std::string& text = label->text();
    int price = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), price);
    // Only a number at the very start counts: "250 coins" gives 250, while "MAX" or an empty label
    // gives none and rules the button out.
    if (error != std::errc() || end == text.data()) return std::nullopt;
    return price;
}

}  // namespace

std::optional<std::string> ShopBuyer::NextPurchase(const platform::Scene& scene) {
    using Corvane::Tools::UpgradeSystem::UpgradeButton;
    std::optional<std::string> choice;
    int cheapest = 0;
    float leftmost = 0.0f;
    for (UpgradeButton* upgrade : scene.FindObjectsOfType<UpgradeButton>()) {
        const platform::GameObject& control = upgrade->gameObject();
        if (!control.activeInHierarchy()) continue;
        const platform::GameObject* grey = upgrade->grayFilter.get();
        const platform::GameObject* max = upgrade->maxArea.get();
        if ((grey && grey->activeSelf()) || (max && max->activeSelf())) continue;
        const std::optional<int> price = ShownPrice(upgrade->moneyText.get());
        if (!price) continue;
        const float x = control.transform().position().x;
        // With 50 at x 2, then 50 at x -1, the second is chosen; a later 60 changes nothing.
        if (!choice || *price < cheapest || (*price == cheapest && x < leftmost)) {
            choice = control.name();
            cheapest = *price;
            leftmost = x;
        }
    }
    return choice;
}

}  // namespace app
