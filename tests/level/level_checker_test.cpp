// The level checker: every fault of a file at once, each named and with a suggestion.
#include "level/level_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Corvane::Tools::LevelEditor;

// A small reference in the shape the real one has: a block with parameters, a parameterless
// obstacle and the finish every level needs once.
std::vector<TemplateReference> Reference() {
    TemplateReference block;
    block.record.name = "LevelBlock";
    block.built = true;
    block.parameters = {
        {{.name = "health", .min = 1.0, .max = 1000.0}, "number", "10.0"},
        {{.name = "myColor", .values = {"GREEN", "YELLOW", "PURPLE"}}, "enum", "0"},
        {{.name = "isRightMove"}, "bool", "false"},
    };
    TemplateReference obstacle;
    obstacle.record.name = "ObstacleSaw";
    obstacle.built = true;
    TemplateReference finish;
    finish.record = {.name = "Finish", .required = true, .unique = true};
    finish.built = true;
    return {block, obstacle, finish};
}

std::string Object(const std::string& name, const std::string& params = "{}", float x = 0.0f, float z = 10.0f,
                   const std::string& extra = "") {
    std::string escaped;
    for (char c : params)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"Object\": \"" + name + "\", \"ParametersJSON\": \"" + escaped +
           "\", \"RootTransfrom\": {\"LocalPosition\": {\"x\": " + std::to_string(x) +
           ", \"y\": 0, \"z\": " + std::to_string(z) + "}}" + extra + "}";
}

std::string Level(const std::vector<std::string>& objects, bool withFinish = true) {
    std::string list;
    for (const std::string& o : objects)
        list += (list.empty() ? "" : ", ") + o;
    if (withFinish) list += std::string(list.empty() ? "" : ", ") + Object("Finish", "", 0.0f, 80.0f);
    return "{\"levelObjects\": [" + list + "]}";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (const LevelDiagnostic& d : LevelChecker(Reference()).Check(text))
        lines.push_back(d.ToString("Level 9.json"));
    return lines;
}

TEST(LevelChecker, NamesEachFaultWithItsPlaceAndASuggestion) {
    struct Case {
        const char* what;
        std::string level;
        std::string expected;  // the one line the checker must print
    };
    const std::vector<Case> cases = {
        {"parameter typo", Level({Object("LevelBlock", R"({"helth": 5})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.helth: error: unknown parameter; did you "
         "mean \"health\"?"},
        {"member typo", Level({Object("ObstacleSaw", "", 0.0f, 10.0f, R"(, "RootTransform": {})")}),
         "Level 9.json: levelObjects[0] (ObstacleSaw).RootTransform: error: unknown member; did you mean "
         "\"RootTransfrom\"?"},
        {"top-level typo", R"({"levelObject": [], "levelObjects": [)" + Object("Finish") + "]}",
         "Level 9.json: levelObject: error: unknown top-level key; did you mean \"levelObjects\"?"},
        {"vector member",
         Level({Object("ObstacleSaw", "", 0.0f, 10.0f, R"(, "ChildTransfrom": {"LocalScale": {"X": 2}})")}),
         "Level 9.json: levelObjects[0] (ObstacleSaw).ChildTransfrom.LocalScale.X: error: unknown member; "
         "did you "
         "mean \"x\"?"},
        {"enum out of range", Level({Object("LevelBlock", R"({"myColor": 7})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.myColor: error: 7 is not one of the "
         "values "
         "(0 GREEN, 1 YELLOW, 2 PURPLE)"},
        {"enum one past the last", Level({Object("LevelBlock", R"({"myColor": 3})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.myColor: error: 3 is not one of the "
         "values (0 GREEN, 1 YELLOW, 2 PURPLE)"},
        {"negative health", Level({Object("LevelBlock", R"({"health": -5})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.health: error: -5 is out of range (1 … "
         "1000)"},
        {"wrong type", Level({Object("LevelBlock", R"({"isRightMove": 1})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.isRightMove: error: expected true or "
         "false, "
         "found 1"},
        {"fraction for an enum", Level({Object("LevelBlock", R"({"myColor": 1.5})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.myColor: error: expected a whole number, "
         "found 1.5"},
        {"parameters for a template without any", Level({Object("ObstacleSaw", R"({"speed": 2})")}),
         "Level 9.json: levelObjects[0] (ObstacleSaw).ParametersJSON: error: ObstacleSaw takes no "
         "parameters"},
        {"wrong case", Level({Object("levelblock")}),
         "Level 9.json: levelObjects[0] (levelblock).Object: error: no template named \"levelblock\"; did "
         "you "
         "mean \"LevelBlock\"?"},
        {"misspelt template", Level({Object("ObstacelSaw")}),
         "Level 9.json: levelObjects[0] (ObstacelSaw).Object: error: no template named \"ObstacelSaw\"; did "
         "you "
         "mean \"ObstacleSaw\"?"},
        {"no finish", Level({Object("ObstacleSaw")}, false),
         "Level 9.json: error: no Finish: every level needs one"},
        {"inactive finish", Level({Object("Finish", "", 0.0f, 80.0f, R"(, "ActiveSelf": false)")}, false),
         "Level 9.json: levelObjects[0] (Finish).ActiveSelf: error: an inactive Finish can never be reached"},
        {"finish scaled 0",
         R"({"levelObjects": [{"Object": "Finish", "RootTransfrom": {"LocalScale": {"x": 1, "y": 0, "z": 1}}}]})",
         "Level 9.json: levelObjects[0] (Finish).RootTransfrom.LocalScale.y: error: scale 0 leaves no Finish "
         "to "
         "reach (at least 0.01, at most 1000)"},
        {"finish scaled 3e38",
         R"({"levelObjects": [{"Object": "Finish", "RootTransfrom": {"LocalScale": {"x": 3e38, "y": 1, "z": 1}}}]})",
         "Level 9.json: levelObjects[0] (Finish).RootTransfrom.LocalScale.x: error: scale 3e+38 leaves no "
         "Finish "
         "to reach (at least 0.01, at most 1000)"},
        {"two finishes", Level({Object("Finish", "", 0.0f, 40.0f)}),
         "Level 9.json: error: Finish placed 2 times (levelObjects[0], levelObjects[1]): a level holds only "
         "one"},
        {"off the track", Level({Object("ObstacleSaw", "", 4.5f)}),
         "Level 9.json: levelObjects[0] (ObstacleSaw).RootTransfrom.LocalPosition.x: warning: x 4.5 is off "
         "the "
         "track (x -3.3 … 3.3)"},
        {"behind the start", Level({Object("ObstacleSaw", "", 0.0f, -3.0f)}),
         "Level 9.json: levelObjects[0] (ObstacleSaw).RootTransfrom.LocalPosition.z: warning: z -3 is behind "
         "the "
         "start (the runner starts at z 0)"},
        {"member of the wrong type",
         Level({Object("ObstacleSaw", "", 0.0f, 10.0f, R"(, "ActiveSelf": "yes")")}),
         "Level 9.json: levelObjects[0] (ObstacleSaw): error: ActiveSelf: expected a boolean, found a "
         "string"},
        {"parameters that are not JSON", Level({Object("LevelBlock", "{health: 5}")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON: error: "},
        // Values are shown by kind and size: a file may hold huge or deeply nested ones.
        {"an array for a number", Level({Object("LevelBlock", R"({"health": [[1, 2], [3]]})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.health: error: expected a number, found "
         "an array of 2 elements"},
        // Both once overflowed the stack: the checker wrote out the whole value.
        {"parameters nested 100,000 deep",
         Level({Object("LevelBlock", "{\"health\": " + std::string(100000, '['))}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON: error: invalid JSON at line 1, column "
         "139: "
         "arrays and objects nested more than 128 deep"},
        {"a member nested 100,000 deep",
         Level({Object("ObstacleSaw", "", 0.0f, 10.0f, ", \"Deep\": " + std::string(100000, '['))}),
         "Level 9.json: error: invalid JSON at line 1, column "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = Lines(c.level);
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("nothing reported") : lines[0]);
        if (c.expected.back() == ' ')
            EXPECT_EQ(lines[0].rfind(c.expected, 0), 0u) << lines[0];
        else
            EXPECT_EQ(lines[0], c.expected);
    }
}

TEST(LevelChecker, ReportsEveryFaultOfAFileAtOnce) {
    const std::string level = Level({Object("LevelBlock", R"({"helth": 5, "myColor": 9})"),
                                     Object("Obstacle"), Object("ObstacleSaw", "", -7.0f)},
                                    false);
    const std::vector<LevelDiagnostic> found = LevelChecker(Reference()).Check(level);
    std::vector<std::string> where;
    for (const LevelDiagnostic& d : found)
        where.push_back(d.where);
    EXPECT_EQ(where,
              (std::vector<std::string>{"levelObjects[0] (LevelBlock).ParametersJSON.helth",
                                        "levelObjects[0] (LevelBlock).ParametersJSON.myColor",
                                        "levelObjects[1] (Obstacle).Object",
                                        "levelObjects[2] (ObstacleSaw).RootTransfrom.LocalPosition.x", ""}));
    EXPECT_FALSE(found[3].isError());

    // A clean level says nothing, and broken JSON is one error naming the place.
    EXPECT_TRUE(Lines(Level({Object("LevelBlock", R"({"health": 30, "myColor": 2})")})).empty());
    const std::vector<std::string> broken = Lines("{\"levelObjects\": [");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("line 1"), std::string::npos) << broken[0];
}

TEST(LevelChecker, SuggestsOnlyWhatIsClose) {
    const std::vector<std::string> names = {"MultiplierGate", "StairGate", "Finish"};
    EXPECT_EQ(LevelChecker::Suggest("finish", names), "Finish");
    EXPECT_EQ(LevelChecker::Suggest("StiarGate", names), "StairGate");
    EXPECT_EQ(LevelChecker::Suggest("Banana", names), "");
    // A third of the typed name's letters may differ (two for a short one), not one more.
    struct Case {
        const char* typed;
        const char* suggested;
    };
    for (const Case& c :
         {Case{"Fxnxsh", "Finish"}, Case{"Fxxxsh", ""}, Case{"StaXXXate", "StairGate"}, Case{"StXXXXate", ""},
          Case{"MultiplierXXXX", "MultiplierGate"}, Case{"MultiplieXXXXX", ""}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LevelChecker::Suggest(c.typed, names), c.suggested);
    }
}

}  // namespace
