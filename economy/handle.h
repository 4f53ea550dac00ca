#pragma once
// The bonus wheel's fixed pointer: reads the multiplier from the name of each sector that passes
// under it ("2.5x" reads 2.5).
#include <optional>
#include <string_view>

#include "platform/core/behaviour.h"

namespace Corvane::Tools::SpinWheel {

class Handle : public platform::Behaviour {
  public:
    // The multiplier of the sector that entered last.
    float multiplier = 1.0f;

    // The first number in `name` (optional sign, digits, optional '.', digits), read with '.' as
    // the decimal point whatever the locale; nothing when there is none.
    static std::optional<float> MultiplierIn(std::string_view name);

    void OnTriggerEnter2D(platform::Collider2D& collision) override;
};

}  // namespace Corvane::Tools::SpinWheel
