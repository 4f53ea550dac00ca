#pragma once
// Reading and writing JSON records (see json_fields.h): saving gives pretty JSON with members in
// declaration order; loading goes onto an existing value (present members set fields, absent ones
// keep them, unknown ones are ignored).
//
// Supported field types: bool, integers, enums (as their integer value), float, double,
// std::string, glm vectors and quaternions (objects with x, y, z, w), nested records,
// std::vector and std::optional of any of these. Other types can be added by specialising
// JsonCodec. Nothing here throws.
//
// The codecs see a document only through JsonView (a value being read) and JsonSlot (a place a
// value is written to); the document itself is kept in json_record.cpp, so including this header
// does not bring in the JSON library. json_record.h adds the document type for code that builds
// or inspects whole documents.
#include <glm/fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/io/json_fields.h"

namespace platform {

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

// Read access to one value of a parsed document; valid while the document is.
class JsonView {
  public:
    bool IsNull() const;
    bool IsBoolean() const;
    bool IsNumber() const;
    bool IsUnsigned() const;  // a whole number read without a sign
    bool IsInteger() const;   // a whole number, signed or not
    bool IsFloat() const;     // a number written with a decimal point or exponent
    bool IsString() const;
    bool IsArray() const;
    bool IsObject() const;

    bool GetBoolean() const;
    std::uint64_t GetUnsigned() const;
    std::int64_t GetInteger() const;
    double GetDouble() const;
    std::string GetString() const;

    // Elements of an array.
    std::size_t Size() const;
    JsonView At(std::size_t index) const;
    // A member of an object, if present.
    std::optional<JsonView> Find(const char* name) const;

  private:
    friend struct JsonAccess;
    explicit JsonView(const void* node) : node_(node) {}
    const void* node_;
};

// Write access to one value of a document being built. Writing a member or element of it may
// move the slots of its earlier members and elements: fill each one before adding the next.
class JsonSlot {
  public:
    void SetNull();
    void SetBoolean(bool value);
    void SetInteger(std::int64_t value);
    void SetUnsigned(std::uint64_t value);
    void SetDouble(double value);
    // Through its shortest decimal form, so 1.65f saves as 1.65, not 1.649999976158142.
    void SetFloat(float value);
    void SetString(const std::string& value);

    // Makes the value an empty object; Member adds a member (or reuses one of that name).
    void SetObject();
    JsonSlot Member(const char* name);
    // Makes the value an empty array; Append adds an element.
    void SetArray();
    JsonSlot Append();

  private:
    friend struct JsonAccess;
    explicit JsonSlot(void* node) : node_(node) {}
    void* node_;
};

// A whole document: parsed from text or built, then written as text.
class JsonDocument {
  public:
    JsonDocument();  // holds null
    ~JsonDocument();
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // Replaces the document. Parse errors name the line and column of the fault.
    JsonResult Parse(std::string_view text);
    JsonView View() const;
    JsonSlot Root();
    // Pretty with a 4-space indent, or compact.
    std::string Dump(bool pretty = true) const;

  private:
    void* root_;
};

// "<path>: expected <expected>, found <what the value is>".
JsonResult JsonTypeError(const JsonPath& path, std::string_view expected, JsonView found);
JsonResult JsonValueError(const JsonPath& path, std::string_view expected, JsonView found);

// How one C++ type is written and read. Read fills `value` in place and may leave it partly
// changed on error; the public entry points read into a copy so callers never see that.
template <typename T>
struct JsonCodec;

namespace json_detail {
// Whether a number has no fractional part; defined in the .cpp to keep <cmath> out of here.
bool IsWholeNumber(double number);
}  // namespace json_detail

template <typename T>
void WriteJsonValue(const T& value, JsonSlot out) {
    JsonCodec<T>::Write(value, out);
}

template <typename T>
JsonResult ReadJsonValue(JsonView json, T& value, const JsonPath& path) {
    return JsonCodec<T>::Read(json, value, path);
}

template <>
struct JsonCodec<bool> {
    static void Write(bool value, JsonSlot out) { out.SetBoolean(value); }
    static JsonResult Read(JsonView json, bool& value, const JsonPath& path) {
        if (!json.IsBoolean()) return JsonTypeError(path, "a boolean", json);
        value = json.GetBoolean();
        return {};
    }
};

template <typename T>
concept JsonInteger = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <typename T>
concept JsonEnum = std::is_enum_v<T>;

template <JsonInteger T>
struct JsonCodec<T> {
    static void Write(T value, JsonSlot out) {
        if constexpr (std::is_signed_v<T>)
            out.SetInteger(value);
        else
            out.SetUnsigned(value);
    }

    static JsonResult Read(JsonView json, T& value, const JsonPath& path) {
        if (json.IsUnsigned()) return Store(json.GetUnsigned(), json, value, path);
        if (json.IsInteger()) return Store(json.GetInteger(), json, value, path);
        if (json.IsFloat()) {
            // A whole number written with a decimal point is still a whole number.
            const double number = json.GetDouble();
            if (json_detail::IsWholeNumber(number) &&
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
    static JsonResult Store(Wide number, JsonView json, T& value, const JsonPath& path) {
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
    static void Write(T value, JsonSlot out) {
        if constexpr (std::is_same_v<T, float>)
            out.SetFloat(value);
        else
            out.SetDouble(static_cast<double>(value));
    }
    static JsonResult Read(JsonView json, T& value, const JsonPath& path) {
        if (!json.IsNumber()) return JsonTypeError(path, "a number", json);
        const double number = json.GetDouble();
        if constexpr (std::is_same_v<T, float>) {
            // A number past a float's range would be stored as an infinity.
            constexpr double kLargest = std::numeric_limits<float>::max();
            if (!(number >= -kLargest && number <= kLargest))
                return JsonValueError(path, "a number from -3.40282e+38 to 3.40282e+38", json);
        }
        value = static_cast<T>(number);
        return {};
    }
};

template <JsonEnum T>
struct JsonCodec<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(T value, JsonSlot out) { WriteJsonValue(static_cast<Underlying>(value), out); }
    static JsonResult Read(JsonView json, T& value, const JsonPath& path) {
        Underlying number{};
        JsonResult result = ReadJsonValue(json, number, path);
        if (result) value = static_cast<T>(number);
        return result;
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(const std::string& value, JsonSlot out) { out.SetString(value); }
    static JsonResult Read(JsonView json, std::string& value, const JsonPath& path) {
        if (!json.IsString()) return JsonTypeError(path, "a string", json);
        value = json.GetString();
        return {};
    }
};

// Vectors and quaternions are small records of their components: x, y, z, w.
namespace json_detail {
inline constexpr const char* kComponentNames[] = {"x", "y", "z", "w"};

template <typename Components, std::size_t... I>
void WriteComponents(const Components& c, JsonSlot out, std::index_sequence<I...>) {
    out.SetObject();
    (WriteJsonValue(c[I], out.Member(kComponentNames[I])), ...);
}

template <typename Scalar, std::size_t N>
JsonResult ReadComponents(JsonView json, Scalar* const (&components)[N], const JsonPath& path) {
    if (!json.IsObject()) return JsonTypeError(path, "an object", json);
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<JsonView> member = json.Find(kComponentNames[i]);
        if (!member) continue;
        JsonResult result = ReadJsonValue(*member, *components[i], path.Member(kComponentNames[i]));
        if (!result) return result;
    }
    return {};
}
}  // namespace json_detail

template <glm::length_t L, typename T, glm::qualifier Q>
struct JsonCodec<glm::vec<L, T, Q>> {
    static_assert(L >= 2 && L <= 4, "vectors are stored as x, y(, z, w)");
    using Vec = glm::vec<L, T, Q>;
    static void Write(const Vec& value, JsonSlot out) {
        json_detail::WriteComponents(value, out, std::make_index_sequence<L>());
    }
    static JsonResult Read(JsonView json, Vec& value, const JsonPath& path) {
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
    static void Write(const Quat& value, JsonSlot out) {
        const T components[] = {value.x, value.y, value.z, value.w};
        json_detail::WriteComponents(components, out, std::make_index_sequence<4>());
    }
    static JsonResult Read(JsonView json, Quat& value, const JsonPath& path) {
        return json_detail::ReadComponents(json, {&value.x, &value.y, &value.z, &value.w}, path);
    }
};

// An array replaces the whole vector; each element starts from its default value.
template <typename T, typename Allocator>
struct JsonCodec<std::vector<T, Allocator>> {
    static void Write(const std::vector<T, Allocator>& values, JsonSlot out) {
        out.SetArray();
        for (const T& value : values)
            WriteJsonValue(value, out.Append());
    }
    static JsonResult Read(JsonView json, std::vector<T, Allocator>& values, const JsonPath& path) {
        if (!json.IsArray()) return JsonTypeError(path, "an array", json);
        std::vector<T, Allocator> loaded;
        loaded.reserve(json.Size());
        for (std::size_t i = 0; i < json.Size(); ++i) {
            T element{};
            JsonResult result = ReadJsonValue(json.At(i), element, path.Element(i));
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
    static void Write(const std::optional<T>& value, JsonSlot out) {
        if (value)
            WriteJsonValue(*value, out);
        else
            out.SetNull();
    }
    static JsonResult Read(JsonView json, std::optional<T>& value, const JsonPath& path) {
        if (json.IsNull()) {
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
    static void Write(const T& record, JsonSlot out) {
        out.SetObject();
        std::apply([&](const auto&... field) { (WriteField(out, record, field), ...); }, T::Fields());
    }

    static JsonResult Read(JsonView json, T& record, const JsonPath& path) {
        if (!json.IsObject()) return JsonTypeError(path, "an object", json);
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
    static void WriteField(JsonSlot out, const T& record, const Field<T, Member>& field) {
        const Member& value = record.*field.member;
        if constexpr (json_detail::kIsOptional<Member>) {
            if (!value) return;
        }
        WriteJsonValue(value, out.Member(field.name));
    }

    // Returns whether to go on with the next field.
    template <typename Member>
    static bool ReadField(JsonView json, T& record, const Field<T, Member>& field, const JsonPath& path,
                          JsonResult& result) {
        const std::optional<JsonView> member = json.Find(field.name);
        if (!member) return true;
        result = ReadJsonValue(*member, record.*field.member, path.Member(field.name));
        return result.ok();
    }
};

// --- Public entry points -------------------------------------------------------------------

// Loads onto `value` in place (see the top of this file); on error `value` is left unchanged.
template <typename T>
JsonResult FromJsonView(JsonView json, T& value) {
    T loaded = value;
    JsonResult result = ReadJsonValue(json, loaded, JsonPath());
    if (result) value = std::move(loaded);
    return result;
}

// A record as JSON text: pretty with a 4-space indent, or compact.
template <JsonRecord T>
std::string ToJson(const T& record, bool pretty = true) {
    JsonDocument document;
    WriteJsonValue(record, document.Root());
    return document.Dump(pretty);
}

// Loads JSON text onto an existing record; on any error the record is left unchanged.
template <JsonRecord T>
JsonResult FromJsonOverwrite(std::string_view json, T& record) {
    JsonDocument document;
    JsonResult result = document.Parse(json);
    if (!result) return result;
    return FromJsonView(document.View(), record);
}

}  // namespace platform
