// Level records, level files and building a level under the level parent.
#include "level/level_editor.h"

#include <gtest/gtest.h>

#include "level/i_level_object.h"
#include "level/level_object_marker.h"
#include "level/run_log.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"

using namespace Corvane::Tools::LevelEditor;
using namespace platform;

namespace {

// A level actor whose parameter record sits on a child object, as several templates have it.
class Pad : public Behaviour, public ILevelObject {
  public:
    // Fields() ties each JSON member name to the member it fills, and saving and loading both go
    // through it. Its order is also the order of the saved text: Multiplier first, then Lane, as
    // the round trip test expects.
    struct PrefabData {
        float Multiplier = 1.0f;
        int Lane = 0;
        static constexpr auto Fields() {
            return std::make_tuple(Field("Multiplier", &PrefabData::Multiplier),
                                   Field("Lane", &PrefabData::Lane));
        }
    };
    PrefabData Data;
    bool activeWhenLoaded = false;
    glm::vec3 positionWhenLoaded{0.0f};

    std::string SaveParameters() override { return SaveRecordParameters(Data); }
    // Takes down the object's state before touching the record, so a test can tell what the editor
    // had already applied when the parameters arrived. The position is that of the parent, which
    // is dereferenced unchecked, so a Pad must sit on a child object and never on a root.
    JsonResult LoadParameters(std::optional<JsonView> parameters) override {
        activeWhenLoaded = gameObject().activeInHierarchy();
        positionWhenLoaded = transform().parent()->localPosition();
        loads += 1;
        return LoadRecordParameters(parameters, Data, gameObject().name());
    }
    // Counts calls, including those whose parameters are refused, because it goes up before the
    // record is read.
    int loads = 0;
};

// The scene's services point at the template library, so templates is declared before scene:
// members are destroyed in reverse order, and the library outlives the scene. The editor and
// parent pointers refer to objects created in that scene.
struct LevelFixture : ::testing::Test {
    TemplateLibrary templates;
    std::unique_ptr<Scene> scene;
    LevelEditor* editor = nullptr;
    Transform* parent = nullptr;

    void SetUp() override {
        // Builds a root with two children, Body and Second, and Deep below Body. Each gets a
        // position of its own, so a test can tell from the numbers which transforms a level record
        // overwrote and which kept the template's pose.
        templates.Register("Pad", [](GameObject& root) {
            root.transform().SetLocalPosition({0, 7, 0});
            GameObject& body = root.scene().CreateGameObject("Body", &root.transform());
            body.transform().SetLocalPosition({0, 1, 0});
            GameObject& grandchild = root.scene().CreateGameObject("Deep", &body.transform());
            grandchild.transform().SetLocalPosition({0, 2, 0});
            root.scene()
                .CreateGameObject("Second", &root.transform())
                .transform()
                .SetLocalPosition({5, 0, 0});
            // Differs from the member default of 0, so a load that resets the record instead of
            // leaving unnamed fields alone would show up as Lane 0.
            body.AddComponent<Pad>().Data.Lane = 2;  // authored value
        });
        templates.Register("Plain", [](GameObject&) {});
        Services services;
        services.templates = &templates;
        scene = std::make_unique<Scene>(services);
        GameObject& level = scene->CreateGameObject("Level");
        // Raised off the origin so that local and world positions differ: an object recorded at y
        // 0 must end up at world y 10.
        level.transform().SetPosition({0, 10, 0});
        parent = &level.transform();
        editor = &scene->CreateGameObject("LevelEditor").AddComponent<LevelEditor>();
        editor->levelParent = parent;
    }

    // The names in the text are checked against the fixture's templates. The check is an EXPECT
    // because ASSERT needs a function returning void, so after a failure the test is marked failed
    // but still goes on with whatever data holds.
    std::shared_ptr<LevelData> Parse(const std::string& text) {
        auto data = std::make_shared<LevelData>();
        auto r = LevelData::Parse(text, "Level 0.json", *data, &templates);
        EXPECT_TRUE(r.ok()) << r.error();
        return data;
    }
};

// ParametersJSON is a string holding JSON of its own, hence the escaped quotes and newlines, which
// the raw literal passes on to the parser as they stand. Its member Unknown matches no field and
// must not fail the load. The transform keys have to stay spelled as here, since the poses
// expected below come from them. The second record has no child pose.
const char* kLevel = R"({ "levelObjects": [
  { "Object": "Pad", "ActiveSelf": false,
    "ParametersJSON": "{\n    \"Multiplier\": -2.0,\n    \"Unknown\": 3\n}",
    "RootTransfrom": { "LocalPosition": {"x": -1.65, "y": 0, "z": 30},
                       "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                       "LocalScale":    {"x": 2, "y": 2, "z": 2} },
    "ChildTransfrom": { "LocalPosition": {"x": 0, "y": 0.5, "z": 0},
                        "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                        "LocalScale":    {"x": 1, "y": 1, "z": 1} } },
  { "Object": "Plain", "ActiveSelf": true, "ParametersJSON": "",
    "RootTransfrom": { "LocalPosition": {"x": 0, "y": 0, "z": 60},
                       "LocalRotation": {"x": 0, "y": 0, "z": 0, "w": 1},
                       "LocalScale":    {"x": 1, "y": 1, "z": 1} } } ] })";

TEST_F(LevelFixture, LoadBuildsRecordsInOrderWithParametersBeforePose) {
    editor->SetLevelData(Parse(kLevel));
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    ASSERT_EQ(parent->childCount(), 2);
    Transform& pad = *parent->GetChild(0);
    EXPECT_EQ(pad.gameObject().name(), "Pad");
    EXPECT_EQ(parent->GetChild(1)->gameObject().name(), "Plain");

    // Parameters reached the record on the child; unnamed fields kept their authored values.
    Pad* p = pad.gameObject().GetComponentInChildren<Pad>(true);
    // The record has switched the root off by now, so the search is told to take in inactive
    // objects.
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->Data.Multiplier, -2.0f);
    EXPECT_EQ(p->Data.Lane, 2);
    // They arrived while the object still had the template's flag and pose.
    EXPECT_TRUE(p->activeWhenLoaded);
    // This is the template's y of 7. Had the recorded pose been applied first, it would read
    // (-1.65, 0, 30).
    EXPECT_EQ(p->positionWhenLoaded, glm::vec3(0, 7, 0));

    // Then the recorded flag and poses: the first child only.
    EXPECT_FALSE(pad.gameObject().activeSelf());
    EXPECT_EQ(pad.localPosition(), glm::vec3(-1.65f, 0, 30));
    EXPECT_EQ(pad.localScale(), glm::vec3(2));
    EXPECT_EQ(pad.GetChild(0)->localPosition(), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(pad.GetChild(1)->localPosition(), glm::vec3(5, 0, 0));
    EXPECT_EQ(pad.GetChild(0)->GetChild(0)->localPosition(), glm::vec3(0, 2, 0));
    EXPECT_FLOAT_EQ(pad.position().y, 10.0f);  // relative to the level parent
}

TEST_F(LevelFixture, LoadingTwiceLeavesOneCopyAndEmptyDataLeavesNothing) {
    editor->SetLevelData(Parse(kLevel));
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    // The second load has to replace what the first one built; if it only added, the parent would
    // have four children.
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    EXPECT_EQ(parent->childCount(), 2);

    editor->SetLevelData(Parse(R"({"levelObjects": []})"));
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    EXPECT_EQ(parent->childCount(), 0);

    // No data: nothing is cleared.
    editor->SetLevelData(Parse(kLevel));
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    // Null data and an empty list are different cases: the empty list above cleared the parent,
    // while null leaves both objects standing and LoadData still returns true.
    editor->SetLevelData(nullptr);
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    EXPECT_EQ(parent->childCount(), 2);
}

// A parameter goes by the kind of its field: a value of another kind stops the level's load, naming
// the object and the member, and loads nothing; a whole number written with a point fits an integer;
// a value of the right kind the field can't hold is warned about and leaves the record as it was.
// Each object loads once, given parameters or not.
TEST_F(LevelFixture, ParametersAreJudgedByTheKindOfTheirField) {
    // An empty error means the load is expected to succeed. The last three members describe the
    // record and the log afterwards.
    struct Case {
        const char* parameters;  // as ParametersJSON holds them
        const char* error;
        float multiplier;
        int lane;
        bool warned;
    };
    // A record is taken whole or not at all: with Lane 1.5 or 1e20, the valid Multiplier of 4 is
    // dropped too and the authored 1 and 2 remain. Only the wrong kind fails the load; 1e20 is a
    // number, just too large for an int, so it warns. In the last row the message shows the first
    // 40 characters of a string of 47 bytes, 40 digits plus the 7 of " and on".
    const Case cases[] = {
        {R"({\"Lane\": 3.0, \"Multiplier\": 4, \"Other\": \"x\"})", "", 4.0f, 3, false},
        {"", "", 1.0f, 2, false},
        {R"({\"Lane\": 1.5, \"Multiplier\": 4})",
         "levelObjects[0] (Pad).ParametersJSON.Lane: expected a whole number, found 1.5", 1.0f, 2, false},
        {R"({\"Multiplier\": true, \"Lane\": \"x\"})",
         "levelObjects[0] (Pad).ParametersJSON.Multiplier: expected a number, found true", 1.0f, 2, false},
        {R"({\"Multiplier\": 4, \"Lane\": 1e20})", "", 1.0f, 2, true},
        // A message shows a value by its kind and size, never the whole of it.
        {R"({\"Multiplier\": [[1, 2], [3]]})",
         "levelObjects[0] (Pad).ParametersJSON.Multiplier: expected a number, found an array of 2 elements",
         1.0f, 2, false},
        {R"({\"Lane\": {\"a\": [], \"b\": 1}})",
         "levelObjects[0] (Pad).ParametersJSON.Lane: expected a number, found an object of 2 members", 1.0f,
         2, false},
        {R"({\"Multiplier\": \"0123456789012345678901234567890123456789 and on\"})",
         "levelObjects[0] (Pad).ParametersJSON.Multiplier: expected a number, found "
         "\"0123456789012345678901234567890123456789\"… (47 bytes)",
         1.0f, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        editor->SetLevelData(Parse(std::string(R"({"levelObjects": [{"Object": "Pad", "ParametersJSON": ")") +
                                   c.parameters + "\"}]}"));
        // Made anew for each case and after the parsing, so a warning from an earlier case can't
        // satisfy this one.
        LogCapture log;
        EXPECT_EQ(editor->LoadData(), *c.error == '\0');
        EXPECT_EQ(editor->loadError(), c.error);
        EXPECT_EQ(log.Contains("not loaded"), c.warned);
        // Holds for the failing cases as well: the object is built before its parameters are
        // judged, and the one from the previous case is gone.
        ASSERT_EQ(parent->childCount(), 1);
        const Pad& pad = *parent->GetChild(0)->gameObject().GetComponentInChildren<Pad>(true);
        EXPECT_EQ(pad.loads, 1);
        EXPECT_FLOAT_EQ(pad.Data.Multiplier, c.multiplier);
        EXPECT_EQ(pad.Data.Lane, c.lane);
    }
}

TEST_F(LevelFixture, SavedParametersRoundTrip) {
    Pad::PrefabData d;
    d.Multiplier = 1.5f;
    d.Lane = 1;
    const std::string saved = SaveRecordParameters(d);
    EXPECT_EQ(saved, "{\n    \"Multiplier\": 1.5,\n    \"Lane\": 1\n}");
    // What was saved loads back onto a record holding other values, member for member.
    platform::JsonDocument text;
    ASSERT_TRUE(text.Parse(saved));
    Pad::PrefabData loaded;
    // Both values differ from the defaults and from the saved ones, so a member that was skipped
    // or reset would be noticed.
    loaded.Multiplier = -3.0f;
    loaded.Lane = 4;
    ASSERT_TRUE(LoadRecordParameters(std::optional<JsonView>(text.View()), loaded, "Pad"));
    EXPECT_EQ(loaded.Multiplier, d.Multiplier);
    EXPECT_EQ(loaded.Lane, d.Lane);
}

TEST_F(LevelFixture, UnusableFilesAreReportedWithNameAndFault) {
    struct Case {
        const char* text;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"levelObjects": [ {"Object": "Pad",)", "Level 0.json: invalid JSON at line 1"},
        {R"({"levelObjects": [ {"Object": "Gate"} ]})",
         "Level 0.json: levelObjects[0].Object: no template named \"Gate\""},
        {R"({"levelObjects": [ {"Object": "Pad", "ActiveSelf": "yes"} ]})",
         "Level 0.json: levelObjects[0].ActiveSelf: expected a boolean"},
        {R"({"levelObjects": [ {"Object": "Pad", "ParametersJSON": "{\"Multiplier\": "} ]})",
         "Level 0.json: levelObjects[0].ParametersJSON: invalid JSON"},
        {R"({"levelObjects": [ {"Object": "Pad", "ParametersJSON": "[1]"} ]})",
         "Level 0.json: levelObjects[0].ParametersJSON: expected a JSON object"},
        {R"({"levelObjects": {}})", "Level 0.json: levelObjects: expected an array"},
    };
    // Nested 100,000 deep, the parameters once crashed the load (a recursive copy of the value
    // into the message overflowed the stack); they are refused where they grow too deep.
    const std::string deep = R"({"levelObjects": [ {"Object": "Pad", "ParametersJSON": "{\"Multiplier\": )" +
                             std::string(100000, '[') + "\"} ]}";
    const std::string deepMember =
        R"({"levelObjects": [ {"Object": "Pad", "Deep": )" + std::string(100000, '[');
    // Columns follow from the limit of 128. In the first, the object counts as one level and 15
    // characters precede the brackets, so the 128th bracket, at column 143, is one too many;
    // columns count in the unescaped inner text. In the second, three levels are open and 45
    // characters come first, so the 126th bracket fails, at column 171.
    const Case hostile[] = {
        {deep.c_str(),
         "Level 0.json: levelObjects[0].ParametersJSON: invalid JSON at line 1, column 143: arrays and "
         "objects "
         "nested more than 128 deep"},
        {deepMember.c_str(),
         "Level 0.json: invalid JSON at line 1, column 171: arrays and objects nested more than 128 deep"},
    };
    // Compares the whole message, while the loop below only looks for the fault within it.
    for (const Case& c : hostile) {
        LevelData data;
        auto r = LevelData::Parse(c.text, "Level 0.json", data, &templates);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error(), c.fault);
    }
    for (const Case& c : cases) {
        LevelData data;
        // Gives the output something to lose, so that a parse which clears or fills it before
        // failing is caught.
        data.levelObjects.push_back({"Plain"});
        auto r = LevelData::Parse(c.text, "Level 0.json", data, &templates);
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_NE(r.error().find(c.fault), std::string::npos) << r.error();
        EXPECT_EQ(data.levelObjects.size(), 1u);  // untouched
    }
}

TEST_F(LevelFixture, ConfirmationFlags) {
    editor->ClearQuestion();
    editor->SaveDataSure();
    EXPECT_TRUE(editor->saveSure());
    EXPECT_FALSE(editor->clearSure());
    // The two confirmations exclude each other: whichever was asked for last is set and the other
    // is dropped. Clear() then uses up its own.
    editor->ClearQuestion();
    EXPECT_FALSE(editor->saveSure());
    EXPECT_TRUE(editor->clearSure());
    editor->Clear();
    EXPECT_FALSE(editor->clearSure());
}

}  // namespace

namespace {

TEST_F(LevelFixture, TheRunLogListsTheLevelAndTakesOutcomesThroughAnyPart) {
    using Outcome = RunLog::Outcome;
    RunLog& log = scene->AddModule<RunLog>();
    editor->SetLevelData(Parse(kLevel));
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    Transform& pad = *parent->GetChild(0);
    // Two levels below the root, to show that an outcome noted on any part is credited to the
    // level object it belongs to.
    GameObject& deep = pad.GetChild(0)->GetChild(0)->gameObject();

    // Untouched: passed once the runner is beyond, ahead before.
    auto at = log.ObjectsAt(45.0f);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_EQ(at[0].templateName, "Pad");
    EXPECT_FLOAT_EQ(at[0].z, 30.0f);
    // With the runner at 45, the Pad at z 30 is behind and the Plain at z 60 is still to come.
    EXPECT_EQ(at[0].outcome, Outcome::Passed);
    EXPECT_EQ(at[1].outcome, Outcome::Ahead);

    log.NoteOutcome(deep, Outcome::HitRunner);
    EXPECT_EQ(log.objects()[0].outcome, Outcome::HitRunner);
    // Destroyed replaces the earlier HitRunner, but is itself final.
    log.NoteOutcome(pad.gameObject(), Outcome::Destroyed);
    log.NoteOutcome(deep, Outcome::HitRunner);  // a touch after the end changes nothing
    EXPECT_EQ(log.objects()[0].outcome, Outcome::Destroyed);
    // Still None although ObjectsAt reported it as Ahead: passed and ahead are worked out for the
    // given position and not stored.
    EXPECT_EQ(log.objects()[1].outcome, Outcome::None);

    // Objects that are not from the level are ignored; a rebuilt level starts a fresh log.
    log.NoteOutcome(scene->CreateGameObject("Stray"), Outcome::Collected);
    log.CountKill(RunLog::Kill::Enemy);
    log.CountHit(RunLog::HitBy::Block);
    log.NoteFinishSlot(4);
    // The reload replaces the level's objects, so pad and deep must not be used from here on.
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    EXPECT_EQ(log.objects()[0].outcome, Outcome::None);
    EXPECT_EQ(log.kills(RunLog::Kill::Enemy), 0);
    EXPECT_EQ(log.hits(RunLog::HitBy::Block), 0);
    EXPECT_EQ(log.finishSlot(), -1);
}

TEST_F(LevelFixture, ARecordOfNoTemplateIsListedMissing) {
    RunLog& log = scene->AddModule<RunLog>();
    auto data = std::make_shared<LevelData>();
    // Without a template library the names go unchecked, which lets "Gone" through to the load;
    // given the library, an unknown name is refused while parsing.
    ASSERT_TRUE(LevelData::Parse(R"({"levelObjects": [ {"Object": "Gone"}, {"Object": "Plain"} ]})",
                                 "Level 0.json", *data, nullptr)
                    .ok());
    editor->SetLevelData(data);
    LogCapture quiet;
    // A record without a template doesn't fail the load; it is only listed as missing.
    ASSERT_TRUE(editor->LoadData()) << editor->loadError();
    ASSERT_EQ(log.objects().size(), 2u);
    EXPECT_EQ(log.objects()[0].outcome, RunLog::Outcome::Missing);
    EXPECT_EQ(log.objects()[1].index, 1);
    // The built object keeps its record's index in the file, past the missing one.
    EXPECT_EQ(parent->GetChild(0)->gameObject().GetComponent<LevelObjectMarker>()->index, 1);
    // The outcome must reach record 1. If built objects were numbered by their place under the
    // parent, this one would be 0 and the outcome would land on the missing record.
    log.NoteOutcome(parent->GetChild(0)->gameObject(), RunLog::Outcome::Taken);
    EXPECT_EQ(log.objects()[1].outcome, RunLog::Outcome::Taken);
}

}  // namespace
