#pragma once
// JSON records: a plain struct lists its fields once, by name and member pointer, and gets
// saving (pretty JSON, members in declaration order) and loading onto an existing value
// (present members set fields, absent ones keep them, unknown ones are ignored) from that list.
//
//     struct TransformInfo {
//         glm::vec3 LocalPosition{0.0f};
//         glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
//         glm::vec3 LocalScale{1.0f};
//         static constexpr auto Fields() {
//             return std::make_tuple(platform::Field("LocalPosition", &TransformInfo::LocalPosition),
//                                    platform::Field("LocalRotation", &TransformInfo::LocalRotation),
//                                    platform::Field("LocalScale", &TransformInfo::LocalScale));
//         }
//     };
//
// Supported field types: bool, integers, enums (as their integer value), float, double,
// std::string, glm vectors and quaternions (objects with x, y, z, w), nested records,
// std::vector and std::optional of any of these. Other types can be added by specialising
// JsonCodec. Nothing here throws.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

using Json = nlohmann::ordered_json;

// Outcome of a load: ok, or a message naming what is wrong and where.
class [[nodiscard]] JsonResult {
  public:
    JsonResult() = default;
    static JsonResult Fail(std::string message);

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    explicit operator bool() const { return ok_; }

  private:
    bool ok_ = true;
    std::string error_;
};

// One declared field of a record: its JSON member name and the member it maps to.
template <typename Record, typename Member>
struct Field {
    constexpr Field(const char* fieldName, Member Record::*fieldMember)
        : name(fieldName), member(fieldMember) {}
    const char* name;
    Member Record::*member;
};

template <typename Record, typename Member>
Field(const char*, Member Record::*) -> Field<Record, Member>;

// A record is any type with a static Fields() returning a tuple of Field.
template <typename T>
concept JsonRecord = requires {
    T::Fields();
};

// Where a value sits in the document being read. Built on the stack while descending and only
// turned into text ("levelObjects[2].ActiveSelf") when an error is reported.
class JsonPath {
  public:
    JsonPath() = default;
    JsonPath Member(const char* name) const { return JsonPath(this, name, 0); }
    JsonPath Element(std::size_t index) const { return JsonPath(this, nullptr, index); }

    bool IsRoot() const { return parent_ == nullptr; }
    std::string ToString() const;

  private:
    JsonPath(const JsonPath* parent, const char* member, std::size_t index)
        : parent_(parent), member_(member), index_(index) {}
    const JsonPath* parent_ = nullptr;
    const char* member_ = nullptr;  // null for an array element
    std::size_t index_ = 0;
};

// "<path>: expected <expected>, found <what the value is>".
JsonResult JsonTypeError(const JsonPath& path, std::string_view expected, const Json& found);
JsonResult JsonValueError(const JsonPath& path, std::string_view expected, const Json& found);

// Text <-> document. Parse errors name the line and column of the fault.
JsonResult ParseJson(std::string_view text, Json& out);
std::string DumpJson(const Json& json, bool pretty = true);

// A float stored through its shortest decimal form, so 1.65f saves as 1.65, not 1.649999976158142.
Json FloatToJson(float value);

// How one C++ type is written and read. Read fills `value` in place and may leave it partly
// changed on error; the public entry points read into a copy so callers never see that.
template <typename T>
struct JsonCodec;

template <typename T>
Json WriteJsonValue(const T& value) {
    return JsonCodec<T>::Write(value);
}

template <typename T>
JsonResult ReadJsonValue(const Json& json, T& value, const JsonPath& path) {
    return JsonCodec<T>::Read(json, value, path);
}

template <>
struct JsonCodec<bool> {
    static Json Write(bool value) { return value; }
    static JsonResult Read(const Json& json, bool& value, const JsonPath& path) {
        if (!json.is_boolean()) return JsonTypeError(path, "a boolean", json);
        value = json.get<bool>();
        return {};
    }
};

template <typename T>
concept JsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <typename T>
concept JsonEnum = std::is_enum_v<T>;

template <JsonInteger T>
struct JsonCodec<T> {
    static Json Write(T value) { return value; }

    static JsonResult Read(const Json& json, T& value, const JsonPath& path) {
        if (json.is_number_unsigned()) return Store(json.get<std::uint64_t>(), json, value, path);
        if (json.is_number_integer()) return Store(json.get<std::int64_t>(), json, value, path);
        if (json.is_number_float()) {
            // A whole number written with a decimal point is still a whole number.
            const double number = json.get<double>();
            if (std::trunc(number) == number &&
                number >= static_cast<double>(std::numeric_limits<T>::min()) &&
                number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0) {
                value = static_cast<T>(number);
                return {};
            }
            return JsonValueError(path, RangeText(), json);
        }
        return JsonTypeError(path, "an integer", json);
    }

  private:
    template <typename Wide>
    static JsonResult Store(Wide number, const Json& json, T& value, const JsonPath& path) {
        if (!std::in_range<T>(number)) return JsonValueError(path, RangeText(), json);
        value = static_cast<T>(number);
        return {};
    }
    static std::string RangeText() {
        return "an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
               std::to_string(std::numeric_limits<T>::max());
    }
};

template <std::floating_point T>
struct JsonCodec<T> {
    static Json Write(T value) {
        if constexpr (std::is_same_v<T, float>)
            return FloatToJson(value);
        else
            return static_cast<double>(value);
    }
    static JsonResult Read(const Json& json, T& value, const JsonPath& path) {
        if (!json.is_number()) return JsonTypeError(path, "a number", json);
        value = static_cast<T>(json.get<double>());
        return {};
    }
};

template <JsonEnum T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static Json Write(T value) { return WriteJsonValue(static_cast<Underlying>(value)); }
    static JsonResult Read(const Json& json, T& value, const JsonPath& path) {
        Underlying number{};
        JsonResult result = ReadJsonValue(json, number, path);
        if (result) value = static_cast<T>(number);
        return result;
    }
};

template <>
struct JsonCodec<std::string> {
    static Json Write(const std::string& value) { return value; }
    static JsonResult Read(const Json& json, std::string& value, const JsonPath& path) {
        if (!json.is_string()) return JsonTypeError(path, "a string", json);
        value = json.get<std::string>();
        return {};
    }
};

// Vectors and quaternions are small records of their components: x, y, z, w.
namespace json_detail {
inline constexpr const char* kComponentNames[] = {"x", "y", "z", "w"};

template <typename Components, std::size_t... I>
Json WriteComponents(const Components& c, std::index_sequence<I...>) {
    Json out = Json::object();
    ((out[kComponentNames[I]] = WriteJsonValue(c[I])), ...);
    return out;
}

template <typename Scalar, std::size_t N>
JsonResult ReadComponents(const Json& json, Scalar* const (&components)[N], const JsonPath& path) {
    if (!json.is_object()) return JsonTypeError(path, "an object", json);
    for (std::size_t i = 0; i < N; ++i) {
        const auto it = json.find(kComponentNames[i]);
        if (it == json.end()) continue;
        JsonResult result = ReadJsonValue(*it, *components[i], path.Member(kComponentNames[i]));
        if (!result) return result;
    }
    return {};
}
}  // namespace json_detail

template <glm::length_t L, typename T, glm::qualifier Q>
struct JsonCodec<glm::vec<L, T, Q>> {
    static_assert(L >= 2 && L <= 4, "vectors are stored as x, y(, z, w)");
    using Vec = glm::vec<L, T, Q>;
    static Json Write(const Vec& value) {
        return json_detail::WriteComponents(value, std::make_index_sequence<L>());
    }
    static JsonResult Read(const Json& json, Vec& value, const JsonPath& path) {
        if constexpr (L == 2)
            return json_detail::ReadComponents(json, {&value.x, &value.y}, path);
        else if constexpr (L == 3)
            return json_detail::ReadComponents(json, {&value.x, &value.y, &value.z}, path);
        else
            return json_detail::ReadComponents(json, {&value.x, &value.y, &value.z, &value.w}, path);
    }
};

// Stored x, y, z, w whatever glm's own component order is.
template <typename T, glm::qualifier Q>
struct JsonCodec<glm::qua<T, Q>> {
    using Quat = glm::qua<T, Q>;
    static Json Write(const Quat& value) {
        const T components[] = {value.x, value.y, value.z, value.w};
        return json_detail::WriteComponents(components, std::make_index_sequence<4>());
    }
    static JsonResult Read(const Json& json, Quat& value, const JsonPath& path) {
        return json_detail::ReadComponents(json, {&value.x, &value.y, &value.z, &value.w}, path);
    }
};

// An array replaces the whole vector; each element starts from its default value.
template <typename T, typename Allocator>
struct JsonCodec<std::vector<T, Allocator>> {
    static Json Write(const std::vector<T, Allocator>& values) {
        Json out = Json::array();
        for (const T& value : values)
            out.push_back(WriteJsonValue(value));
        return out;
    }
    static JsonResult Read(const Json& json, std::vector<T, Allocator>& values, const JsonPath& path) {
        if (!json.is_array()) return JsonTypeError(path, "an array", json);
        std::vector<T, Allocator> loaded;
        loaded.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            T element{};
            JsonResult result = ReadJsonValue(json[i], element, path.Element(i));
            if (!result) return result;
            loaded.push_back(std::move(element));
        }
        values = std::move(loaded);
        return {};
    }
};

// An empty optional is left out of a record (null elsewhere); null empties it, and a value
// loads onto the one already held, or onto a default one.
template <typename T>
struct JsonCodec<std::optional<T>> {
    static Json Write(const std::optional<T>& value) {
        return value ? WriteJsonValue(*value) : Json(nullptr);
    }
    static JsonResult Read(const Json& json, std::optional<T>& value, const JsonPath& path) {
        if (json.is_null()) {
            value.reset();
            return {};
        }
        if (!value) value.emplace();
        return ReadJsonValue(json, *value, path);
    }
};

namespace json_detail {
template <typename T>
inline constexpr bool kIsOptional = false;
template <typename T>
inline constexpr bool kIsOptional<std::optional<T>> = true;
}  // namespace json_detail

template <JsonRecord T>
struct JsonCodec<T> {
    static Json Write(const T& record) {
        Json out = Json::object();
        std::apply([&](const auto&... field) { (WriteField(out, record, field), ...); }, T::Fields());
        return out;
    }

    static JsonResult Read(const Json& json, T& record, const JsonPath& path) {
        if (!json.is_object()) return JsonTypeError(path, "an object", json);
        JsonResult result;
        std::apply(
            [&](const auto&... field) {
                static_cast<void>((ReadField(json, record, field, path, result) && ...));
            },
            T::Fields());
        return result;
    }

  private:
    template <typename Member>
    static void WriteField(Json& out, const T& record, const Field<T, Member>& field) {
        const Member& value = record.*field.member;
        if constexpr (json_detail::kIsOptional<Member>) {
            if (!value) return;
        }
        out[field.name] = WriteJsonValue(value);
    }

    // Returns whether to go on with the next field.
    template <typename Member>
    static bool ReadField(const Json& json, T& record, const Field<T, Member>& field, const JsonPath& path,
                          JsonResult& result) {
        const auto it = json.find(field.name);
        if (it == json.end()) return true;
        result = ReadJsonValue(*it, record.*field.member, path.Member(field.name));
        return result.ok();
    }
};

// --- Public entry points -------------------------------------------------------------------

// Any supported value as a JSON value, e.g. to nest a record inside a larger document.
template <typename T>
Json ToJsonValue(const T& value) {
    return WriteJsonValue(value);
}

// Loads onto `value` in place (see the top of this file); on error `value` is left unchanged.
template <typename T>
JsonResult FromJsonValue(const Json& json, T& value) {
    T loaded = value;
    JsonResult result = ReadJsonValue(json, loaded, JsonPath());
    if (result) value = std::move(loaded);
    return result;
}

// A record as JSON text: pretty with a 4-space indent, or compact.
template <JsonRecord T>
std::string ToJson(const T& record, bool pretty = true) {
    return DumpJson(ToJsonValue(record), pretty);
}

// Loads JSON text onto an existing record; on any error the record is left unchanged.
template <JsonRecord T>
JsonResult FromJsonOverwrite(std::string_view json, T& record) {
    Json document;
    JsonResult result = ParseJson(json, document);
    if (!result) return result;
    return FromJsonValue(document, record);
}

}  // namespace platform
