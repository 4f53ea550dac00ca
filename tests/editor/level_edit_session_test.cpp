// The editor's commands on a level: each changes the file as it says, undo and redo walk back and
// forth through the files, a refused command changes nothing, and an untouched level saves as it
// was read.
#include "editor/level_edit_session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/game_content.h"
#include "editor/game_template_reference.h"
#include "fixtures/test_backends.h"
#include "level/level_folder.h"
#include "platform/engine/engine.h"

namespace {

using Corvane::Tools::LevelEditor::LevelFolder;

struct SessionFixture : ::testing::Test {
    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};
    std::unique_ptr<editor::LevelEditSession> session;

    void SetUp() override {
        const content::RegisteredContent registered = content::RegisterGameContent(engine);
        session = std::make_unique<editor::LevelEditSession>(
            editor::DescribeGameTemplates(engine, registered), &engine.templates());
    }
};

TEST_F(SessionFixture, AnUntouchedLevelSavesByteForByte) {
    const LevelFolder folder(std::string(RUNSHOT_ASSETS) + "/Levels");
    ASSERT_FALSE(folder.numbers().empty());
    for (int n : folder.numbers()) {
        SCOPED_TRACE(n);
        std::string error;
        const std::optional<std::string> text = folder.Read(n, error);
        ASSERT_TRUE(text) << error;
        ASSERT_TRUE(session->Open(*text).ok());
        EXPECT_EQ(session->Text(), *text);
    }
}

// Each kind of command from the same small level: the file after it shows the change, after undo
// it is the file before, after redo the file after again.
TEST_F(SessionFixture, UndoAndRedoWalkThroughEveryKindOfCommand) {
    using Command = std::function<editor::EditResult(editor::LevelEditSession&)>;
    struct Case {
        const char* what;
        Command command;
        std::string shows;  // a piece of the file after the command, absent before it
    };
    const std::vector<Case> cases = {
        {"place", [](auto& s) { return s.Place("LevelBlock", 30.0f, 1.65f); }, "\"z\": 30.0"},
        {"move", [](auto& s) { return s.Move(0, 12.5f, -1.65f); }, "\"z\": 12.5"},
        {"set", [](auto& s) { return s.Set(0, "health", "25"); }, R"(\"health\": 25.0)"},
        {"set an enum by name", [](auto& s) { return s.Set(0, "myColor", "PURPLE"); }, R"(\"myColor\": 2)"},
        {"scale", [](auto& s) { return s.Scale(0, 1.5f); }, "\"x\": 1.5"},
        {"duplicate", [](auto& s) { return s.Duplicate(0, 20.0f, -1.5f); }, "\"z\": 20.0"},
        {"delete", [](auto& s) { return s.Delete(0); },
         "\"levelObjects\": [\n        {\n            \"Object\": \"Finish\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->New();
        ASSERT_TRUE(session->Place("LevelBlock", 10.0f, 0.0f).ok());
        ASSERT_TRUE(session->Place("Finish", 80.0f, 0.0f).ok());
        const std::string before = session->Text();
        ASSERT_EQ(before.find(c.shows), std::string::npos) << before;
        const editor::EditResult r = c.command(*session);
        ASSERT_TRUE(r.ok()) << r.error;
        const std::string after = session->Text();
        EXPECT_NE(after.find(c.shows), std::string::npos) << after;
        ASSERT_TRUE(session->Undo().ok());
        EXPECT_EQ(session->Text(), before);
        ASSERT_TRUE(session->Redo().ok());
        EXPECT_EQ(session->Text(), after);
        // The level placed by the commands is one the checker has nothing to say about.
        EXPECT_TRUE(session->Check().empty()) << session->Check().front().ToString("level");
    }
    // Undo reaches back to the empty level, one step at a time, and a new command drops the redo.
    session->New();
    ASSERT_TRUE(session->Place("Money", 5.0f, 0.0f).ok());
    ASSERT_TRUE(session->Place("Money", 7.0f, 0.0f).ok());
    ASSERT_TRUE(session->Undo().ok());
    EXPECT_EQ(session->size(), 1u);
    ASSERT_TRUE(session->Place("Money", 9.0f, 0.0f).ok());
    EXPECT_EQ(session->Redo().error, "nothing to redo");
    ASSERT_TRUE(session->Undo().ok());
    ASSERT_TRUE(session->Undo().ok());
    EXPECT_EQ(session->size(), 0u);
    EXPECT_EQ(session->Undo().error, "nothing to undo");
}

TEST_F(SessionFixture, ARefusedCommandSaysWhyAndChangesNothing) {
    using Command = std::function<editor::EditResult(editor::LevelEditSession&)>;
    struct Case {
        const char* what;
        Command command;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"a misspelt template", [](auto& s) { return s.Place("LevelBlok", 10.0f, 0.0f); },
         "no level template named \"LevelBlok\"; did you mean \"LevelBlock\"?"},
        {"no such object", [](auto& s) { return s.Move(5, 10.0f, 0.0f); },
         "no object 5: the level has 2 (0 … 1)"},
        {"another name for a parameter", [](auto& s) { return s.Set(1, "health", "5"); },
         "Enemy has no parameter \"health\"; did you mean \"HP\"?"},
        {"a value of the wrong type", [](auto& s) { return s.Set(1, "isMove", "1"); },
         "isMove: expected true or false, found 1"},
        {"a value out of range", [](auto& s) { return s.Set(1, "HP", "-4"); },
         "HP: -4 is out of range (0 … 1e+06)"},
        {"an enum name it has not", [](auto& s) { return s.Set(1, "myCharacterType", "GIANT"); },
         "myCharacterType: GIANT is not one of the values (0 BASIC, 1 MID)"},
        {"not JSON", [](auto& s) { return s.Set(1, "HP", "five"); }, "HP: "},
        {"scale 0", [](auto& s) { return s.Scale(0, 0.0f); }, "scale 0 is out of range (0.01 … 1000)"},
        {"not a level", [](auto& s) { return s.Open("[1, 2]"); },
         "not a level file: expected a JSON object holding a \"levelObjects\" list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session->New();
        ASSERT_TRUE(session->Place("Finish", 80.0f, 0.0f).ok());
        ASSERT_TRUE(session->Place("Enemy", 20.0f, 0.0f).ok());
        const std::string before = session->Text();
        const editor::EditResult r = c.command(*session);
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(session->Text(), before);
    }
}

}  // namespace
