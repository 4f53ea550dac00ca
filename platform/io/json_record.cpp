#include "platform/io/json_record.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace platform {

JsonResult JsonResult::Fail(std::string message) {
    JsonResult result;
    result.ok_ = false;
    result.error_ = std::move(message);
    return result;
}

std::string JsonPath::ToString() const {
    if (IsRoot()) return {};
    std::string text = parent_->ToString();
    if (member_ != nullptr) {
        if (!text.empty()) text += '.';
        text += member_;
    } else {
        text += '[' + std::to_string(index_) + ']';
    }
    return text;
}

namespace {

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "an unsupported value";
    }
}

std::string Where(const JsonPath& path) {
    return path.IsRoot() ? "top level" : path.ToString();
}

// nlohmann reports "parse error at line L, column C: <reason>"; keep only the reason, since the
// position is given separately.
std::string ParseReason(const char* what) {
    const std::string_view text(what);
    const std::size_t column = text.find("column ");
    const std::size_t colon = text.find(": ", column == std::string_view::npos ? 0 : column);
    if (colon == std::string_view::npos) return std::string(text);
    return std::string(text.substr(colon + 2));
}

}  // namespace

JsonResult JsonTypeError(const JsonPath& path, std::string_view expected, const Json& found) {
    return JsonResult::Fail(Where(path) + ": expected " + std::string(expected) + ", found " +
                            Describe(found));
}

JsonResult JsonValueError(const JsonPath& path, std::string_view expected, const Json& found) {
    return JsonResult::Fail(Where(path) + ": expected " + std::string(expected) + ", found " +
                            DumpJson(found, false));
}

JsonResult ParseJson(std::string_view text, Json& out) {
    try {
        out = Json::parse(text.begin(), text.end());
        return {};
    } catch (const Json::parse_error& error) {
        // `byte` counts the characters read up to and including the offending one.
        const std::size_t offset = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
        const std::string_view before = text.substr(0, offset);
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const std::size_t lineStart = before.rfind('\n');
        const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
        return JsonResult::Fail("invalid JSON at line " + std::to_string(line) + ", column " +
                                std::to_string(column) + ": " + ParseReason(error.what()));
    } catch (const std::exception& error) {
        return JsonResult::Fail(std::string("invalid JSON: ") + error.what());
    }
}

std::string DumpJson(const Json& json, bool pretty) {
    // Replace rather than throw on strings that are not valid UTF-8.
    return json.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

Json FloatToJson(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = value;
    if (written.ec == std::errc()) std::from_chars(buffer, written.ptr, shortest);
    return shortest;
}

}  // namespace platform
