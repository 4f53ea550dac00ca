/*
 * Judges JSON values against the kinds of value that parameters take. ParametersFault finds the
 * field for each member by name and passes the value to ParameterTypeFault, which words a mismatch
 * with the help of Describe. Nothing is stored between calls, and a value that fits gives an empty
 * optional.
 */
#include "level/parameter_type.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/io/json_record.h"

namespace Corvane::Tools::LevelEditor {

std::string ParameterTypeOf(platform::JsonView saved) {
    if (saved.IsBoolean()) return "bool";
    // Asked before IsNumber, which holds for integers too: 3 gives "integer" and 3.5 gives
    // "number".
    if (saved.IsInteger()) return "integer";
    if (saved.IsNumber()) return "number";
    if (saved.IsString()) return "string";
    if (saved.IsArray()) return "array";
    // Null passes none of the tests above, so it comes out as "object" too.
    return "object";
}

namespace {

// A value as a message shows it: scalars as written, long strings cut short, arrays and objects by
// kind and size. Never the whole of a value: a file may hold a huge or deeply nested one.
std::string Describe(const platform::Json& value) {
    constexpr size_t kShownBytes = 40;
    const auto plural = [](size_t n) { return n == 1 ? "" : "s"; };
    if (value.is_array()) return fmt::format("an array of {} element{}", value.size(), plural(value.size()));
    if (value.is_object()) return fmt::format("an object of {} member{}", value.size(), plural(value.size()));
    if (value.is_string() && value.get_ref<const std::string&>().size() > kShownBytes) {
        const std::string& text = value.get_ref<const std::string&>();
        // A string of 100 bytes shows its first 40 in quotes, then "… (100 bytes)".
        return fmt::format("{}… ({} bytes)",
                           platform::DumpJson(platform::Json(text.substr(0, kShownBytes)), false),
                           text.size());
    }
    return platform::DumpJson(value, false);
}

}  // namespace

std::optional<std::string> ParameterTypeFault(std::string_view type, platform::JsonView value) {
    const char* expected = nullptr;
    // The order matters: the whole-number test calls GetDouble, and the branch before it has
    // already caught values that are not numbers. By that test 2.0 fits an integer and 2.5
    // doesn't. A type that no branch names accepts any value.
    if (type == "bool" && !value.IsBoolean())
        expected = "true or false";
    else if ((type == "number" || type == "integer" || type == "enum") && !value.IsNumber())
        expected = "a number";
    else if ((type == "integer" || type == "enum") && std::trunc(value.GetDouble()) != value.GetDouble())
        expected = "a whole number";
    else if (type == "string" && !value.IsString())
        expected = "a string";
    else if (type == "array" && !value.IsArray())
        expected = "an array";
    else if (type == "object" && !value.IsObject())
        expected = "an object";
    if (!expected) return std::nullopt;
    return fmt::format("expected {}, found {}", expected, Describe(platform::JsonAccess::Node(value)));
}

std::optional<std::string> ParametersFault(platform::JsonView given, std::span<const ParameterField> fields) {
    const platform::Json& values = platform::JsonAccess::Node(given);
    // Without members there is nothing to judge, so a value that isn't an object gives no fault
    // here.
    if (!values.is_object()) return std::nullopt;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const std::string& key = it.key();
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const ParameterField& f) { return key == f.name; });
        if (field == fields.end()) continue;
        if (auto fault = ParameterTypeFault(field->type, platform::JsonAccess::View(it.value())))
            return fmt::format("{}: {}", key, *fault);
    }
    return std::nullopt;
}

}  // namespace Corvane::Tools::LevelEditor
