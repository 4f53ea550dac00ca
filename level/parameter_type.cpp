/*
 * Names the type of a saved JSON value, and tests a given value against such a name. The level
 * editor chains the two, so an object's own saved parameters decide what a level file may put in
 * them.
 */
#include "level/parameter_type.h"

#include <fmt/format.h>

#include <cmath>

namespace Corvane::Tools::LevelEditor {

std::string ParameterTypeOf(const platform::Json& saved) {
    if (saved.is_boolean()) return "bool";
    // Asked before is_number, which holds for integers too: 3 gives "integer", 3.5 gives "number".
    if (saved.is_number_integer()) return "integer";
    if (saved.is_number()) return "number";
    if (saved.is_string()) return "string";
    if (saved.is_array()) return "array";
    return "object";
}

std::optional<std::string> ParameterTypeFault(std::string_view type, const platform::Json& value) {
    const char* expected = nullptr;
    // The order matters: get<double> is reached only once the value is known to be a number. For
    // "integer", 2.0 passes and 2.5 does not. A type name not listed here yields no fault.
    if (type == "bool" && !value.is_boolean())
        expected = "true or false";
    else if ((type == "number" || type == "integer" || type == "enum") && !value.is_number())
        expected = "a number";
    else if ((type == "integer" || type == "enum") && std::trunc(value.get<double>()) != value.get<double>())
        expected = "a whole number";
    else if (type == "string" && !value.is_string())
        expected = "a string";
    else if (type == "array" && !value.is_array())
        expected = "an array";
    else if (type == "object" && !value.is_object())
        expected = "an object";
    if (!expected) return std::nullopt;
    return fmt::format("expected {}, found {}", expected, value.dump());
}

}  // namespace Corvane::Tools::LevelEditor
