#pragma once
// The bonus wheel of the end screen: turns half a turn a second under its pointer and offers the
// level's earnings times the multiplier of the sector under it. Claiming adds that bonus to the
// stored purse, declining stores the purse as it is; either way the game scene is loaded again,
// which builds the next level.
#include <optional>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class RectTransform;
class Text;
}  // namespace platform

namespace Corvane::Tools::SpinWheel {

class Handle;

class SpinWheel : public platform::Behaviour {
  public:
    // --- authored ---
    platform::Ref<platform::RectTransform> wheel;  // its sectors are named after their multipliers
    platform::Ref<Handle> handle;
    platform::Ref<platform::Text> infoText;
    platform::Ref<platform::Text> moneyText;

    float Multiplier() const;
    // What a claim adds to the purse now: the level's earnings times the multiplier, truncated,
    // never below 0.
    int Bonus() const;
    // True once claimed, false once declined; nothing before.
    std::optional<bool> claimed() const { return claimed_; }

    // The claim control.
    void ButtonHandler();
    // The decline control.
    void RefuseOffer();

    void Update() override;

  private:
    void LoadGameScene();

    std::optional<bool> claimed_;
};

}  // namespace Corvane::Tools::SpinWheel
