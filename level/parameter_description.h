#pragma once
// What a level designer needs to know about one parameter of a level object: what it means,
// its units and the values it may take. A behaviour lists these beside its parameter record and
// the template's record carries them; the template reference and the level checker read them, and
// the parameter's type and default come from the parameter record itself.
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
};

}  // namespace Corvane::Tools::LevelEditor
