/*
 * Takes the wheel's multiplier from the name of the 2D collider the handle touches, so the latest
 * numbered one decides.
 */
#include "economy/handle.h"

#include <charconv>
#include <regex>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/number_text.h"
#include "platform/physics/collider_2d.h"

namespace Corvane::Tools::SpinWheel {

std::optional<float> Handle::MultiplierIn(std::string_view name) {
    // Only the first number counts: "x2.5" gives 2.5, and "s3_x5" gives 3. It is static so that
    // the pattern is compiled once.
    static const std::regex number(R"(([-+]?[0-9]*\.?[0-9]+))");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_search(name.begin(), name.end(), match, number)) return std::nullopt;
    std::string_view text(&*match[1].first, static_cast<size_t>(match[1].length()));
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    // from_chars reads '.' as the decimal point under every locale.
    const auto [end, error] = platform::FloatFromChars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void Handle::OnTriggerEnter2D(platform::Collider2D& collision) {
    // A name without a readable number leaves the previous multiplier in place.
    if (const std::optional<float> m = MultiplierIn(collision.gameObject().name())) multiplier = *m;
}

}  // namespace Corvane::Tools::SpinWheel
