/*
 * Checks that records described by a tuple of Field entries survive the trip to JSON text and
 * back, and that text which does not fit is refused with an exact message. Each record struct has
 * a Fields() that pairs JSON keys with member pointers, and reading and writing go by those pairs.
 * The round-trip, overlay and number-error tests share Unusual(), a record whose members all
 * differ from their defaults, so a value skipped, reset or half applied shows up in a plain
 * comparison. The last test exercises the parser alone, with nesting around its depth limit.
 */
#include "platform/io/json_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using platform::Field;

// The values are spelled out because the JSON holds the number, not the name: Bouncy is saved as
// 1, and 7 loads as Heavy although it is only the third entry.
enum class Kind { Plain = 0, Bouncy = 1, Heavy = 7 };

struct TransformInfo {
    glm::vec3 LocalPosition{0.0f};
    glm::quat LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 LocalScale{1.0f};
    bool operator==(const TransformInfo&) const = default;
    // Pairs each JSON key with the member it fills. Nothing checks the key against the member's
    // name, so a typing slip here changes the file format instead of failing to compile.
    static constexpr auto Fields() {
        return std::make_tuple(Field("LocalPosition", &TransformInfo::LocalPosition),
                               Field("LocalRotation", &TransformInfo::LocalRotation),
                               Field("LocalScale", &TransformInfo::LocalScale));
    }
};

// One placed object as the level text spells it. Transfrom is part of the format: a key without a
// matching field is ignored, so changing the spelling on one side alone would quietly leave the
// transform at its defaults.
struct LevelObject {
    std::string Object;
    bool ActiveSelf = true;
    // Holds a whole JSON document as a string value. Loading the level only unescapes it; a second
    // FromJsonOverwrite call on this text applies it to another record.
    std::string ParametersJSON;
    TransformInfo RootTransfrom;
    // Stays empty when the key is absent and is emptied by null. An object given for an empty one
    // starts from TransformInfo's defaults.
    std::optional<TransformInfo> ChildTransfrom;
    bool operator==(const LevelObject&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("Object", &LevelObject::Object),
                               Field("ActiveSelf", &LevelObject::ActiveSelf),
                               Field("ParametersJSON", &LevelObject::ParametersJSON),
                               Field("RootTransfrom", &LevelObject::RootTransfrom),
                               Field("ChildTransfrom", &LevelObject::ChildTransfrom));
    }
};

struct LevelData {
    std::vector<LevelObject> levelObjects;
    bool operator==(const LevelData&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("levelObjects", &LevelData::levelObjects));
    }
};

struct Wave {
    int count = 1;
    float delay = 0.5f;
    bool operator==(const Wave&) const = default;
    static constexpr auto Fields() {
        return std::make_tuple(Field("count", &Wave::count), Field("delay", &Wave::delay));
    }
};

// One field of every supported kind.
struct Everything {
    bool active = true;
    int count = 3;
    std::int64_t big = 0;
    unsigned flags = 0;
    float speed = 1.0f;
    double precise = 0.0;
    std::string name = "gate";
    Kind kind = Kind::Plain;
    glm::vec2 tile{1.0f, 1.0f};
    glm::vec3 offset{0.0f};
    glm::vec4 color{1.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    TransformInfo transform;
    std::vector<int> lanes;
    std::vector<Wave> waves;
    std::optional<TransformInfo> child;
    bool operator==(const Everything&) const = default;
    // A member missing from this tuple is neither written nor read. A new member needs an entry
    // here and a value other than its default in Unusual(), or the round trip cannot notice its
    // loss.
    static constexpr auto Fields() {
        return std::make_tuple(Field("active", &Everything::active), Field("count", &Everything::count),
                               Field("big", &Everything::big), Field("flags", &Everything::flags),
                               Field("speed", &Everything::speed), Field("precise", &Everything::precise),
                               Field("name", &Everything::name), Field("kind", &Everything::kind),
                               Field("tile", &Everything::tile), Field("offset", &Everything::offset),
                               Field("color", &Everything::color), Field("turn", &Everything::turn),
                               Field("transform", &Everything::transform), Field("lanes", &Everything::lanes),
                               Field("waves", &Everything::waves), Field("child", &Everything::child));
    }
};

// Gives every member a value different from its default, so that one which is not written or not
// loaded makes a comparison fail. Some also strain the text form, such as the name with characters
// that need escaping.
Everything Unusual() {
    Everything e;
    e.active = false;
    e.count = -42;
    // Too large for 32 bits, so a path through int would lose it; flags below likewise lies above
    // the signed maximum of 2147483647.
    e.big = 9'000'000'000'123LL;
    e.flags = 4'000'000'000u;
    e.speed = 1.65f;
    e.precise = 0.1234567890123;
    e.name = "say \"hi\"\n\tüber";
    e.kind = Kind::Heavy;
    e.tile = {2.5f, -3.0f};
    e.offset = {-1.65f, 0.1f, 30.0f};
    e.color = {0.2f, 0.4f, 0.6f, 0.8f};
    // In glm's order w is 0.5 and x is -0.5. The squares add up to 1.125, so this is not a unit
    // rotation, and a loader that normalised it would fail the comparison.
    e.turn = glm::quat(0.5f, -0.5f, 0.25f, 0.75f);
    e.transform.LocalPosition = {1.0f, 2.0f, 3.0f};
    e.transform.LocalRotation = glm::quat(0.0f, 0.0f, 1.0f, 0.0f);
    e.transform.LocalScale = {0.3f, 0.3f, 0.3f};
    e.lanes = {-1, 0, 1};
    e.waves = {{5, 0.25f}, {7, 1.0f / 3.0f}};
    e.child = TransformInfo{{0.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f}};
    return e;
}

TEST(JsonRecord, RoundTripKeepsEveryFieldKind) {
    const Everything saved = Unusual();
    const std::string text = platform::ToJson(saved);

    Everything loaded;
    const platform::JsonResult result = platform::FromJsonOverwrite(text, loaded);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(platform::ToJson(loaded), text);

    // The same through a document built elsewhere, compact this time.
    platform::Json document = {{"version", 2}, {"record", platform::ToJsonValue(saved)}};
    const std::string compact = platform::DumpJson(document, false);
    platform::Json reread;
    ASSERT_TRUE(platform::ParseJson(compact, reread).ok());
    Everything nested;
    ASSERT_TRUE(platform::FromJsonValue(reread["record"], nested).ok());
    EXPECT_EQ(nested, saved);
}

// Each member pins one rule of the written text: float digits, a whole float, an enum as its
// number, a quaternion by named parts, and two kinds of emptiness, where an empty vector is
// written as [] and an unset optional is left out.
struct Pad {
    float Multiplier = 1.65f;
    float Range = 10.0f;
    Kind Type = Kind::Bouncy;
    glm::quat Turn{0.25f, 1.0f, 0.1f, -3.0f};  // w first in glm's constructor
    std::vector<Wave> Waves{{2, 0.5f}};
    std::vector<int> Empty;
    std::optional<int> Unset;
    static constexpr auto Fields() {
        return std::make_tuple(Field("Multiplier", &Pad::Multiplier), Field("Range", &Pad::Range),
                               Field("Type", &Pad::Type), Field("Turn", &Pad::Turn),
                               Field("Waves", &Pad::Waves), Field("Empty", &Pad::Empty),
                               Field("Unset", &Pad::Unset));
    }
};

TEST(JsonRecord, SavesPrettyTextInDeclarationOrder) {
    // Exact text, so a change in indent, key order or number format fails here. Widened to double,
    // 1.65f is about 1.64999998, yet 1.65 is expected, the shortest digits that read back as that
    // float. Turn comes out as x, y, z, w although glm's constructor takes w first.
    EXPECT_EQ(platform::ToJson(Pad{}),
              "{\n"
              "    \"Multiplier\": 1.65,\n"
              "    \"Range\": 10.0,\n"
              "    \"Type\": 1,\n"
              "    \"Turn\": {\n"
              "        \"x\": 1.0,\n"
              "        \"y\": 0.1,\n"
              "        \"z\": -3.0,\n"
              "        \"w\": 0.25\n"
              "    },\n"
              "    \"Waves\": [\n"
              "        {\n"
              "            \"count\": 2,\n"
              "            \"delay\": 0.5\n"
              "        }\n"
              "    ],\n"
              "    \"Empty\": []\n"
              "}");
    EXPECT_EQ(platform::ToJson(Pad{}, false),
              R"({"Multiplier":1.65,"Range":10.0,"Type":1,"Turn":{"x":1.0,"y":0.1,"z":-3.0,"w":0.25},)"
              R"("Waves":[{"count":2,"delay":0.5}],"Empty":[]})");
}

TEST(JsonRecord, LoadsLevelFileAndItsParametersText) {
    // The raw string keeps its backslashes, so ParametersJSON reaches the parser still escaped.
    // Parsing the level turns them into real newlines and quotes, and only then is the text a
    // document of its own. Its Extra key has no field in Pad and must be ignored.
    const char* levelFile = R"({ "levelObjects": [
      { "Object": "MultiplierGate", "ActiveSelf": false,
        "ParametersJSON": "{\n    \"Range\": 12.5,\n    \"Type\": 7,\n    \"Extra\": 1\n}",
        "RootTransfrom": { "LocalPosition": {"x": -1.65, "y": 0, "z": 30},
                           "LocalRotation": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068},
                           "LocalScale":    {"x": 1, "y": 2, "z": 1} } },
      { "Object": "Finish", "ChildTransfrom": { "LocalPosition": {"y": 4} } } ] })";
    LevelData level;
    const platform::JsonResult result = platform::FromJsonOverwrite(levelFile, level);
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_EQ(level.levelObjects.size(), 2u);

    const LevelObject& gate = level.levelObjects[0];
    EXPECT_EQ(gate.Object, "MultiplierGate");
    EXPECT_FALSE(gate.ActiveSelf);
    EXPECT_EQ(gate.RootTransfrom.LocalPosition, glm::vec3(-1.65f, 0.0f, 30.0f));
    EXPECT_EQ(gate.RootTransfrom.LocalRotation, glm::quat(0.7071068f, 0.0f, 0.7071068f, 0.0f));
    EXPECT_EQ(gate.RootTransfrom.LocalScale, glm::vec3(1.0f, 2.0f, 1.0f));
    EXPECT_FALSE(gate.ChildTransfrom.has_value());

    // Absent members of a new element come from its defaults, also inside a nested record.
    const LevelObject& finish = level.levelObjects[1];
    EXPECT_TRUE(finish.ActiveSelf);
    EXPECT_EQ(finish.RootTransfrom, TransformInfo{});
    ASSERT_TRUE(finish.ChildTransfrom.has_value());
    EXPECT_EQ(finish.ChildTransfrom->LocalPosition, glm::vec3(0.0f, 4.0f, 0.0f));
    EXPECT_EQ(finish.ChildTransfrom->LocalScale, glm::vec3(1.0f));

    // The parameters overlay the authored values: named members set, the rest kept.
    Pad authored;
    // Differs from Pad's own 1.65, so the last check can tell a kept value from one reset to its
    // default.
    authored.Multiplier = 3.0f;
    ASSERT_TRUE(platform::FromJsonOverwrite(gate.ParametersJSON, authored).ok());
    EXPECT_EQ(authored.Range, 12.5f);
    EXPECT_EQ(authored.Type, Kind::Heavy);
    EXPECT_EQ(authored.Multiplier, 3.0f);
}

// expectedChange is applied to a fresh Unusual(), so a case states only what the JSON should
// alter, and the full comparison covers everything it should leave alone.
struct OverlayCase {
    const char* json;
    std::function<void(Everything&)> expectedChange;
};

TEST(JsonRecord, OverlaySetsPresentMembersOnly) {
    // Objects are merged member by member, nested ones included: y 9 in LocalPosition keeps x 1
    // and z 3, and the child that gets x 5 keeps its other scales at 2. Keys without a field are
    // skipped whatever they hold.
    const OverlayCase cases[] = {
        {R"({})", [](Everything&) {}},
        {R"({"unknown": [1, 2], "speed": 2, "alsoUnknown": {"x": 1}})",
         [](Everything& e) { e.speed = 2.0f; }},
        {R"({"transform": {"LocalPosition": {"y": 9}, "Nope": 1}})",
         [](Everything& e) { e.transform.LocalPosition.y = 9.0f; }},
        {R"({"turn": {"w": 0}, "color": {"w": 0.5}})",
         [](Everything& e) {
             e.turn.w = 0.0f;
             e.color.w = 0.5f;
         }},
        // Arrays replace the whole vector; each element starts from its defaults.
        {R"({"waves": [{"delay": 2}], "lanes": []})",
         [](Everything& e) {
             e.waves = {Wave{1, 2.0f}};
             e.lanes.clear();
         }},
        {R"({"child": {"LocalScale": {"x": 5}}})", [](Everything& e) { e.child->LocalScale.x = 5.0f; }},
        {R"({"child": null})", [](Everything& e) { e.child.reset(); }},
        // Whole numbers may carry a decimal point; floats take integers.
        {R"({"count": 10.0, "big": -9007199254740993, "flags": 4294967295, "precise": 7})",
         [](Everything& e) {
             e.count = 10;
             // One more in size than 2 to the 53rd, which a double cannot represent, so the digits
             // have to be read as an integer without passing through a double.
             e.big = -9007199254740993LL;
             e.flags = 4294967295u;
             e.precise = 7.0;
         }},
        {R"({"kind": 1, "active": true, "name": ""})",
         [](Everything& e) {
             e.kind = Kind::Bouncy;
             e.active = true;
             e.name.clear();
         }},
    };
    for (const OverlayCase& c : cases) {
        SCOPED_TRACE(c.json);
        Everything record = Unusual();
        Everything expected = Unusual();
        c.expectedChange(expected);
        const platform::JsonResult result = platform::FromJsonOverwrite(c.json, record);
        ASSERT_TRUE(result.ok()) << result.error();
        EXPECT_EQ(record, expected);
    }
}

struct ErrorCase {
    const char* json;
    const char* error;
};

// Every case names a valid member first: nothing of it may be applied.
TEST(JsonRecord, ErrorNamesTheFaultAndLeavesRecordUnchanged) {
    // Paths count elements from zero, so a fault in the third object reads levelObjects[2]. In the
    // first case the stray bracket is at column 25: four spaces, 19 characters up to the comma and
    // one more space come before it.
    const ErrorCase levelCases[] = {
        {"{ \"levelObjects\": [\n    {\"Object\": \"Enemy\"},\n    {\"Object\": \"Enemy\", ]\n] }",
         "invalid JSON at line 3, column 25: syntax error while parsing object key - unexpected ']'; "
         "expected string literal"},
        {R"({"levelObjects": [{}, {}, {"Object": "Enemy", "ActiveSelf": "yes"}]})",
         "levelObjects[2].ActiveSelf: expected a boolean, found a string"},
        {R"({"levelObjects": [{"RootTransfrom": {"LocalScale": {"x": 2, "y": true}}}]})",
         "levelObjects[0].RootTransfrom.LocalScale.y: expected a number, found a boolean"},
        {R"({"levelObjects": [{"Object": "Enemy"}, {"ChildTransfrom": [1]}]})",
         "levelObjects[1].ChildTransfrom: expected an object, found an array"},
        {R"({"levelObjects": {}})", "levelObjects: expected an array, found an object"},
        {R"([{"levelObjects": []}])", "top level: expected an object, found an array"},
        {R"("levelObjects")", "top level: expected an object, found a string"},
        {"",
         "invalid JSON at line 1, column 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
    };
    for (const ErrorCase& c : levelCases) {
        SCOPED_TRACE(c.json);
        LevelData level;
        // Three elements and a marked name give the failed load something to disturb: clearing the
        // vector or overwriting its elements would break the comparison with before.
        level.levelObjects.resize(3);
        level.levelObjects[0].Object = "Kept";
        const LevelData before = level;
        const platform::JsonResult result = platform::FromJsonOverwrite(c.json, level);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(level, before);
    }

    // An integer field takes 10.0 in the overlay test but refuses 1.5: the value must be whole and
    // within the member's range. 3000000000 passes the int limit of 2147483647, and 1e39 fits a
    // double but not a float, whose largest value is about 3.4e38.
    const ErrorCase numberCases[] = {
        {R"({"speed": 2, "count": "3"})", "count: expected an integer, found a string"},
        {R"({"speed": 2, "count": 1.5})",
         "count: expected an integer from -2147483648 to 2147483647, found 1.5"},
        {R"({"speed": 2, "count": 3000000000})",
         "count: expected an integer from -2147483648 to 2147483647, found 3000000000"},
        {R"({"speed": 2, "flags": -1})", "flags: expected an integer from 0 to 4294967295, found -1"},
        {R"({"speed": 2, "kind": "Heavy"})", "kind: expected an integer, found a string"},
        {R"({"speed": 2, "active": 1})", "active: expected a boolean, found a number"},
        {R"({"speed": 2, "offset": {"x": "1"}})", "offset.x: expected a number, found a string"},
        {R"({"speed": 2, "name": null})", "name: expected a string, found null"},
        {R"({"speed": 2, "waves": [{"count": 1}, {"delay": [0]}]})",
         "waves[1].delay: expected a number, found an array"},
        // Past a float's range: no member silently becomes infinite.
        {R"({"speed": 1e39})", "speed: expected a number from -3.40282e+38 to 3.40282e+38, found 1e+39"},
        {R"({"speed": 2, "offset": {"x": 1, "y": -1.6e76}})",
         "offset.y: expected a number from -3.40282e+38 to 3.40282e+38, found -1.6e+76"},
    };
    for (const ErrorCase& c : numberCases) {
        SCOPED_TRACE(c.json);
        // speed is 1.65 here, and all cases but the 1e39 one put a valid speed of 2 before the
        // fault, so a loader that wrote members as it went would leave 2 behind.
        Everything record = Unusual();
        const platform::JsonResult result = platform::FromJsonOverwrite(c.json, record);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.error);
        EXPECT_EQ(record, Unusual());
    }
}

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Writing out or copying a document recurses once per level: text nested deeper than the limit is
// refused, with its place, before anything is built of it.
TEST(JsonRecord, TextNestedTooDeepIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // empty: parses
    };
    const std::string limit = std::to_string(platform::kJsonMaxDepth);
    const std::string tooDeep = "arrays and objects nested more than " + limit + " deep";
    // The place reported is that of the first opener past the limit, which these columns put at
    // 128 levels. With one [ per level that is column 129. An object opener here is six
    // characters, so 128 of them end at column 768 and the next starts at 769. On the later line
    // the enclosing object already takes one level, so the 128th [ is too deep: four spaces plus
    // 128 give column 132.
    const std::vector<Case> cases = {
        {"at the limit", Repeat("[", platform::kJsonMaxDepth) + Repeat("]", platform::kJsonMaxDepth), ""},
        {"one past it", Repeat("[", platform::kJsonMaxDepth + 1) + Repeat("]", platform::kJsonMaxDepth + 1),
         "invalid JSON at line 1, column 129: "},
        {"objects count too", Repeat("{\"a\": ", 129) + "1" + Repeat("}", 129),
         "invalid JSON at line 1, column 769: "},
        {"a hostile file, unclosed", Repeat("[", 100000), "invalid JSON at line 1, column 129: "},
        {"on a later line", "{\n  \"deep\":\n    " + Repeat("[", 200),
         "invalid JSON at line 3, column 132: "},
        {"brackets in strings are text", "[\"" + Repeat("[{", 200) + "\\\"[\"]", ""},
        {"a syntax error before is that error", "[1,,]" + Repeat("[", 200),
         "invalid JSON at line 1, column 4: syntax error"},
        {"a syntax error after is not reached", Repeat("[", 200) + "1,,",
         "invalid JSON at line 1, column 129: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Json json;
        const platform::JsonResult result = platform::ParseJson(c.text, json);
        if (*c.error == '\0') {
            EXPECT_TRUE(result.ok()) << result.error();
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().rfind(c.error, 0), 0u) << result.error();
        const bool nested = result.error().find(tooDeep) != std::string::npos;
        // Of the failing cases, only the one with the early syntax error must not mention depth:
        // the parser meets its second comma at column 4, before the long run of brackets.
        EXPECT_EQ(nested, std::string_view(c.what) != "a syntax error before is that error")
            << result.error();
    }
}

}  // namespace
