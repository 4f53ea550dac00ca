/*
 * Implements the nlohmann-backed side of the JSON views, slots, documents and error messages. A
 * view or slot wraps a pointer to a node inside a document, and JsonAccess turns it back into a
 * Json reference, so neither may outlive that node. Text enters through ParseJson, which refuses
 * overly deep nesting before it builds a tree, and leaves through DumpJson. Failures travel as
 * JsonResult values whose text starts with a path or a line and column.
 */
#include "platform/io/json_record.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "platform/core/number_text.h"

namespace platform {

// A default-constructed JsonResult means success, as ParseJson's empty return shows, so the flag
// has to be cleared here.
JsonResult JsonResult::Fail(std::string message) {
    JsonResult result;
    result.ok_ = false;
    result.error_ = std::move(message);
    return result;
}

// Recurses to the root and appends on the way back, so the outermost step comes first: member
// Items, index 2, member Name gives "Items[2].Name". The dot is left out while the text is still
// empty, so no path starts with one.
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

const Json& Node(JsonView view) {
    return JsonAccess::Node(view);
}

Json& Node(JsonSlot slot) {
    return JsonAccess::Node(slot);
}

}  // namespace

bool JsonView::IsNull() const {
    return Node(*this).is_null();
}
bool JsonView::IsBoolean() const {
    return Node(*this).is_boolean();
}
bool JsonView::IsNumber() const {
    return Node(*this).is_number();
}
bool JsonView::IsUnsigned() const {
    return Node(*this).is_number_unsigned();
}
// nlohmann counts unsigned values as integers too: a parsed 5 answers true here and to IsUnsigned,
// while -5 answers true only here.
bool JsonView::IsInteger() const {
    return Node(*this).is_number_integer();
}
bool JsonView::IsFloat() const {
    return Node(*this).is_number_float();
}
bool JsonView::IsString() const {
    return Node(*this).is_string();
}
bool JsonView::IsArray() const {
    return Node(*this).is_array();
}
bool JsonView::IsObject() const {
    return Node(*this).is_object();
}

bool JsonView::GetBoolean() const {
    return Node(*this).get<bool>();
}
// Number kinds are converted by a plain cast with no range check, so -1 would come back as
// 18446744073709551615. Test the kind first; a value that is no number makes nlohmann throw.
std::uint64_t JsonView::GetUnsigned() const {
    return Node(*this).get<std::uint64_t>();
}
std::int64_t JsonView::GetInteger() const {
    return Node(*this).get<std::int64_t>();
}
double JsonView::GetDouble() const {
    return Node(*this).get<double>();
}
std::string JsonView::GetString() const {
    return Node(*this).get<std::string>();
}

std::size_t JsonView::Size() const {
    return Node(*this).size();
}

// The index must be below Size(), because nlohmann does not check it on a const array.
JsonView JsonView::At(std::size_t index) const {
    return JsonAccess::View(Node(*this)[index]);
}

// On anything but an object nlohmann's find returns end(), so a wrong kind reads as a missing
// member instead of throwing.
std::optional<JsonView> JsonView::Find(const char* name) const {
    const Json& json = Node(*this);
    const auto it = json.find(name);
    if (it == json.end()) return std::nullopt;
    return JsonAccess::View(*it);
}

void JsonSlot::SetNull() {
    Node(*this) = nullptr;
}
void JsonSlot::SetBoolean(bool value) {
    Node(*this) = value;
}
void JsonSlot::SetInteger(std::int64_t value) {
    Node(*this) = value;
}
void JsonSlot::SetUnsigned(std::uint64_t value) {
    Node(*this) = value;
}
void JsonSlot::SetDouble(double value) {
    Node(*this) = value;
}
void JsonSlot::SetFloat(float value) {
    Node(*this) = FloatToJson(value);
}
void JsonSlot::SetString(const std::string& value) {
    Node(*this) = value;
}

void JsonSlot::SetObject() {
    Node(*this) = Json::object();
}

// Adds the member as null if it is absent, and turns a null node into an object first. Ordered
// objects keep their members in a vector, so adding one can move the others: finish with one
// member's slot before asking for a new one.
JsonSlot JsonSlot::Member(const char* name) {
    return JsonAccess::Slot(Node(*this)[name]);
}

void JsonSlot::SetArray() {
    Node(*this) = Json::array();
}

// The null is a placeholder for the caller to fill through the returned slot. Growing the array
// can move its elements, so slots from earlier calls may dangle afterwards.
JsonSlot JsonSlot::Append() {
    Json& array = Node(*this);
    array.push_back(nullptr);
    return JsonAccess::Slot(array.back());
}

JsonDocument::JsonDocument() : root_(new Json()) {}

// The document owns root_, and the cast back to Json is needed for the destructor of the tree to
// run.
JsonDocument::~JsonDocument() {
    delete static_cast<Json*>(root_);
}

// A failed parse leaves the previous content in place, since ParseJson assigns only after success.
// A successful one replaces the tree, so views and slots into the old one must be dropped.
JsonResult JsonDocument::Parse(std::string_view text) {
    return ParseJson(text, *static_cast<Json*>(root_));
}

JsonView JsonDocument::View() const {
    return JsonAccess::View(*static_cast<const Json*>(root_));
}

JsonSlot JsonDocument::Root() {
    return JsonAccess::Slot(*static_cast<Json*>(root_));
}

std::string JsonDocument::Dump(bool pretty) const {
    return DumpJson(*static_cast<const Json*>(root_), pretty);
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
    // Searching from "column " skips any ": " in the prefix. A message without a column is
    // searched from its start, and one without ": " is returned whole.
    const std::size_t column = text.find("column ");
    const std::size_t colon = text.find(": ", column == std::string_view::npos ? 0 : column);
    if (colon == std::string_view::npos) return std::string(text);
    return std::string(text.substr(colon + 2));
}

// "line L, column C" of the character at `offset`.
std::string Position(std::string_view text, std::size_t offset) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = before.size() - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The offset of the first '[' or '{' that opens a value deeper than `limit`, strings skipped.
// Copying a document and writing it out recurse once per level, so a file nested 100,000 deep
// would overflow the stack long after it parsed: such text is refused before it is parsed.
std::optional<std::size_t> TooDeepAt(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so the quote in \" does not end the string and brackets
            // after it are still ignored.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With limit 2, "[[[" raises the depth to 3 at index 2, which is returned.
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

}  // namespace

// True for 3.0 and false for 2.5 and NaN. Infinity passes as well, so this says nothing about
// range.
bool json_detail::IsWholeNumber(double number) {
    return std::trunc(number) == number;
}

// Names only the kind that was found, as in "Items[2]: expected a number, found a string".
// JsonValueError prints the value itself, for the right kind with an unacceptable content.
JsonResult JsonTypeError(const JsonPath& path, std::string_view expected, JsonView found) {
    return JsonResult::Fail(Where(path) + ": expected " + std::string(expected) + ", found " +
                            Describe(Node(found)));
}

JsonResult JsonValueError(const JsonPath& path, std::string_view expected, JsonView found) {
    return JsonResult::Fail(Where(path) + ": expected " + std::string(expected) + ", found " +
                            DumpJson(Node(found), false));
}

JsonResult ParseJson(std::string_view text, Json& out) {
    const auto failure = [&](const Json::parse_error& error) {
        // `byte` counts the characters read up to and including the offending one.
        const std::size_t offset = std::min(error.byte > 0 ? error.byte - 1 : 0, text.size());
        return JsonResult::Fail("invalid JSON at " + Position(text, offset) + ": " +
                                ParseReason(error.what()));
    };
    if (const std::optional<std::size_t> deep = TooDeepAt(text, kJsonMaxDepth)) {
        // A fault before the place the text grows too deep is the one to report. The text up to
        // there never parses whole: it ends inside an open array or object.
        try {
            // Parsed only for the exception it may throw; the result is dropped. The prefix stops
            // just before the bracket that goes too deep, so its own nesting stays within the
            // limit.
            const Json prefix = Json::parse(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*deep));
        } catch (const Json::parse_error& error) {
            // Running out of input is reported at offset *deep, which is not below it and so falls
            // through to the depth message. Only a fault earlier in the text is reported instead.
            if (error.byte > 0 && error.byte - 1 < *deep) return failure(error);
        } catch (const std::exception&) {
        }
        return JsonResult::Fail("invalid JSON at " + Position(text, *deep) +
                                ": arrays and objects nested more than " + std::to_string(kJsonMaxDepth) +
                                " deep");
    }
    // The parse_error handler must come first, as the general one would catch it too. The general
    // one takes faults without a position, such as a number too large for a double.
    try {
        out = Json::parse(text.begin(), text.end());
        return {};
    } catch (const Json::parse_error& error) {
        return failure(error);
    } catch (const std::exception& error) {
        return JsonResult::Fail(std::string("invalid JSON: ") + error.what());
    }
}

// Pretty output indents by four spaces; -1 puts everything on one line, the form JsonValueError
// uses in messages.
std::string DumpJson(const Json& json, bool pretty) {
    // Replace rather than throw on strings that are not valid UTF-8.
    return json.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

Json FloatToJson(float value) {
    // NaN and infinity have no decimal form to shorten. They stay in the tree as doubles, and
    // nlohmann writes them as null.
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto written = FloatToChars(buffer, buffer + sizeof buffer, value);
    // Starts as the plainly widened value, which remains the result if formatting fails. Otherwise
    // 0.1f is written as "0.1" and read back as the double 0.1, not 0.10000000149011612.
    double shortest = value;
    if (written.ec == std::errc()) FloatFromChars(buffer, written.ptr, shortest);
    return shortest;
}

}  // namespace platform
