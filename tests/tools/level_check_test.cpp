// runshot_levelcheck from the command line: exit codes, --strict and --templates.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The exit code starts at -1, a value that none of the tests expects.
struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs the built tool through the shell and reads back what it printed. The arguments are pasted
// in as they stand, so a caller must quote a path itself, as LevelFolder::path() does.
ToolRun RunTool(const std::string& args) {
    const fs::path out = fs::temp_directory_path() / ("levelcheck_out_" + std::to_string(::getpid()));
    // The order of the redirections matters: stdout goes to the file first, then stderr joins it,
    // so error messages can be searched too.
    const std::string command =
        std::string(RUNSHOT_BINARY_DIR) + "/runshot_levelcheck " + args + " >'" + out.string() + "' 2>&1";
    ToolRun run;
    const int status = std::system(command.c_str());
    // A shell ended by a signal has no exit status and gives -1.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream s;
    s << std::ifstream(out).rdbuf();
    run.out = s.str();
    fs::remove(out);
    return run;
}

// A temporary level folder that lasts for one test. The process id keeps test programs running at
// the same time apart, and the destructor empties the place for the next test in this process,
// which uses the same name.
struct LevelFolder {
    fs::path dir = fs::temp_directory_path() / ("levelcheck_" + std::to_string(::getpid()));
    LevelFolder() { fs::create_directories(dir); }
    ~LevelFolder() { fs::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // the tool is started on it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    std::string path() const { return "'" + dir.string() + "'"; }
};

// The last entry of a levelObjects array; a test puts it after its own objects and closes the text
// with "]}". Without it a level gets the "no Finish" error.
constexpr const char* kFinish =
    R"({"Object": "Finish", "RootTransfrom": {"LocalPosition": {"x": 0, "y": 0, "z": 60}}})";

TEST(LevelCheckTool, ErrorsFailWarningsFailOnlyWhenStrict) {
    LevelFolder folder;
    folder.Write("Level 0.json", std::string(R"({"levelObjects": [{"Object": "ObstacleSaw",
        "RootTransfrom": {"LocalPosition": {"x": 5, "y": 0, "z": 10}}}, )") +
                                     kFinish + "]}");
    // The saw at x = 5 draws one warning and no error, so the same folder exits 0 here and 1 with
    // --strict.
    ToolRun warned = RunTool(folder.path());
    EXPECT_EQ(warned.exitCode, 0) << warned.out;
    EXPECT_NE(warned.out.find("Level 0.json: 0 errors, 1 warning"), std::string::npos) << warned.out;
    EXPECT_EQ(RunTool("--strict " + folder.path()).exitCode, 1);

    // Three errors: the parameter helth, the template Levelblock and the absent Finish. Two
    // warnings: neither object has a RootTransfrom. Level 0.json stays in the folder with its
    // warning, which still counts as usable without --strict, hence "1 of 2".
    folder.Write("Level 1.json",
                 R"({"levelObjects": [{"Object": "LevelBlock", "ParametersJSON": "{\"helth\": 5}"},
        {"Object": "Levelblock"}]})");
    ToolRun failed = RunTool(folder.path());
    EXPECT_EQ(failed.exitCode, 1);
    for (const char* line :
         {"Level 1.json: levelObjects[0] (LevelBlock).ParametersJSON.helth: error: unknown "
          "parameter; did you mean \"health\"?",
          "did you mean \"LevelBlock\"?", "Level 1.json: error: no Finish",
          "Level 1.json: levelObjects[1] (Levelblock): warning: no RootTransfrom",
          "Level 1.json: 3 errors, 2 warnings", "1 of 2 level files usable"})
        EXPECT_NE(failed.out.find(line), std::string::npos) << line << "\n" << failed.out;
}

// A low wall is known by its template's record: placed bare it checks clean, given a parameter it
// is an error (it takes none), and a misspelt name points at it.
TEST(LevelCheckTool, KnowsTheLowWallAndItsParameters) {
    LevelFolder folder;
    folder.Write("Level 0.json", std::string(R"({"levelObjects": [{"Object": "ObstacleLowWall",
        "RootTransfrom": {"LocalPosition": {"x": -1.65, "y": 0, "z": 20}}}, )") +
                                     kFinish + "]}");
    folder.Write(
        "Level 1.json",
        std::string(R"({"levelObjects": [{"Object": "ObstacleLowWall", "ParametersJSON": "{\"Width\": 3}"},
        {"Object": "ObstacleLowWal"}, )") +
            kFinish + "]}");
    // With --strict a single warning in Level 0.json would make it fail as well, so "1 of 2 level
    // files usable" also shows that the bare wall draws none.
    const ToolRun run = RunTool("--strict " + folder.path());
    EXPECT_EQ(run.exitCode, 1);
    for (const char* line :
         {"Level 0.json: ok, 2 objects (the HUD's Level 1)",
          "Level 1.json: levelObjects[0] (ObstacleLowWall).ParametersJSON: error: ObstacleLowWall takes no "
          "parameters",
          "Level 1.json: levelObjects[1] (ObstacleLowWal).Object: error: no template named "
          "\"ObstacleLowWal\"; "
          "did you mean \"ObstacleLowWall\"?",
          "1 of 2 level files usable"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

TEST(LevelCheckTool, HelpTemplatesAndBadOptions) {
    ToolRun help = RunTool("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: runshot_levelcheck"), std::string::npos);
    // A bad command line has its own code, 2, apart from the 1 of a level with errors.
    EXPECT_EQ(RunTool("--bogus").exitCode, 2);

    ToolRun json = RunTool("--templates --json");
    EXPECT_EQ(json.exitCode, 0);
    EXPECT_NE(json.out.find("\"name\": \"LevelBlock\""), std::string::npos) << json.out.substr(0, 400);
    EXPECT_NE(json.out.find("\"default\": 10.0"), std::string::npos);
    // The packaged levels pass, warnings and all.
    EXPECT_EQ(RunTool("--strict").exitCode, 0);
}

}  // namespace
