#pragma once
// What a level designer needs to know about one parameter of a level object: what it means,
// its units and the values it may take. A behaviour lists these beside its parameter record;
// the template reference and the level checker read them, and the parameter's name, type and
// default come from the record itself.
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

// A level template as the designer sees it: its name, what it does to the runner and its
// parameters. `required`/`unique`: a level must hold at least / at most one of it.
struct LevelTemplateInfo {
    std::string name;
    std::string effect;
    std::vector<ParameterDescription> parameters;
    bool required = false;
    bool unique = false;
};

}  // namespace Corvane::Tools::LevelEditor
