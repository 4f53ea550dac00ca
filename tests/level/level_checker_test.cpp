// The level checker: every fault of a file at once, each named and with a suggestion.
#include "level/level_checker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Corvane::Tools::LevelEditor;

// A small reference in the shape the real one has: a block with parameters, a parameterless
// obstacle, the finish every level needs once, and the templates the rules between objects are
// about: a stair gate and its machine, a power gate, an enemy and a pick-up.
std::vector<TemplateReference> Reference() {
    TemplateReference block;
    block.record.name = "LevelBlock";
    block.built = true;
    // Each entry is the parameter's rule, its type and its default as text. An enum is written in
    // a level as the index into values, so myColor takes 0 … 2 and 3 is already out of range. The
    // order of the parameters matters too: the message for a name nothing is near lists them as
    // they stand here.
    block.parameters = {
        {{.name = "health", .min = 1.0, .max = 1000.0}, "number", "10.0"},
        {{.name = "myColor", .values = {"GREEN", "YELLOW", "PURPLE"}}, "enum", "0"},
        {{.name = "isRightMove"}, "bool", "false"},
    };
    // Half sizes about the object's origin: a block at x 0, z 10 covers x -0.60 … 0.60 and z 9.40
    // … 10.60, the figures the overlap messages print.
    block.record.footprint = {.halfWidth = 0.6f, .halfDepth = 0.6f};
    // slideBy names the bool parameter that switches the slide on; slideFrom and slideTo are the x
    // positions it runs between.
    block.record.motion = {.slideBy = "isRightMove", .slideFrom = -1.8f, .slideTo = 1.8f};
    // A centre and half extents: the block reaches from 0 to 1.2 above its origin. At y -2 its top
    // is at -0.8, so all of it is under the track, an error; at y -0.5 the top is still at 0.7, so
    // it is only sunk, a warning.
    block.measured = platform::Bounds{glm::vec3(0.0f, 0.6f, 0.0f), glm::vec3(0.6f)};
    // It has no parameters on purpose: a key in its ParametersJSON gets one message about the
    // whole object instead of an unknown-parameter line with a suggestion.
    TemplateReference obstacle;
    obstacle.record.name = "ObstacleSaw";
    obstacle.record.footprint = {.halfWidth = 0.9f, .halfDepth = 0.9f};
    obstacle.built = true;
    // The round footprint is what the money case needs: money at x 1.5 covers 0.9 … 2.1, well
    // inside this 2.6 half width, and still gets no message, while money inside the square block
    // is an error.
    TemplateReference turning;
    turning.record = {.name = "ObstacleCylinder",
                      .footprint = {.halfWidth = 2.6f, .halfDepth = 2.6f, .round = true}};
    turning.built = true;
    // required brings the message for a level without a Finish, unique the one for a level with
    // two. Since the Finish is required, Level() below adds one unless told not to.
    TemplateReference finish;
    finish.record = {.name = "Finish", .required = true, .unique = true};
    finish.built = true;

    // Shared by both gates. slideOverridesPath means that a gate with isRightMove set ignores its
    // path, so canMove with no points gets no message then; without the slide, the same canMove
    // needs at least two points. The slide's ends are track positions, not offsets: a gate of half
    // width 1.6 sweeps from -1.65 − 1.6 = -3.25 to 1.55 + 1.6 = 3.15.
    const LevelMotion gateMotion{.slideBy = "isRightMove",
                                 .slideFrom = -1.65f,
                                 .slideTo = 1.55f,
                                 .pathBy = "canMove",
                                 .pathPoints = "splinePoints",
                                 .pathType = "SplineType",
                                 .slideOverridesPath = true};
    TemplateReference stairGate;
    // The link ties a gate to the StairSequence with the same machineID. From it come the four
    // link messages: no machine of that number, several of them, a machine standing before its
    // gate, and a machine no gate sends to.
    stairGate.record = {.name = "StairGate",
                        .footprint = {.halfWidth = 1.6f, .halfDepth = 0.25f},
                        .motion = gateMotion,
                        .link = {.parameter = "machineID", .target = "StairSequence"}};
    stairGate.built = true;
    stairGate.parameters = {
        {{.name = "machineID"}, "integer", "0"},
        {{.name = "isRightMove"}, "bool", "false"},
        {{.name = "canMove"}, "bool", "false"},
        {{.name = "splinePoints"}, "array", "[]"},
        {{.name = "SplineType", .values = {"CatmullRom", "BSpline", "Bezier", "Linear"}}, "enum", "0"}};
    // The other end of the gate's link, so its parameter must carry the same name, machineID.
    TemplateReference machine;
    machine.record.name = "StairSequence";
    machine.built = true;
    machine.parameters = {{{.name = "machineID"}, "integer", "0"}};
    TemplateReference powerGate;
    // selectedValue.values runs parallel to the values of the selector enum: Type 0 FIRERATE reads
    // FireRate and Type 1 RANGE reads Range. Changing the order of one list without the other
    // would make the checker complain about the value that is in use.
    powerGate.record = {.name = "MultiplierGate",
                        .footprint = {.halfWidth = 1.6f, .halfDepth = 0.3f},
                        .motion = gateMotion,
                        .selectedValue = {.selector = "Type", .values = {"FireRate", "Range"}}};
    powerGate.built = true;
    // These defaults reach the output as written: with Type 1 and only FireRate set, the message
    // says the gate shows Range 10.0. Once Range is set as well, the unused FireRate passes
    // without a message.
    powerGate.parameters = {
        {{.name = "FireRate"}, "number", "10.0"},
        {{.name = "Range"}, "number", "10.0"},
        {{.name = "Type", .values = {"FIRERATE", "RANGE"}}, "enum", "0"},
        {{.name = "isRightMove"}, "bool", "false"},
        {{.name = "canMove"}, "bool", "false"},
        {{.name = "splinePoints"}, "array", "[]"},
        {{.name = "SplineType", .values = {"CatmullRom", "BSpline", "Bezier", "Linear"}}, "enum", "0"}};
    TemplateReference enemy;
    // enabledBy is a master switch over both ways of moving, which is why the path cases below set
    // isMove as well as isBezierMove. Unlike the gates, the enemy has no slideOverridesPath.
    enemy.record = {.name = "Enemy",
                    .footprint = {.halfWidth = 0.6f, .halfDepth = 0.6f},
                    .motion = {.enabledBy = "isMove",
                               .slideBy = "isRightMove",
                               .slideFrom = -1.8f,
                               .slideTo = 1.8f,
                               .pathBy = "isBezierMove",
                               .pathPoints = "splinePoints"}};
    enemy.built = true;
    // alsoCalled covers wrong names that spelling can't connect: "health" is too far from "HP" for
    // a suggestion by letters, but is listed here and so still leads to it.
    enemy.parameters = {{{.name = "HP", .alsoCalled = {"health", "hitPoints"}}, "number", "3.0"},
                        {{.name = "isMove"}, "bool", "false"},
                        {{.name = "isRightMove"}, "bool", "false"},
                        {{.name = "isBezierMove"}, "bool", "false"},
                        {{.name = "splinePoints"}, "array", "[]"}};
    TemplateReference money;
    // pickUp sets money apart from obstacles: it may stand where a round obstacle turns, but not
    // inside a solid block.
    money.record = {.name = "Money", .footprint = {.halfWidth = 0.6f, .halfDepth = 0.6f}, .pickUp = true};
    money.built = true;
    return {block, obstacle, turning, finish, stairGate, machine, powerGate, enemy, money};
}

std::string Object(const std::string& name, const std::string& params = "{}", float x = 0.0f, float z = 10.0f,
                   const std::string& extra = "") {
    // The parameters are JSON inside a JSON string, so their quotes need a backslash. Nothing else
    // is escaped: a backslash or a line break in params would go into the level as it is and
    // change what the outer parser reads.
    std::string escaped;
    for (char c : params)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    // The defaults, x 0 and z 10, lie on the track, past the start and short of the Finish at z
    // 80, so an object brings no message of its own. extra is pasted in after the transform and
    // has to begin with its own comma. RootTransfrom is the spelling the format uses; the correct
    // one is reported as an unknown member.
    return "{\"Object\": \"" + name + "\", \"ParametersJSON\": \"" + escaped +
           "\", \"RootTransfrom\": {\"LocalPosition\": {\"x\": " + std::to_string(x) +
           ", \"y\": 0, \"z\": " + std::to_string(z) + "}}" + extra + "}";
}

std::string Level(const std::vector<std::string>& objects, bool withFinish = true) {
    std::string list;
    for (const std::string& o : objects)
        list += (list.empty() ? "" : ", ") + o;
    // Added last, so the objects under test keep their indices from 0, as the expected lines name
    // them. Cases about a missing, inactive or scaled Finish leave it out; the one with two
    // finishes relies on it as the second.
    if (withFinish) list += std::string(list.empty() ? "" : ", ") + Object("Finish", "", 0.0f, 80.0f);
    return "{\"levelObjects\": [" + list + "]}";
}

// An object with its whole root transform written out.
std::string Posed(const std::string& name, const std::string& params, const std::string& position,
                  const std::string& scale = R"({"x": 1, "y": 1, "z": 1})") {
    // Object() can only set x and z; this one is for cases about height and scale. The same
    // quoting applies to params, while position and scale are pasted in as raw JSON.
    std::string escaped;
    for (char c : params)
        escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
    return "{\"Object\": \"" + name + "\", \"ParametersJSON\": \"" + escaped +
           "\", \"RootTransfrom\": {\"LocalPosition\": " + position + ", \"LocalScale\": " + scale + "}}";
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // The checker works on the text alone; the file name is given only to ToString, which puts it
    // in front of the line. A fresh checker and reference for each call keep the cases
    // independent.
    for (const LevelDiagnostic& d : LevelChecker(Reference()).Check(text))
        lines.push_back(d.ToString("Level 9.json"));
    return lines;
}

TEST(LevelChecker, NamesEachFaultWithItsPlaceAndASuggestion) {
    // Each level holds exactly one fault. Since the test demands exactly one line, a case also
    // proves that the fault does not set off a second message elsewhere.
    struct Case {
        const char* what;
        std::string level;
        std::string expected;  // the one line the checker must print
    };
    // The column in the first deep-nesting case can be worked out. It counts within the
    // parameters' own text, not the file: the key with its brace, colon and space takes 11
    // characters, so the first bracket is at column 12. The object is level 1 and the brackets
    // follow, so the 128th bracket is level 129, the first one too deep, and stands at column 11 +
    // 128 = 139.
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
        // The message is evaluated only when the check fails, but then lines may be empty, so
        // lines[0] has to be guarded. ASSERT rather than EXPECT, because the checks below read
        // lines[0].
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("nothing reported") : lines[0]);
        // An expected text that ends in a space is only the beginning of the line, used where the
        // rest is the JSON parser's own wording or position. Searching backwards from position 0
        // can match only there, so this is a starts-with test. Every other case must match in
        // full, so a complete expected line must not end in a space.
        if (c.expected.back() == ' ')
            EXPECT_EQ(lines[0].rfind(c.expected, 0), 0u) << lines[0];
        else
            EXPECT_EQ(lines[0], c.expected);
    }
}

// The rules between objects and about where each stands, one small broken level each: the one
// line the checker must print, or nothing where the level is fine.
TEST(LevelChecker, KnowsTheRulesBetweenObjects) {
    // An empty expected text means that the level is fine and must give no line at all. Those
    // cases matter as much as the others: each sits close to a broken one and shows where the rule
    // stops.
    struct Case {
        const char* what;
        std::string level;
        std::string expected;
    };
    // The same number on both sides makes a valid pair, so the cases that use both break only the
    // order, the count or the path.
    const std::string gate = R"({"machineID": 1})";
    const std::string machine = R"({"machineID": 1})";
    // Path points are offsets from the object: an enemy at z 10 with points at z 0 and 6 sweeps
    // 9.40 … 16.60 and meets the block at z 14. The one that turns away starts at x 1.6, heads for
    // x -1.6 at z 14 and is back at x 1.6 by z 18, where the block covers -2.2 … -1.0 and the
    // enemy 1.0 … 2.2. Things that stand in each other are an error; things that only may meet as
    // they move are a warning.
    const std::vector<Case> cases = {
        {"a stair gate with no machine", Level({Object("StairGate", R"({"machineID": 2})", -1.65f, 20.0f)}),
         "Level 9.json: levelObjects[0] (StairGate).ParametersJSON.machineID: error: no StairSequence has "
         "machineID 2: what this gate collects goes nowhere (the level has no StairSequence)"},
        {"a machine before its gate",
         Level({Object("StairSequence", machine, 0.0f, 10.0f), Object("StairGate", gate, 0.0f, 20.0f)}),
         "Level 9.json: levelObjects[1] (StairGate).ParametersJSON.machineID: error: its StairSequence "
         "(levelObjects[0] (StairSequence)) stands at z 10, before this gate (z 20): the runner has passed "
         "it "
         "before the stairs arrive"},
        {"two machines of one number",
         Level({Object("StairGate", gate, 0.0f, 10.0f), Object("StairSequence", machine, 0.0f, 30.0f),
                Object("StairSequence", machine, 0.0f, 50.0f)}),
         "Level 9.json: levelObjects[0] (StairGate).ParametersJSON.machineID: error: machineID 1 names 2 "
         "StairSequences (levelObjects[1] (StairSequence), levelObjects[2] (StairSequence)): the gate sends "
         "to "
         "only one of them; give each its own number"},
        {"a machine nothing sends to", Level({Object("StairSequence", machine, 0.0f, 30.0f)}),
         "Level 9.json: levelObjects[0] (StairSequence).ParametersJSON.machineID: warning: nothing sends to "
         "machineID 1: its lanes fill only on the first level, where the basic lane fills by itself"},
        {"past the finish", Level({Object("LevelBlock", "{}", 0.0f, 90.0f)}),
         "Level 9.json: levelObjects[0] (LevelBlock).RootTransfrom.LocalPosition.z: error: z 90 is past the "
         "Finish (z 80): the run ends there, and the finish row runs on from it"},
        {"under the track", Level({Posed("LevelBlock", "{}", R"({"x": 0, "y": -2, "z": 10})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).RootTransfrom.LocalPosition.y: error: y -2 puts the "
         "whole "
         "LevelBlock under the track (its top is 1.20 above its origin): the runner and the bullets pass "
         "over "
         "it"},
        {"sunk into the track", Level({Posed("LevelBlock", "{}", R"({"x": 0, "y": -0.5, "z": 10})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).RootTransfrom.LocalPosition.y: warning: y -0.5 sinks "
         "the "
         "LevelBlock into the track (objects stand on it at y 0)"},
        {"scale 0",
         Level({Posed("LevelBlock", "{}", R"({"x": 0, "y": 0, "z": 10})", R"({"x": 1, "y": 1, "z": 0})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).RootTransfrom.LocalScale.z: error: scale 0 leaves "
         "nothing "
         "of the LevelBlock to meet (at least 0.01)"},
        {"a path of one point",
         Level(
             {Object(
                  "StairGate",
                  R"({"machineID": 1, "canMove": true, "splinePoints": [{"position": {"x": 1, "y": 0, "z": 0}}]})",
                  0.0f, 10.0f),
              Object("StairSequence", machine, 0.0f, 40.0f)}),
         "Level 9.json: levelObjects[0] (StairGate).ParametersJSON.canMove: error: canMove is set but "
         "splinePoints holds 1 point: a path needs at least two, or the object has nowhere to go"},
        {"an enemy running a path it has not",
         Level({Object("Enemy", R"({"isMove": true, "isBezierMove": true})", 0.0f, 10.0f)}),
         "Level 9.json: levelObjects[0] (Enemy).ParametersJSON.isBezierMove: error: isBezierMove is set but "
         "splinePoints holds 0 points: a path needs at least two, or the object has nowhere to go"},
        {"a path the gate ignores for its slide",
         Level({Object("MultiplierGate", R"({"isRightMove": true, "canMove": true})", 0.0f, 10.0f)}), ""},
        {"objects standing in each other",
         Level({Object("LevelBlock", "{}", 0.0f, 10.0f), Object("Enemy", "{}", 0.5f, 10.5f)}),
         "Level 9.json: levelObjects[1] (Enemy).RootTransfrom.LocalPosition: error: stands in "
         "levelObjects[0] "
         "(LevelBlock) (x -0.60 … 0.60, z 9.40 … 10.60 and x -0.10 … 1.10, z 9.90 … 11.10): one hides the "
         "other from the bullets and the runner meets both at once"},
        {"a sliding gate runs into its neighbour",
         Level({Object("MultiplierGate", R"({"isRightMove": true})", -1.65f, 20.0f),
                Object("MultiplierGate", "{}", 1.65f, 20.0f)}),
         "Level 9.json: levelObjects[1] (MultiplierGate).RootTransfrom.LocalPosition: warning: may run into "
         "levelObjects[0] (MultiplierGate) as they move (they sweep x -3.25 … 3.15, z 19.70 … 20.30 and x "
         "0.05 … 3.25, z 19.70 … 20.30)"},
        {"an enemy whose path crosses a block",
         Level(
             {Object(
                  "Enemy",
                  R"({"isMove": true, "isBezierMove": true, "splinePoints": [{"position": {"x": 0, "y": 0, "z": 0}}, {"position": {"x": 0, "y": 0, "z": 6}}]})",
                  0.0f, 10.0f),
              Object("LevelBlock", "{}", 0.0f, 14.0f)}),
         "Level 9.json: levelObjects[1] (LevelBlock).RootTransfrom.LocalPosition: warning: may run into "
         "levelObjects[0] (Enemy) as they move (they sweep x -0.60 … 0.60, z 9.40 … 16.60 and x -0.60 … "
         "0.60, "
         "z 13.40 … 14.60)"},
        // Its path's box holds the block, but the path itself is back on the other side by then.
        {"an enemy whose path turns away before a block",
         Level(
             {Object(
                  "Enemy",
                  R"({"isMove": true, "isBezierMove": true, "splinePoints": [{"position": {"x": 0, "y": 0, "z": 0}}, {"position": {"x": -3.2, "y": 0, "z": 4}}, {"position": {"x": 0, "y": 0, "z": 8}}]})",
                  1.6f, 10.0f),
              Object("LevelBlock", "{}", -1.6f, 18.0f)}),
         ""},
        {"money where a bar turns",
         Level({Object("ObstacleCylinder", "", 0.0f, 10.0f), Object("Money", "", 1.5f, 10.0f)}), ""},
        {"money inside a block",
         Level({Object("LevelBlock", "{}", 0.0f, 10.0f), Object("Money", "", 0.0f, 10.0f)}),
         "Level 9.json: levelObjects[1] (Money).RootTransfrom.LocalPosition: error: stands in "
         "levelObjects[0] "
         "(LevelBlock) (x -0.60 … 0.60, z 9.40 … 10.60 and x -0.60 … 0.60, z 9.40 … 10.60): one hides the "
         "other from the bullets and the runner meets both at once"},
        {"a power gate's value for another Type",
         Level({Object("MultiplierGate", R"({"Type": 1, "FireRate": 20})")}),
         "Level 9.json: levelObjects[0] (MultiplierGate).ParametersJSON.FireRate: error: Type is 1 RANGE, "
         "which reads Range, not FireRate: this value does nothing and the gate shows Range 10.0; set Range "
         "instead, or the Type this value is for"},
        {"a power gate's own value",
         Level({Object("MultiplierGate", R"({"Type": 1, "FireRate": 20, "Range": 5})")}), ""},
        {"an enum by its name", Level({Object("MultiplierGate", R"({"Type": "range"})")}),
         "Level 9.json: levelObjects[0] (MultiplierGate).ParametersJSON.Type: error: expected a number, "
         "found "
         "\"range\"; use 1 for RANGE"},
        {"an enum by a name it has not", Level({Object("MultiplierGate", R"({"Type": "SPEED"})")}),
         "Level 9.json: levelObjects[0] (MultiplierGate).ParametersJSON.Type: error: expected a number, "
         "found "
         "\"SPEED\"; the values are 0 FIRERATE, 1 RANGE"},
        {"another name for a parameter", Level({Object("Enemy", R"({"health": 5})")}),
         "Level 9.json: levelObjects[0] (Enemy).ParametersJSON.health: error: unknown parameter; did you "
         "mean "
         "\"HP\"?"},
        {"a member nothing is near",
         Level({Object("ObstacleSaw", "", 0.0f, 10.0f, R"(, "position": {"x": 1})")}),
         "Level 9.json: levelObjects[0] (ObstacleSaw).position: error: unknown member; the members are "
         "Object, "
         "ActiveSelf, ParametersJSON, RootTransfrom, ChildTransfrom"},
        {"a parameter nothing is near", Level({Object("LevelBlock", R"({"speed": 2})")}),
         "Level 9.json: levelObjects[0] (LevelBlock).ParametersJSON.speed: error: unknown parameter; the "
         "parameters are health, myColor, isRightMove"},
        {"no transform", Level({R"({"Object": "ObstacleSaw"})"}),
         "Level 9.json: levelObjects[0] (ObstacleSaw): warning: no RootTransfrom: it stands at the level's "
         "origin (x 0, y 0, z 0), where the runner starts, at scale 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> lines = Lines(c.level);
        if (c.expected.empty()) {
            // front() on an empty vector would be undefined, but the streamed part runs only when
            // the check fails, and then there is at least one line to show.
            EXPECT_TRUE(lines.empty()) << lines.front();
            continue;
        }
        // With more than one line the message shows the first and the last, which is usually
        // enough to see which extra rule fired.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? std::string("nothing reported")
                                                      : lines[0] + "\n" + lines.back());
        EXPECT_EQ(lines[0], c.expected);
    }
}

TEST(LevelChecker, ReportsEveryFaultOfAFileAtOnce) {
    // Five faults in one text: a misspelt parameter and an enum index past 2 in the same object,
    // an unknown template, an x beyond -3.3, and no Finish, as the last argument turns it off.
    const std::string level = Level({Object("LevelBlock", R"({"helth": 5, "myColor": 9})"),
                                     Object("Obstacle"), Object("ObstacleSaw", "", -7.0f)},
                                    false);
    // Calls the checker directly instead of through Lines(), because the test needs the separate
    // fields of each diagnostic, not the printed line.
    const std::vector<LevelDiagnostic> found = LevelChecker(Reference()).Check(level);
    std::vector<std::string> where;
    for (const LevelDiagnostic& d : found)
        where.push_back(d.where);
    // The order is part of the check: objects as they stand in the file, the parameters of one
    // object together, and the rules about the whole level last. The missing Finish belongs to no
    // object, so its place is empty.
    EXPECT_EQ(where,
              (std::vector<std::string>{"levelObjects[0] (LevelBlock).ParametersJSON.helth",
                                        "levelObjects[0] (LevelBlock).ParametersJSON.myColor",
                                        "levelObjects[1] (Obstacle).Object",
                                        "levelObjects[2] (ObstacleSaw).RootTransfrom.LocalPosition.x", ""}));
    // Index 3 is the object off the track, which is a warning: such a level can still be played.
    EXPECT_FALSE(found[3].isError());

    // A clean level says nothing, and broken JSON is one error naming the place.
    EXPECT_TRUE(Lines(Level({Object("LevelBlock", R"({"health": 30, "myColor": 2})")})).empty());
    // Cut off in the middle of the array. Nothing after the parse can be checked, so the missing
    // Finish is not reported on top of the syntax error.
    const std::vector<std::string> broken = Lines("{\"levelObjects\": [");
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("line 1"), std::string::npos) << broken[0];
}

TEST(LevelChecker, SuggestsOnlyWhatIsClose) {
    const std::vector<std::string> names = {"MultiplierGate", "StairGate", "Finish"};
    // Differs only in case, which is still close enough for a suggestion.
    EXPECT_EQ(LevelChecker::Suggest("finish", names), "Finish");
    // Two swapped letters; a name of nine letters may differ in three.
    EXPECT_EQ(LevelChecker::Suggest("StiarGate", names), "StairGate");
    EXPECT_EQ(LevelChecker::Suggest("Banana", names), "");
    // A third of the typed name's letters may differ (two for a short one), not one more.
    struct Case {
        const char* typed;
        const char* suggested;
    };
    // Each pair sits on both sides of the limit, the typed length divided by 3 and rounded down.
    // Six letters allow 2: Fxnxsh has 2 wrong, Fxxxsh 3. Nine allow 3: StaXXXate has 3 wrong,
    // StXXXXate 4. Fourteen allow 4: MultiplierXXXX has 4 wrong, MultiplieXXXXX 5. An empty result
    // means that no name is close enough.
    for (const Case& c :
         {Case{"Fxnxsh", "Finish"}, Case{"Fxxxsh", ""}, Case{"StaXXXate", "StairGate"}, Case{"StXXXXate", ""},
          Case{"MultiplierXXXX", "MultiplierGate"}, Case{"MultiplieXXXXX", ""}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(LevelChecker::Suggest(c.typed, names), c.suggested);
    }
}

}  // namespace
