#pragma once
// The kinds of value a level object's parameters take, and whether a value from a level file fits
// one. A parameter record's fields give their kinds by their C++ types, which is how a level's
// load judges what it is given; the template reference judges them from the values the object
// saves. The level checker, the template reference and the level editor all go by these, so a file
// the checker passes builds.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "platform/io/json_codec.h"

namespace Corvane::Tools::LevelEditor {

// "bool", "integer", "number", "string", "array" or "object".
std::string ParameterTypeOf(platform::JsonView saved);

// Why `value` can't go into a parameter of `type` (one of the above, or "enum": a whole number),
// as "expected a number, found \"fast\""; nothing when it fits.
std::optional<std::string> ParameterTypeFault(std::string_view type, platform::JsonView value);

namespace parameter_detail {
template <typename T>
inline constexpr bool kIsVector = false;
template <typename T, typename Allocator>
inline constexpr bool kIsVector<std::vector<T, Allocator>> = true;
template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
}  // namespace parameter_detail

// The kind of value a field of C++ type T takes, as its saved value would show it.
template <typename T>
constexpr const char* ParameterTypeOf() {
    static_assert(!parameter_detail::kIsOptional<T>, "an optional parameter would need null to fit");
    if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return "integer";
    else if constexpr (std::is_floating_point_v<T>)
        return "number";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (parameter_detail::kIsVector<T>)
        return "array";
    else
        return "object";  // a nested record, a glm vector or a quaternion
}

// One field of a parameter record: its member name and the kind of value it takes.
struct ParameterField {
    const char* name;
    const char* type;
};

namespace parameter_detail {
template <typename Record, typename Member>
constexpr ParameterField FieldOf(const platform::Field<Record, Member>& field) {
    return {field.name, ParameterTypeOf<Member>()};
}
}  // namespace parameter_detail

// Every field of `Record`, in declaration order.
template <platform::JsonRecord Record>
constexpr auto ParameterFields() {
    return std::apply(
        [](const auto&... field) {
            return std::array<ParameterField, sizeof...(field)>{parameter_detail::FieldOf(field)...};
        },
        Record::Fields());
}

// The first member of `given`, in its own order, whose value can't go into the field of that name
// ("Multiplier: expected a number, found \"fast\""). Members no field names are left to the record,
// which ignores them.
std::optional<std::string> ParametersFault(platform::JsonView given, std::span<const ParameterField> fields);

}  // namespace Corvane::Tools::LevelEditor
