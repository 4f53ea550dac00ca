#pragma once
// What --autoplay buys in the shop before it presses play, read from what the shop shows: each
// upgrade's control, its price label, and whether it is greyed out (the purse cannot pay for it,
// or it is maxed out).
//
// The rule: the cheapest upgrade the purse can pay for, again and again, until every control is
// grey. Money buys nothing but upgrades, so a reserve would only delay them; the cheapest first
// gets the most levels for the money and spreads them over the four statistics, since a price
// rises with each level bought. Equal prices go to the control on the left.
#include <optional>
#include <string>

namespace platform {
class Scene;
}

namespace app {

class ShopBuyer {
  public:
    // The name of the upgrade control to tap next; none when nothing more can be bought.
    static std::optional<std::string> NextPurchase(const platform::Scene& scene);
};

}  // namespace app
