#pragma once
// The kinds of value a level object's parameters take, judged from the values the object itself
// saves, and whether a value from a level file fits one. The level checker, the template
// reference and the level editor all go by these, so a file the checker passes builds.
#include <optional>
#include <string>
#include <string_view>

#include "platform/io/json_record.h"

namespace Corvane::Tools::LevelEditor {

// "bool", "integer", "number", "string", "array" or "object".
std::string ParameterTypeOf(const platform::Json& saved);

// Why `value` can't go into a parameter of `type` (one of the above, or "enum": a whole number),
// as "expected a number, found \"fast\""; nothing when it fits.
std::optional<std::string> ParameterTypeFault(std::string_view type, const platform::Json& value);

}  // namespace Corvane::Tools::LevelEditor
