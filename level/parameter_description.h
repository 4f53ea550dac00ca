#pragma once
// What a level designer needs to know about one parameter of a level object: what it means,
// its units and the values it may take. A behaviour lists these beside its parameter record and
// the template's record carries them; the template reference and the level checker read them, and
// the parameter's type and default come from the parameter record itself.
#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace Corvane::Tools::LevelEditor {

struct ParameterDescription {
    std::string name;     // the member name in ParametersJSON
    std::string meaning;  // one sentence
    std::string units;    // "" when the value has none
    std::optional<double> min;
    std::optional<double> max;
    // An enum's value names; the stored integer is the index.
    std::vector<std::string> values;
    // Other names a designer may reach for ("health" for an enemy's HP): suggested for them.
    std::vector<std::string> alsoCalled;

    // Why `v` lies outside min … max ("5 is out of range (1 … 1000)"), or nothing: what the
    // level checker reports and the game refuses a level by.
    std::optional<std::string> RangeFault(double v) const {
        if (!std::isnan(v) && !(min && v < *min) && !(max && v > *max)) return std::nullopt;
        const std::string range = min && max ? fmt::format("{:g} … {:g}", *min, *max)
                                  : min      ? fmt::format("at least {:g}", *min)
                                  : max      ? fmt::format("at most {:g}", *max)
                                             : std::string("a number");
        return fmt::format("{:g} is out of range ({})", v, range);
    }
};

}  // namespace Corvane::Tools::LevelEditor
