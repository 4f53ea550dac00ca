// runshot --editor-script from the command line: a script builds a level of every template that
// checks clean and that the built-in player wins; a failing command stops the script at its line;
// scripts save only where they are told to.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "content/game_content.h"
#include "editor/game_template_reference.h"
#include "fixtures/test_backends.h"
#include "level/level_file_reference.h"
#include "level/level_template_catalog.h"
#include "platform/engine/engine.h"

namespace {

namespace fs = std::filesystem;

// What one finished child process left behind. An exit code of -1 means it did not exit normally;
// a real exit status is 0 to 255, so -1 can't be mistaken for one.
struct ProgramRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Reads the file in binary so that comparisons are byte for byte. A file that can't be opened
// gives an empty string, the same as an empty file, so a caller that needs the file to exist must
// check that some other way.
std::string ReadAll(const fs::path& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

// A scratch folder named after the process id, so test processes running side by side don't share
// one. Within a process the path is the same for each Workspace, so only one may be alive at a
// time: the destructor removes the folder with everything in it.
struct Workspace {
    fs::path dir = fs::temp_directory_path() / ("editor_script_" + std::to_string(::getpid()));
    Workspace() { fs::create_directories(dir); }
    ~Workspace() { fs::remove_all(dir); }

    // The temporary stream closes at the end of its statement, so the text is on disk before a
    // program is started on it. Writing the same name again replaces the file.
    fs::path Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
    // Runs the program through the shell and waits for it. The arguments are pasted in as they
    // are, so callers put quotes round their own paths. Each run overwrites the same two output
    // files, which is why they are read back at once.
    ProgramRun Program(const std::string& program, const std::string& args) const {
        const std::string command = std::string(RUNSHOT_BINARY_DIR) + "/" + program + " " + args + " >'" +
                                    (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
        const int status = std::system(command.c_str());
        // std::system gives a wait status, not the exit code, so the code has to be unpacked
        // before it can be compared with 1 or 2.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(dir / "out"), ReadAll(dir / "err")};
    }
    ProgramRun Script(const fs::path& script, const std::string& more = "") const {
        return Program("runshot", "--editor-script '" + script.string() + "' " + more);
    }
};

TEST(EditorScript, BuildsALevelOfEveryTemplateThatChecksCleanAndIsWon) {
    Workspace w;
    // The folder isn't created here, so the script's save has to make it.
    const fs::path levels = w.dir / "levels";
    const ProgramRun built = w.Script(std::string(RUNSHOT_FIXTURES) + "/editor/every_template.txt",
                                      "--levels '" + levels.string() + "'");
    ASSERT_EQ(built.exitCode, 0) << built.err;
    EXPECT_NE(built.out.find("new level: 0 errors, 0 warnings"), std::string::npos) << built.out;

    // Every level template the game has is in it.
    platform::Engine engine{fixtures::TestEngineConfig()};
    // The game's own catalog is the yardstick: a template registered with the game but not placed
    // by the script fails the loop below by name.
    const content::RegisteredContent registered = content::RegisterGameContent(engine);
    const nlohmann::ordered_json level = nlohmann::ordered_json::parse(ReadAll(levels / "Level 0.json"));
    std::set<std::string> placed;
    for (const auto& o : level["levelObjects"])
        placed.insert(o["Object"].get<std::string>());
    for (const auto& record : registered.catalog->records())
        EXPECT_TRUE(placed.count(record.name)) << record.name << " is not placed by the script";

    const ProgramRun checked = w.Program("runshot_levelcheck", "--strict '" + levels.string() + "'");
    EXPECT_EQ(checked.exitCode, 0) << checked.out;

    // The report is sent to standard output, where it has to be the only text, since the whole
    // output is parsed as JSON.
    const ProgramRun played =
        w.Program("runshot", "--headless --fresh --autoplay --levels '" + levels.string() +
                                 "' --level 0 --until stop --report -");
    ASSERT_EQ(played.exitCode, 0) << played.err;
    const nlohmann::json report = nlohmann::json::parse(played.out);
    EXPECT_EQ(report["playerState"], "Stop");
    // A run that stops before the finish row reports slot -1, so a slot of 0 or more is what tells
    // a win from a mere stop.
    EXPECT_GE(report["finishSlot"].get<int>(), 0);
}

TEST(EditorScript, StopsAtTheFailingLineAndSavesOnlyWhereTold) {
    Workspace w;
    struct Case {
        const char* what;
        std::string script;
        bool withLevels;
        std::string error;  // the start of standard error after the script's path
    };
    const std::vector<Case> cases = {
        {"an unknown command", "new\n\nfly 3\n", true,
         ":3: unknown command \"fly\"; the commands are open N"},
        {"a command of the wrong shape", "# a comment\nnew\nplace Money 8\n", true,
         ":3: place: expected \"place TEMPLATE Z X\""},
        {"a refused edit", "new\nplace Money 8 0\nset 0 value 3\n", true, ":3: Money takes no parameters"},
        {"a level with errors", "new\nplace Money 8 0\ncheck\n", true, ":3: check: the level has 1 error"},
        {"a level that is not there", "open 7\n", true, ":1: open: there is no 'Level 7.json' in "},
        {"save with no folder named", "open 0\nsave\n", false,
         ":2: save: name the folder to save into with --levels DIR"},
        {"a new level saved without its number", "new\nplace Finish 50 0\nsave\n", true,
         ":3: save: a new level needs its number: save N"},
    };
    const fs::path levels = w.dir / "levels";
    fs::create_directories(levels);
    // The scripts work on a copy of the packaged level, and the original text is kept to show
    // later that neither the failing scripts nor the save to another number altered it.
    fs::copy_file(std::string(RUNSHOT_ASSETS) + "/Levels/Level 0.json", levels / "Level 0.json");
    const std::string original = ReadAll(levels / "Level 0.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path script = w.Write("script.txt", c.script);
        const ProgramRun run = w.Script(script, c.withLevels ? "--levels '" + levels.string() + "'" : "");
        EXPECT_EQ(run.exitCode, 1);
        // Searching backwards from position 0 can only match at the very start, so this checks a
        // prefix; the message may go on after the expected part.
        EXPECT_EQ(run.err.rfind(script.string() + c.error, 0), 0u) << run.err;
    }
    // An opened level saved untouched is the same file; the packaged one is never written.
    const fs::path same = w.Write("same.txt", "open 0\nsave 3\n");
    const ProgramRun saved = w.Script(same, "--levels '" + levels.string() + "'");
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    EXPECT_EQ(ReadAll(levels / "Level 3.json"), original);
    EXPECT_EQ(ReadAll(levels / "Level 0.json"), original);

    // No script file is a bad command line that names it.
    for (const fs::path& bad : {w.dir, w.dir / "missing.txt"}) {
        const ProgramRun run = w.Script(bad);
        // Exit code 2 is for a command line that can't be used, while a script that was read and
        // then failed at one of its lines gives 1, as in the cases above.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find(bad.string()), std::string::npos) << run.err;
    }
}

// undo and redo in a script, shown by the files saved between them: each undo gives back the file
// before the command, each redo the file after it.
TEST(EditorScript, UndoAndRedoGiveBackTheSavedFiles) {
    Workspace w;
    const fs::path levels = w.dir / "levels";
    // Files 0 to 5 are saved around five commands, and file 10 + n is saved once the undos have
    // come back to state n: the first undo takes back the delete, so file 14 must equal file 4.
    // Five redos then lead to file 15. Saving is no undo step, or the undos would not line up with
    // the commands.
    const fs::path script =
        w.Write("undo.txt",
                "new\nplace Finish 80 0\nsave 0\n"
                "place Enemy 20 1.65\nsave 1\nmove 1 25 -1.65\nsave 2\nset 1 HP 9\nsave 3\n"
                "scale 1 1.2\nsave 4\ndelete 0\nsave 5\n"
                "undo\nsave 14\nundo\nsave 13\nundo\nsave 12\nundo\nsave 11\nundo\nsave 10\n"
                "redo\nredo\nredo\nredo\nredo\nsave 15\n");
    const ProgramRun run = w.Script(script, "--levels '" + levels.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto file = [&](int n) { return ReadAll(levels / ("Level " + std::to_string(n) + ".json")); };
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        // Neighbouring files must differ, otherwise a command that did nothing, or files that were
        // never written and read as empty, would let the undo comparison pass.
        EXPECT_NE(file(n), file(n + 1));
        EXPECT_EQ(file(10 + n), file(n));
    }
    EXPECT_EQ(file(15), file(5));
}

// A stair gate run straight at collects what docs/levels.md says, once the store is past the
// first level; on the first level (all a --fresh store knows) the basic lane fills by itself.
TEST(EditorScript, AGateGivesThePagesStairsAsAfterALevelAndTheFirstLevelFillsItself) {
    Workspace w;
    const fs::path levels = w.dir / "levels";
    // Object 1 is the StairSequence, the second one placed. Its basic capacity of 100 is the count
    // expected when the lane fills by itself.
    const fs::path script = w.Write("stairs.txt",
                                    "new\nplace StairGate 40 0\nplace StairSequence 80 0\n"
                                    "set 1 numberBasicCapacity 100\nplace Finish 120 0\nsave 0\n");
    ASSERT_EQ(w.Script(script, "--levels '" + levels.string() + "'").exitCode, 0);
    const fs::path straight = w.Write("straight.txt", "0 0\n");
    // Plays the same level file each time with a fresh store, so only the extra arguments differ
    // between runs. It returns the count of the first machine's first lane and the level number
    // the run reports.
    auto stairs = [&](const std::string& more) {
        const ProgramRun run = w.Program("runshot", "--headless --fresh " + more + " --levels '" +
                                                        levels.string() + "' --level 0 --steer '" +
                                                        straight.string() + "' --until stop --report -");
        // This can't be an ASSERT, which needs a function returning void, and the lambda returns a
        // pair.
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const nlohmann::json report = nlohmann::json::parse(run.out);
        return std::make_pair(report["machines"][0]["stairs"][0].get<int>(),
                              report["levelNumber"].get<int>());
    };
    EXPECT_EQ(stairs(""), std::make_pair(100, 0));

    platform::Engine engine{[] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = RUNSHOT_ASSETS;
        return c;
    }()};
    const content::RegisteredContent registered = content::RegisterGameContent(engine);
    const auto facts =
        editor::GameLevelFileFacts(*registered.records, editor::DescribeGameTemplates(engine, registered));
    // The first weapon is taken below, which an empty list doesn't have.
    ASSERT_FALSE(facts.weapons.empty());
    const float expected = Corvane::Tools::LevelEditor::StairsPerGun(
        facts.weapons.front(), facts.startFireRate, facts.startRange, facts.runSpeed, facts.maxStairs);
    // The cast drops the fraction, so a computed 12.7 would be expected as 12 stairs. The reported
    // number is 3 although the file played is still Level 0.
    EXPECT_EQ(stairs("--as-level 3"), std::make_pair(static_cast<int>(expected), 3));

    // Only a throwaway store is set up so.
    EXPECT_EQ(w.Program("runshot", "--headless --as-level 3 --max-seconds 1").exitCode, 2);
}

}  // namespace
