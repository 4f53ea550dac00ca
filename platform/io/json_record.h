#pragma once
// JSON records with their documents: everything of json_codec.h, plus the document type itself
// (nlohmann's ordered JSON) for code that builds or inspects whole documents, e.g. to nest a
// record inside a larger one. Headers that only declare or load records include json_fields.h or
// json_codec.h instead; this one brings in the whole JSON library.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <utility>

#include "platform/io/json_codec.h"

namespace platform {

using Json = nlohmann::ordered_json;

// The views of a document's values.
struct JsonAccess {
    static JsonView View(const Json& json) { return JsonView(&json); }
    static JsonSlot Slot(Json& json) { return JsonSlot(&json); }
    static const Json& Node(JsonView view) { return *static_cast<const Json*>(view.node_); }
    static Json& Node(JsonSlot slot) { return *static_cast<Json*>(slot.node_); }
};

// Arrays and objects may nest this deep in a parsed text and no deeper: what is written or copied
// out of a document recurses once per level. Far beyond any record or level file.
inline constexpr std::size_t kJsonMaxDepth = 128;

// Text <-> document. Parse errors name the line and column of the fault, a text nested deeper
// than kJsonMaxDepth included.
JsonResult ParseJson(std::string_view text, Json& out);
std::string DumpJson(const Json& json, bool pretty = true);

// A float stored through its shortest decimal form, so 1.65f saves as 1.65, not 1.649999976158142.
Json FloatToJson(float value);

// Any supported value as a JSON value, e.g. to nest a record inside a larger document.
template <typename T>
Json ToJsonValue(const T& value) {
    Json out;
    WriteJsonValue(value, JsonAccess::Slot(out));
    return out;
}

// Loads onto `value` in place (see json_codec.h); on error `value` is left unchanged.
template <typename T>
JsonResult FromJsonValue(const Json& json, T& value) {
    return FromJsonView(JsonAccess::View(json), value);
}

}  // namespace platform
