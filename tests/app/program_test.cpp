// The program end to end: report keys, the start press, and an unusable level file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/backends.h"
#include "platform/backend/sqlite/settings_store.h"
#include "platform/backend/sqlite/write_hold.h"
#include "platform/engine/engine.h"
#include "platform/io/data_folder_lock.h"

namespace {

namespace fs = std::filesystem;

// Starts the built game as a separate process and judges it from outside, by its exit code, its
// JSON report and its standard error. A test writes levels, steering scripts or settings into a
// temporary folder, puts their quoted paths into an argument string, and RunProgram turns the
// finished process into a ProgramRun. Folder names carry the process id, so test programs running
// side by side stay apart, while helpers within one process share a name and must not overlap. A
// few tests start a command themselves or use the engine, the lock and the settings store
// directly.
struct ProgramRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string stderrText;
};

// `args` may say --fresh instead of the run's own data folder.
ProgramRun RunProgram(const std::string& args) {
    // The folder is removed again at the end of the call, so nothing stored by one run reaches the
    // next. A test that needs stored progress has to pass a --data-dir of its own.
    const fs::path dir = fs::temp_directory_path() / ("runshot_program_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path report = dir / "report.json";
    const fs::path err = dir / "stderr.txt";
    // A report left by an earlier process with the same id would otherwise be taken for this run's
    // when the program writes none.
    fs::remove(report);
    // This is a plain text search over the whole argument string. With either option present no
    // second data folder is put on the command line.
    const bool ownData =
        args.find("--fresh") != std::string::npos || args.find("--data-dir") != std::string::npos;
    const std::string data = ownData ? "" : "--data-dir '" + (dir / "data").string() + "' ";
    // The command goes through a shell, hence the single quotes around the paths. Callers quote
    // the paths they pass in `args` themselves, as LevelFolder's methods do.
    const std::string command = std::string(RUNSHOT_BINARY_DIR) + "/runshot --headless " + data +
                                "--report '" + report.string() + "' " + args + " 2>'" + err.string() + "'";
    ProgramRun run;
    const int status = std::system(command.c_str());
    // A process ended by a signal has no exit status. It gives -1, which no exit status can equal,
    // so it fails every expected code.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Without a report file the member stays null, and text that is not JSON gives a discarded
    // value instead of an exception. In both cases is_object() is false, which tests use to tell
    // whether a report was written.
    if (std::ifstream in(report); in) run.report = nlohmann::json::parse(in, nullptr, false);
    std::stringstream s;
    s << std::ifstream(err).rdbuf();
    run.stderrText = s.str();
    fs::remove_all(dir);
    return run;
}

TEST(Program, ReportsTheContractKeys) {
    const ProgramRun run = RunProgram("--max-seconds 1");
    // ASSERT rather than EXPECT: the lines below read members of the report, and those are there
    // only if the run wrote one.
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (const char* key :
         {"levelNumber",     "levelIndex", "gameState",   "playerState",   "seconds",   "frames",
          "player",          "money",      "storedMoney", "numberOfStair", "highScore", "finishSlot",
          "lastLevelStored", "taps",       "upgrades",    "tally",         "wheel",     "levelEarnings",
          "kills",           "runs",       "analytics",   "machines"})
        EXPECT_TRUE(run.report.contains(key)) << key;
    // One second at the default step of 1/60 s is 60 frames. The limit counts game time, so the
    // number does not depend on how fast the machine is.
    EXPECT_EQ(run.report["frames"], 60);
    EXPECT_EQ(run.report["levelNumber"], 0);
    EXPECT_EQ(run.report["levelIndex"], 0);
    EXPECT_EQ(run.report["gameState"], "PreGame");
    // The purse of a player with nothing stored. Later tests build their sums on this 50.
    EXPECT_EQ(run.report["money"], 50);
    // Before the start only the player's four upgrade reports.
    ASSERT_EQ(run.report["analytics"].size(), 4u);
    EXPECT_EQ(run.report["analytics"][0]["name"], "Height_Upgrade");
    EXPECT_EQ(run.report["analytics"][3]["name"], "FireRate_Upgrade");
    EXPECT_EQ(run.report["playerState"], "Idle");
    EXPECT_EQ(run.report["finishSlot"], -1);
    EXPECT_TRUE(run.report["tally"].is_null());
    EXPECT_TRUE(run.report["wheel"].is_null());
    EXPECT_EQ(run.report["upgrades"]["Range"]["level"], 0);
    // An upgrade at level 0 has no bought value to report, so the member is null rather than 0.
    EXPECT_TRUE(run.report["upgrades"]["Range"]["value"].is_null());
}

// --stats: what the frames cost, in the report; without it the report has no such member.
TEST(Program, StatsReportWhatTheFramesCost) {
    // Two seconds at 1/60 s a step give the 120 frames expected below.
    const ProgramRun run = RunProgram("--fresh --autoplay --max-seconds 2 --stats");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const nlohmann::json& stats = run.report["stats"];
    EXPECT_EQ(stats["frames"], run.report["frames"]);
    EXPECT_EQ(stats["frames"], 120);
    for (const char* part : {"frameMicros", "logicMicros"}) {
        SCOPED_TRACE(part);
        const nlohmann::json& t = stats[part];
        ASSERT_TRUE(t["mean"].is_number() && t["p50"].is_number() && t["p99"].is_number()) << t;
        EXPECT_GT(t["p50"].get<double>(), 0.0);
        EXPECT_LE(t["p50"].get<double>(), t["p99"].get<double>());
        EXPECT_GT(t["mean"].get<double>(), 0.0);
        EXPECT_LE(t["mean"].get<double>(), t["p99"].get<double>());
    }
    // Each frame's logic is part of it, so each order statistic is too.
    for (const char* key : {"mean", "p50", "p99"})
        EXPECT_LE(stats["logicMicros"][key].get<double>(), stats["frameMicros"][key].get<double>()) << key;
    EXPECT_TRUE(stats["drawCalls"].is_null()) << "nothing is rendered headless";

    // contains() is used because nlohmann's operator[] on a const object requires the key to
    // exist.
    EXPECT_FALSE(RunProgram("--fresh --max-seconds 0.5").report.contains("stats"));
}

TEST(Program, SteeringPressesStartAndPlaysTheChosenLevel) {
    // Named per process: other test programs, and other checkouts' tests, run beside this one.
    const fs::path steer =
        fs::temp_directory_path() / ("runshot_program_steer_" + std::to_string(::getpid()) + ".txt");
    // A script line is a time and a target x, so this one holds x 0 from the start. The temporary
    // stream closes at the end of the statement, so the text is on disk before the program starts.
    std::ofstream(steer) << "0 0\n";
    // Without --fresh the run gets an empty data folder and goes into the tutorial. The --fresh
    // runs further down skip it unless they also say --tutorial.
    const ProgramRun run = RunProgram("--max-seconds 1 --level 1 --steer '" + steer.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.report["levelIndex"], 1);
    EXPECT_EQ(run.report["levelNumber"], 0);  // the stored level, not the custom one
    EXPECT_EQ(run.report["gameState"], "Tutorial");
    // The four upgrade reports that come before the start, then level_started at index 4.
    ASSERT_EQ(run.report["analytics"].size(), 5u);
    EXPECT_EQ(run.report["analytics"][4]["event"], "level_started");
    EXPECT_EQ(run.report["analytics"][4]["level"], 1);
    EXPECT_EQ(run.report["playerState"], "Move");
    fs::remove(steer);
}

TEST(Program, UnusableLevelFileExitsWithThreeAndNamesIt) {
    const fs::path levels =
        fs::temp_directory_path() / ("runshot_program_levels_" + std::to_string(::getpid()));
    fs::create_directories(levels);
    // ActiveSelf is the number 1 here, where the member takes true or false. The message has to
    // lead to the file, the index in levelObjects and the member.
    std::ofstream(levels / "Level 0.json")
        << R"({"levelObjects": [ {"Object": "Finish", "ActiveSelf": 1} ]})";
    const ProgramRun run = RunProgram("--levels '" + levels.string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    const size_t said = run.stderrText.find("Level 0.json: levelObjects[0].ActiveSelf");
    ASSERT_NE(said, std::string::npos) << run.stderrText;
    // Searching from one character past the first hit finds only a second mention.
    EXPECT_EQ(run.stderrText.find("Level 0.json", said + 1), std::string::npos)
        << "said once: " << run.stderrText;
    EXPECT_TRUE(run.report["levelIndex"].is_null());  // the report is still written
    fs::remove_all(levels);
}

TEST(Program, UnusablePlayerTuningExitsWithThreeAndNamesIt) {
    const fs::path assets =
        fs::temp_directory_path() / ("runshot_program_assets_" + std::to_string(::getpid()));
    // fs::copy reports an error for a file that already exists at the target, so a leftover folder
    // has to go first.
    fs::remove_all(assets);
    // The whole assets folder is copied so that the one file overwritten next is the only
    // difference from a playable set.
    fs::copy(RUNSHOT_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(assets / "Data" / "Player.json") << R"({"moveSpeed": "fast"})";
    const ProgramRun run = RunProgram("--max-seconds 1 --assets '" + assets.string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    // Said once, with the file and the member, and nothing is played.
    const std::string line = "runshot: Player.json: moveSpeed: expected a number";
    const size_t at = run.stderrText.find(line);
    EXPECT_NE(at, std::string::npos) << run.stderrText;
    // The program's messages begin with "runshot: ", so a second prefix after this one would mean
    // a second message.
    EXPECT_EQ(run.stderrText.find("runshot: ", at + 1), std::string::npos) << run.stderrText;
    EXPECT_EQ(run.report["frames"], 0);
    fs::remove_all(assets);
}

// A folder of level files written by a test, gone with it.
struct LevelFolder {
    // The name depends on the process id alone. Two of these alive at once would share one folder,
    // and the first to be destroyed would delete the other's files, so a test keeps one at a time.
    fs::path dir = fs::temp_directory_path() / ("runshot_program_designer_" + std::to_string(::getpid()));
    LevelFolder() { fs::create_directories(dir); }
    ~LevelFolder() { fs::remove_all(dir); }
    // Returns the folder in shell quotes, ready to follow --levels, and not the path of the file.
    // Writing the same number again replaces that level, while other numbers stay beside it.
    std::string Write(int number, const std::string& objects) {
        std::ofstream(dir / ("Level " + std::to_string(number) + ".json"))
            << "{\"levelObjects\": [" << objects << "]}";
        return "'" + dir.string() + "'";
    }
    // Unlike Write, this returns the quoted path of the file itself, for options such as --steer
    // that take a file.
    std::string File(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "'" + (dir / name).string() + "'";
    }
};

std::string Placed(const std::string& name, float x, float z) {
    // The key RootTransfrom is spelled as the level files spell it. The name goes in without
    // escaping, so it must hold no quotes or backslashes. The last character has to remain the
    // object's own closing brace, because PlacedWith inserts its member just before it.
    return "{\"Object\": \"" + name +
           "\", \"RootTransfrom\": {\"LocalPosition\": {\"x\": " + std::to_string(x) +
           ", \"y\": 0, \"z\": " + std::to_string(z) + "}}}";
}

TEST(Program, ADistanceLineTurnsWhereItSaysWithOrWithoutAPushBack) {
    LevelFolder folder;
    // The second line starts with @30, a distance instead of a time: from z 30 on, the target x is
    // 2.5. The first line keeps the runner on x 0 until then.
    const std::string script = folder.File("steer.txt", "0 0\n@30 2.5\n");
    const std::string finish = Placed("Finish", 0.0f, 150.0f);
    // Each call overwrites Level 0 in the same folder, so both runs share the script and differ
    // only in the objects.
    auto turn = [&](const std::string& objects) {
        const std::string levels = folder.Write(0, objects);
        const ProgramRun run =
            RunProgram("--fresh --levels " + levels + " --steer " + script + " --max-seconds 7");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(run.report["script"].size(), 2u) << run.report.dump();
        return run;
    };
    const ProgramRun clear = turn(finish);
    // The saw stands on the runner's line at z 12, well before the turn at z 30. Running into it
    // costs time and ground, which separates a turn bound to a place from one bound to a time.
    const ProgramRun pushed = turn(Placed("ObstacleSaw", 0.0f, 12.0f) + ", " + finish);
    ASSERT_GE(pushed.report["hits"]["obstacles"], 1) << pushed.report.dump();
    EXPECT_EQ(pushed.report["objects"][0]["outcome"], "hit runner");
    // The same place, at a later time.
    const auto& a = clear.report["script"][1];
    const auto& b = pushed.report["script"][1];
    // Script lines are counted from 1, so the distance line is number 2 although it is entry 1 of
    // the report's array.
    EXPECT_EQ(a["line"], 2);
    // The runner moves in frame steps and need not land on exactly 30, hence the tolerance.
    EXPECT_NEAR(a["z"].get<double>(), 30.0, 0.3);
    EXPECT_NEAR(b["z"].get<double>(), 30.0, 0.3);
    // Had the line been tied to a time, both runs would have turned at the same second.
    EXPECT_GT(b["seconds"].get<double>(), a["seconds"].get<double>() + 0.1);
    EXPECT_GT(pushed.report["player"]["x"].get<double>(), 2.0);
}

TEST(Program, ScriptTapsPressControlsThroughThePointerAndMissesAreRecorded) {
    LevelFolder folder;
    // A line may name a control to tap instead of a target x. The second name matches no control
    // on purpose.
    const std::string script = folder.File("taps.txt", "0.3 tap PlayButton\n0.6 tap NoSuchControl\n");
    const ProgramRun run = RunProgram("--fresh --steer " + script + " --max-seconds 1.5");
    // A tap that misses does not fail the run: it is recorded with hit false and named on standard
    // error, and the exit code stays 0.
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    ASSERT_EQ(run.report["taps"].size(), 2u) << run.report.dump();
    EXPECT_EQ(run.report["taps"][0]["name"], "PlayButton");
    EXPECT_EQ(run.report["taps"][0]["hit"], true);
    EXPECT_EQ(run.report["taps"][1]["hit"], false);
    EXPECT_NE(run.stderrText.find("NoSuchControl"), std::string::npos);
    EXPECT_EQ(run.report["playerState"], "Move");  // the tap, not an automatic press, started the run
}

TEST(Program, FreshRunsStoreNothingAndReportEachObject) {
    LevelFolder folder;
    // One object for each outcome within three seconds: money on the runner's line, a saw off to
    // the side at x 2.5, and a finish at z 200 that is still far ahead when time runs out.
    const std::string levels =
        folder.Write(0, Placed("Money", 0.0f, 6.0f) + ", " + Placed("ObstacleSaw", 2.5f, 10.0f) + ", " +
                            Placed("Finish", 0.0f, 200.0f));
    const ProgramRun run = RunProgram("--fresh --autoplay --max-seconds 3 --levels " + levels);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.report["gameState"], "OnGame");  // no tutorial
    const auto& objects = run.report["objects"];
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["template"], "Money");
    EXPECT_EQ(objects[0]["outcome"], "collected");
    EXPECT_EQ(objects[1]["outcome"], "passed");
    EXPECT_EQ(objects[2]["outcome"], "ahead");
    EXPECT_EQ(objects[2]["z"], 200.0);
    EXPECT_EQ(run.report["hits"]["obstacles"], 0);

    const ProgramRun tutorial =
        RunProgram("--fresh --tutorial --autoplay --max-seconds 1 --levels " + levels);
    EXPECT_EQ(tutorial.report["gameState"], "Tutorial");
    // Without --fresh the combination is a bad command line, so the code is 2 and not the 3 of an
    // unusable file.
    EXPECT_EQ(RunProgram("--tutorial --max-seconds 1").exitCode, 2);  // only with --fresh
}

// The tutorial's developer line is for developers: in the log file always, on the terminal only
// when asked for.
TEST(Program, DeveloperMessagesReachTheTerminalOnlyWithVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose);
        const ProgramRun run = RunProgram(std::string("--fresh --tutorial --autoplay --max-seconds 1") +
                                          (verbose ? " --verbose" : ""));
        ASSERT_EQ(run.exitCode, 0) << run.stderrText;
        ASSERT_EQ(run.report["gameState"], "Tutorial");
        // Comparing the search result with `verbose` covers both directions: the line must be
        // absent without the option and present with it.
        EXPECT_EQ(run.stderrText.find("Walk Tutorial Started") != std::string::npos, verbose)
            << run.stderrText;
    }
}

// A level that could never end is refused as an unusable file is: exit 3 and one line naming the
// file, the object and the member; a pad that stops the runner is still played.
TEST(Program, LevelsThatCouldNeverEndAreRefused) {
    // The text leaves RootTransfrom open. Whatever is passed to `finish` must supply the
    // LocalScale and close RootTransfrom as well, which is why those strings end in two braces;
    // `finish` adds the last one, for the object.
    const std::string finishAt = R"("RootTransfrom": {"LocalPosition": {"x": 0, "y": 0, "z": 60}, )";
    auto finish = [&](const std::string& rest) { return R"({"Object": "Finish", )" + finishAt + rest + "}"; };
    const std::string scaled = R"("LocalScale": {"x": 1, "y": 1, "z": 1}})";
    struct Case {
        const char* what;
        std::string objects;
        std::string line;
    };
    // Each entry holds the complete expected line. The scale of 3e38 still fits in a float, so it
    // has to be caught by the limit of 1000 rather than by overflow; in the same way 1e30 is an
    // ordinary number that lies outside -10 to 10.
    const std::vector<Case> cases = {
        {"nothing", "", "runshot: Level 0.json: no Finish: every level needs one"},
        {"no finish", Placed("Money", 0.0f, 10.0f),
         "runshot: Level 0.json: no Finish: every level needs one"},
        {"inactive finish", finish(R"("LocalScale": {"x": 1, "y": 1, "z": 1}}, "ActiveSelf": false)"),
         "runshot: Level 0.json: levelObjects[0] (Finish).ActiveSelf: an inactive Finish can never be "
         "reached"},
        {"finish scaled 0", finish(R"("LocalScale": {"x": 0, "y": 0, "z": 0}})"),
         "runshot: Level 0.json: levelObjects[0] (Finish).RootTransfrom.LocalScale.x: scale 0 leaves no "
         "Finish "
         "to reach (at least 0.01, at most 1000)"},
        {"finish scaled 3e38", finish(R"("LocalScale": {"x": 1, "y": 1, "z": 3e38}})"),
         "runshot: Level 0.json: levelObjects[0] (Finish).RootTransfrom.LocalScale.z: scale 3e+38 leaves no "
         "Finish to reach (at least 0.01, at most 1000)"},
        {"speed pad of 1e30",
         R"({"Object": "SpeedModifier", "ParametersJSON": "{\"Multiplier\": 1e30}"}, )" + finish(scaled),
         "runshot: Level 0.json: levelObjects[0] (SpeedModifier).ParametersJSON.Multiplier: 1e+30 is out of "
         "range (-10 … 10)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelFolder folder;
        const ProgramRun run = RunProgram("--fresh --max-seconds 1 --levels " + folder.Write(0, c.objects));
        EXPECT_EQ(run.exitCode, 3);
        // Equality, not a search: standard error must hold this one line and its newline and
        // nothing more.
        EXPECT_EQ(run.stderrText, c.line + "\n");
        EXPECT_TRUE(run.report["levelIndex"].is_null());
    }
    LevelFolder folder;
    // ParametersJSON is JSON text inside a JSON string, so its inner quotes carry backslashes. A
    // multiplier of 0 lies within -10 to 10 and the level is built, which levelIndex 0 confirms
    // below.
    const std::string stop = R"({"Object": "SpeedModifier", "ParametersJSON": "{\"Multiplier\": 0}", )"
                             R"("RootTransfrom": {"LocalPosition": {"x": 0, "y": 0, "z": 10}}}, )" +
                             finish(scaled);
    const ProgramRun stopped = RunProgram("--fresh --max-seconds 1 --levels " + folder.Write(0, stop));
    EXPECT_EQ(stopped.exitCode, 0) << stopped.stderrText;
    EXPECT_EQ(stopped.report["levelIndex"], 0);
}

TEST(Program, UnusableLevelFoldersExitWithThreeAndNameThePath) {
    LevelFolder folder;
    const fs::path empty = folder.dir / "empty";
    fs::create_directories(empty);
    // The folder is not empty on disk. It holds a file whose name does not fit "Level N.json", and
    // that has to count as having no levels.
    std::ofstream(empty / "README.md") << "notes, not a level";
    for (const auto& [dir, fault] : std::vector<std::pair<fs::path, std::string>>{
             {folder.dir / "missing", "does not exist"}, {empty, "holds no \"Level N.json\" file"}}) {
        const ProgramRun run = RunProgram("--fresh --max-seconds 1 --levels '" + dir.string() + "'");
        EXPECT_EQ(run.exitCode, 3) << dir;
        EXPECT_NE(run.stderrText.find("runshot: levels folder " + dir.string() + ": " + fault),
                  std::string::npos)
            << run.stderrText;
        EXPECT_TRUE(run.report["levelIndex"].is_null());
    }
    // A parameter of the wrong type: named with its file, object and member, and not built.
    const std::string levels =
        folder.Write(0, R"({"Object": "SpeedModifier", "ParametersJSON": "{\"Multiplier\": \"fast\"}"})");
    const ProgramRun typed = RunProgram("--fresh --max-seconds 1 --levels " + levels);
    EXPECT_EQ(typed.exitCode, 3);
    EXPECT_NE(
        typed.stderrText.find(
            "Level 0.json: levelObjects[0] (SpeedModifier).ParametersJSON.Multiplier: expected a number"),
        std::string::npos)
        << typed.stderrText;
    EXPECT_TRUE(typed.report["levelIndex"].is_null());
}

TEST(Program, ALevelNumberPastTheLastIsABadCommandLineThatListsTheLevels) {
    LevelFolder folder;
    // The gap between 2 and 5 is deliberate: the message must join neighbours into a range and
    // list the rest singly, giving "0 to 2, 5".
    for (int n : {0, 1, 2, 5})
        folder.Write(n, Placed("Finish", 0.0f, 40.0f));
    const ProgramRun run = RunProgram("--fresh --level 6 --levels '" + folder.dir.string() + "'");
    // Asking for a level that is not there is a fault of the command line, so the code is 2,
    // although the levels folder itself is usable.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.stderrText.find("no 'Level 6.json'"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find("its levels are 0 to 2, 5"), std::string::npos) << run.stderrText;
}

TEST(Program, LevelNPlaysTheFileOfThatNumber) {
    LevelFolder folder;
    // Level 3 is the only file, so a number taken as a position in the list would not find it.
    folder.Write(3, Placed("Finish", 0.0f, 80.0f));
    const ProgramRun only =
        RunProgram("--fresh --max-seconds 1 --level 3 --levels '" + folder.dir.string() + "'");
    ASSERT_EQ(only.exitCode, 0) << only.stderrText;
    EXPECT_EQ(only.report["levelIndex"], 3);
    folder.Write(0, Placed("Finish", 0.0f, 80.0f));
    folder.Write(5, Placed("Finish", 0.0f, 80.0f));
    fs::remove(folder.dir / "Level 3.json");
    // Level 1 is not there: the progress runs through the levels there are (0, 5).
    const ProgramRun gap =
        RunProgram("--fresh --max-seconds 1 --level 1 --levels '" + folder.dir.string() + "'");
    ASSERT_EQ(gap.exitCode, 0) << gap.stderrText;
    // The levels left are 0 and 5, and entry 1 of that list, counted from 0, is 5. levelIndex
    // therefore tells the file that was played, which can differ from the number asked for.
    EXPECT_EQ(gap.report["levelIndex"], 5);
}

TEST(Program, WithoutADisplayItSaysSoInOneLineAndExitsWithFour) {
    const fs::path err = fs::temp_directory_path() / ("runshot_nodisplay_" + std::to_string(::getpid()));
    // RunProgram cannot serve here because it adds --headless, which needs no display. Both
    // session variables are unset so that the test behaves alike on a desktop and on a build
    // machine, and SDL_VIDEODRIVER too, since a driver named there could open a window system
    // without a session.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                std::string(RUNSHOT_BINARY_DIR) + "/runshot --fresh --max-seconds 1 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 4);
    std::stringstream text;
    text << std::ifstream(err).rdbuf();
    EXPECT_EQ(
        text.str(),
        "runshot: no display (no X or Wayland session): play from a desktop session, or use --headless for "
        "automation\n");
    fs::remove(err);
    // --version answers without a display.
    const std::string version = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(RUNSHOT_BINARY_DIR) +
                                "/runshot --version >'" + err.string() + "'";
    ASSERT_EQ(std::system(version.c_str()), 0);
    std::stringstream line;
    line << std::ifstream(err).rdbuf();
    // rfind with position 0 can match only at the very start, so this asks whether the line begins
    // with "runshot ".
    EXPECT_EQ(line.str().rfind("runshot ", 0), 0u) << line.str();
    fs::remove(err);
}

TEST(Program, AutoplayTakesTheGateThatHelpsAndGoesRoundTheOnesThatHurt) {
    LevelFolder folder;
    // Puts a backslash before each quote so that the parameters can sit inside a JSON string:
    // {"Type": 1} becomes {\"Type\": 1}. Only quotes are treated, so `params` must not contain
    // backslashes of its own.
    auto gate = [](float x, float z, const std::string& params) {
        std::string escaped;
        for (char c : params)
            escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        return "{\"Object\": \"MultiplierGate\", \"ParametersJSON\": \"" + escaped +
               "\", \"RootTransfrom\": {\"LocalPosition\": {\"x\": " + std::to_string(x) +
               ", \"y\": 0, \"z\": " + std::to_string(z) + "}}}";
    };
    // The last gate stands too far below zero for the guns to lift it before the runner is there.
    const std::string levels = folder.Write(0, gate(-1.65f, 15, R"({"Type": 1, "Range": 20})") + ", " +
                                                   gate(1.65f, 15, R"({"Type": 0, "FireRate": -5})") + ", " +
                                                   gate(-1.65f, 35, R"({"Type": 0, "FireRate": -3})") + ", " +
                                                   gate(1.65f, 35, R"({"Type": 0, "FireRate": 6})") + ", " +
                                                   gate(0, 55, R"({"Type": 1, "Range": -40})") + ", " +
                                                   Placed("Finish", 0.0f, 120.0f));
    const ProgramRun run = RunProgram("--fresh --autoplay --max-seconds 9 --levels " + levels);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<std::string> outcomes;
    for (const auto& o : run.report["objects"])
        outcomes.push_back(o["outcome"]);
    // Outcomes come in the order of the level file, left gate before right in each pair. "passed
    // through" means the runner took the gate, "passed" that it went by beside it.
    EXPECT_EQ(outcomes, (std::vector<std::string>{"passed through", "passed", "passed", "passed through",
                                                  "passed", "ahead"}));
}

TEST(Program, AutoplayFillsAStairGateAndClimbsAFullLane) {
    LevelFolder folder;
    folder.Write(0, Placed("Finish", 0.0f, 100.0f));
    // Both files stay in the folder, and the second call returns the same path as the first. The
    // machine here has three lanes with room for 2, 4 and 40 stairs; the gate in front of it at z
    // 20 carries the machineID.
    const std::string levels = folder.Write(
        1,
        "{\"Object\": \"StairGate\", \"ParametersJSON\": \"{\\\"machineID\\\": 0}\", "
        "\"RootTransfrom\": {\"LocalPosition\": {\"x\": 1.65, \"y\": 0, \"z\": 20}}}, "
        "{\"Object\": \"StairSequence\", \"ParametersJSON\": \"{\\\"mySequenceType\\\": 2, "
        "\\\"numberBasicCapacity\\\": 2, \\\"numberMidCapacity\\\": 4, \\\"numberHighCapacity\\\": 40}\", "
        "\"RootTransfrom\": {\"LocalPosition\": {\"x\": 0, \"y\": 0, \"z\": 90}}}, " +
            Placed("Finish", 0.0f, 200.0f));
    const ProgramRun run = RunProgram("--fresh --autoplay --level 1 --max-seconds 16 --levels " + levels);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    // The bound equals the 2 stairs of the smallest lane.
    EXPECT_GE(run.report["player"]["height"].get<double>(), 2.0) << run.report.dump();
    EXPECT_EQ(run.report["objects"][1]["outcome"], "reached");
    // The machine says what each of its three lanes received and which one was climbed.
    ASSERT_EQ(run.report["machines"].size(), 1u) << run.report["machines"].dump();
    const auto& machine = run.report["machines"][0];
    // The index is the machine's place in the level's object list, where the gate is 0 and the
    // machine 1.
    EXPECT_EQ(machine["index"], 1);
    ASSERT_EQ(machine["stairs"].size(), 3u);
    // The first two lanes are added up because the test leaves open which of them the stairs went
    // to. Either may be the one climbed, but not the lane of 40.
    EXPECT_GE(machine["stairs"][0].get<int>() + machine["stairs"][1].get<int>(), 2);
    EXPECT_TRUE(machine["climbed"] == "BASIC" || machine["climbed"] == "MID") << machine.dump();
}

std::string PlacedWith(const std::string& name, float x, float z, const std::string& parameters) {
    std::string placed = Placed(name, x, z);
    // Inserts the member before the object's closing brace, which works because Placed ends with
    // exactly that character. Dumping a JSON string adds the outer quotes and escapes the inner
    // ones, so {"HP": 1} is stored as "{\"HP\": 1}".
    placed.insert(placed.size() - 1, ", \"ParametersJSON\": " + nlohmann::json(parameters).dump());
    return placed;
}

TEST(Program, WeakEnemiesInTheLineOfFireDieAndABrokenBlockPaysWhenRunOver) {
    LevelFolder folder;
    // Two enemies with one hit point and the block stand at x 0.18, the same x the script steers
    // to, so the runner faces them all the way. The third enemy is off to the side at -2.4 with
    // far too many hit points to fall.
    const std::string levels =
        folder.Write(0, PlacedWith("Enemy", 0.18f, 22.0f, R"({"HP": 1})") + ", " +
                            PlacedWith("Enemy", 0.18f, 30.0f, R"({"HP": 1, "myCharacterType": 1})") + ", " +
                            PlacedWith("Enemy", -2.4f, 40.0f, R"({"HP": 1000000, "myCharacterType": 1})") +
                            ", " + PlacedWith("LevelBlock", 0.18f, 55.0f, R"({"health": 2})") + ", " +
                            Placed("Finish", 0.0f, 150.0f));
    const std::string script = folder.File("steer.txt", "0 0.18\n");
    const ProgramRun run =
        RunProgram("--fresh --levels " + levels + " --steer " + script + " --max-seconds 9");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto& report = run.report;
    EXPECT_EQ(report["kills"]["enemies"], 2) << report.dump();
    EXPECT_EQ(report["kills"]["blocks"], 1);
    EXPECT_EQ(report["kills"]["capsules"], 0);
    const auto& objects = report["objects"];
    EXPECT_EQ(objects[0]["outcome"], "destroyed");
    EXPECT_EQ(objects[1]["outcome"], "destroyed");
    EXPECT_EQ(objects[2]["outcome"], "passed");  // a million hit points: it stands
    EXPECT_EQ(objects[3]["outcome"], "destroyed");
    // The block's dollar fell in the runner's lane and was picked up on the way: the same run
    // without the block earns less.
    EXPECT_GT(report["player"]["z"].get<double>(), 60.0);
    // The same level with only the block left out, so the block alone can explain a difference in
    // money.
    const std::string withoutBlock =
        folder.Write(0, PlacedWith("Enemy", 0.18f, 22.0f, R"({"HP": 1})") + ", " +
                            PlacedWith("Enemy", 0.18f, 30.0f, R"({"HP": 1, "myCharacterType": 1})") + ", " +
                            PlacedWith("Enemy", -2.4f, 40.0f, R"({"HP": 1000000, "myCharacterType": 1})") +
                            ", " + Placed("Finish", 0.0f, 150.0f));
    const ProgramRun plain =
        RunProgram("--fresh --levels " + withoutBlock + " --steer " + script + " --max-seconds 9");
    ASSERT_EQ(plain.exitCode, 0) << plain.stderrText;
    EXPECT_GT(report["money"].get<int>(), plain.report["money"].get<int>());
    // A fresh purse starts at 50, and nothing in this run may take from it.
    EXPECT_GE(plain.report["money"].get<int>(), 50);
}

TEST(Program, PicturesOfALevel) {
    LevelFolder folder;
    const std::string levels =
        folder.Write(0, Placed("LevelBlock", -1.65f, 20.0f) + ", " + Placed("Finish", 0.0f, 60.0f));
    const fs::path map = folder.dir / "map.png";
    const ProgramRun drawn = RunProgram("--fresh --levels " + levels + " --map '" + map.string() + "'");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.stderrText;
    EXPECT_EQ(drawn.report["frames"], 1);  // built, not played
    std::ifstream png(map, std::ios::binary);
    // The first 24 bytes of a PNG are the 8-byte signature, the length and type of the IHDR chunk,
    // and then the width at byte 16 and the height at byte 20.
    char header[24] = {};
    png.read(header, sizeof header);
    ASSERT_TRUE(png) << "no map written";
    // PNG numbers have the highest byte first. The casts keep bytes of 128 and more from turning
    // negative where char is signed. The array is captured by reference, so the same lambda reads
    // the second picture once its bytes are copied in.
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_GT(be32(20), 3 * be32(16)) << "a short level's map is one column of track";
    const int column = be32(16);

    // A long level is laid out in columns side by side on one page, the same page each time.
    const fs::path longLevel = folder.dir / "long";
    fs::create_directories(longLevel);
    std::ofstream(longLevel / "Level 0.json") << "{\"levelObjects\": [" << Placed("LevelBlock", -1.65f, 20.0f)
                                              << ", " << Placed("Finish", 0.0f, 250.0f) << "]}";
    // Draws the same level into the given file and returns the bytes, so that two calls can be
    // compared as whole files.
    auto pageOf = [&](const fs::path& path) {
        const ProgramRun run =
            RunProgram("--fresh --levels '" + longLevel.string() + "' --map '" + path.string() + "'");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    };
    const std::string page = pageOf(folder.dir / "long.png"), again = pageOf(folder.dir / "again.png");
    // Guards the copy below, which reads 24 bytes from the page.
    ASSERT_GT(page.size(), 24u);
    std::copy_n(page.data(), sizeof header, header);
    // The short map's width serves as the measure of one column, so the long level must fill at
    // least three.
    EXPECT_GE(be32(16), 3 * column) << "columns side by side";
    EXPECT_LE(be32(16), 2000);
    EXPECT_LE(be32(20), 2000);
    EXPECT_TRUE(page == again) << "the same level gives the same page";

    const fs::path shot = folder.dir / "shot.png";
    // At 1/60 s a step, a picture every 0.5 s falls on frames 30 and 60, and the numbers in the
    // file names are those frames, with frame 1 as the first. The limit is slightly above 1 s so
    // that frame 60 lies inside the run. The name without a number must exist as well.
    const ProgramRun every = RunProgram("--fresh --autoplay --max-seconds 1.01 --levels " + levels +
                                        " --screenshot '" + shot.string() + "' --screenshot-every 0.5");
    ASSERT_EQ(every.exitCode, 0) << every.stderrText;
    for (const char* name : {"shot_000001.png", "shot_000030.png", "shot_000060.png", "shot.png"})
        EXPECT_TRUE(fs::exists(folder.dir / name)) << name;

    // A picture that cannot be made is a file that could not be used: exit 3, the fault said once.
    const std::string nowhere = (folder.dir / "no" / "such" / "shot.png").string();
    const ProgramRun unwritable =
        RunProgram("--fresh --max-seconds 0.1 --levels " + levels + " --screenshot '" + nowhere + "'");
    EXPECT_EQ(unwritable.exitCode, 3);
    const size_t first = unwritable.stderrText.find(nowhere);
    ASSERT_NE(first, std::string::npos) << unwritable.stderrText;
    EXPECT_EQ(unwritable.stderrText.find(nowhere, first + 1), std::string::npos) << unwritable.stderrText;

    const fs::path broken = folder.dir / "broken";
    fs::create_directories(broken);
    // The text breaks off inside the second object, so it is not valid JSON even though the Finish
    // before it is complete.
    std::ofstream(broken / "Level 0.json")
        << "{\"levelObjects\": [" << Placed("Finish", 0.0f, 60.0f) << ", {";
    const fs::path brokenMap = broken / "map.png";
    const ProgramRun unusable =
        RunProgram("--fresh --levels '" + broken.string() + "' --map '" + brokenMap.string() + "'");
    EXPECT_EQ(unusable.exitCode, 3);
    EXPECT_NE(unusable.stderrText.find("runshot: Level 0.json"), std::string::npos) << unusable.stderrText;
    EXPECT_FALSE(fs::exists(brokenMap)) << "no blank picture of a level that was not built";
}

// The finish row and the end screens, on a level short enough to reach them quickly.
std::string ShortLevel(LevelFolder& folder) {
    // Two pieces of money on the runner's line and a near finish: three objects, which the reload
    // test counts on.
    return folder.Write(0, Placed("Money", 0.0f, 8.0f) + ", " + Placed("Money", 0.0f, 12.0f) + ", " +
                               Placed("Finish", 0.0f, 30.0f));
}

TEST(Program, ARunStopsInTheFinishRowWithNoGunLeft) {
    LevelFolder folder;
    const std::string script = folder.File("steer.txt", "0 0\n");
    // --until stop ends the run at the moment the runner stops, not after a fixed time, so the
    // test does not need to know how long the level takes.
    const ProgramRun run =
        RunProgram("--fresh --levels " + ShortLevel(folder) + " --steer " + script + " --until stop");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto& r = run.report;
    EXPECT_EQ(r["playerState"], "Stop") << r.dump();
    const int slot = r["finishSlot"];
    EXPECT_GE(slot, 0);
    EXPECT_LE(slot, 26);
    EXPECT_EQ(r["player"]["guns"], 0);
    // A fresh run has no earlier best to beat, so the high score is this run's slot.
    EXPECT_EQ(r["highScore"], slot);  // a first stop: any slot above 0 is the best so far
    EXPECT_GE(r["kills"]["capsules"].get<int>(), 1);
    EXPECT_LT(r["seconds"].get<double>(), 20.0);
    EXPECT_EQ(r["gameState"], "OnGame");  // won only through the next control
}

TEST(Program, PressingNextAgainAndAgainPaysTheStairBonusOnceAndWinsTheLevel) {
    LevelFolder folder;
    const std::string levels = ShortLevel(folder);
    const std::string stop = folder.File("stop.txt", "0 0\n");
    // A first run measures when the runner stops. The next two repeat the level and place their
    // taps relative to that second, which works only as long as equal inputs play out equally.
    const ProgramRun stopped =
        RunProgram("--fresh --levels " + levels + " --steer " + stop + " --until stop");
    ASSERT_EQ(stopped.exitCode, 0) << stopped.stderrText;
    const double at = stopped.report["seconds"].get<double>();
    // The win panel is up 1.5 s after the stop; five presses, 0.2 s apart.
    std::string taps = "0 0\n0 tap PlayButton\n";
    // The presses fall 1.7, 1.9, 2.1, 2.3 and 2.5 s after the stop. The first comes 0.2 s after
    // the panel opens, and together with PlayButton they make the six taps checked below.
    for (int i = 0; i < 5; ++i)
        taps += std::to_string(at + 1.7 + 0.2 * i) + " tap NextButton\n";
    const ProgramRun run = RunProgram("--fresh --levels " + levels + " --steer " +
                                      folder.File("next.txt", taps) + " --until tally");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto& r = run.report;
    ASSERT_EQ(r["taps"].size(), 6u) << r.dump();
    for (const auto& tap : r["taps"])
        EXPECT_TRUE(tap["hit"].get<bool>()) << tap.dump();
    EXPECT_EQ(r["gameState"], "Win");
    EXPECT_EQ(r["lastLevelStored"], 1);
    // The bonus is stairs times income, cut down to a whole number, as the cast does it.
    const int bonus =
        static_cast<int>(r["numberOfStair"].get<double>() * r["player"]["income"].get<double>());
    const int pickedUp = static_cast<int>(r["player"]["earnedTotalMoneyCount"].get<double>());
    EXPECT_EQ(r["levelEarnings"], pickedUp + bonus);
    // The starting 50, the money picked up and one bonus. A second payment from the repeated
    // presses would make the stored sum larger.
    EXPECT_EQ(r["storedMoney"], 50 + pickedUp + bonus);
    EXPECT_EQ(r["tally"]["money"].get<double>(), r["player"]["earnedTotalMoneyCount"].get<double>());
    // A run that ends while the tally still counts (it takes two seconds) reports none yet.
    const std::string once = "0 0\n0 tap PlayButton\n" + std::to_string(at + 1.7) + " tap NextButton\n";
    // The single press comes at 1.7 s after the stop and the run ends at 2.7 s, one second into a
    // count that takes two.
    const ProgramRun counting =
        RunProgram("--fresh --levels " + levels + " --steer " + folder.File("once.txt", once) +
                   " --max-seconds " + std::to_string(at + 2.7));
    ASSERT_EQ(counting.exitCode, 0) << counting.stderrText;
    ASSERT_EQ(counting.report["taps"].size(), 2u);
    EXPECT_TRUE(counting.report["taps"][1]["hit"].get<bool>());
    EXPECT_TRUE(counting.report["tally"].is_null()) << counting.report["tally"].dump();
    int completed = 0;
    // The comparison adds 1 for each matching event and 0 for the others.
    for (const auto& e : r["analytics"])
        completed += e["event"] == "level_completed";
    EXPECT_EQ(completed, 1);
}

TEST(Program, AutoplayClaimsTheWheelAndTheReloadBuildsTheNextLevel) {
    LevelFolder folder;
    const ProgramRun run = RunProgram("--fresh --autoplay --until reload --levels " + ShortLevel(folder));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto& r = run.report;
    // The level that ended, as it stood when the next scene was asked for.
    EXPECT_EQ(r["levelNumber"], 0);
    EXPECT_EQ(r["playerState"], "Stop");
    ASSERT_TRUE(r["wheel"].is_object()) << r.dump();
    EXPECT_EQ(r["wheel"]["claimed"], true);
    const double multiplier = r["wheel"]["multiplier"];
    const int earnings = r["levelEarnings"];
    EXPECT_GT(earnings, 0);
    // The report's money does not include the wheel's payout, but the stored money does. The
    // payout is the earnings times the multiplier, cut to a whole number and not below 0; with
    // earnings of 10 and a multiplier of 2.5 it would be 25.
    EXPECT_EQ(r["storedMoney"], r["money"].get<int>() + std::max(static_cast<int>(earnings * multiplier), 0));
    EXPECT_EQ(r["lastLevelStored"], 1);
    ASSERT_EQ(r["runs"].size(), 1u);
    EXPECT_EQ(r["runs"][0]["finishSlot"], r["finishSlot"]);
    // Its own log, not the fresh one of the scene that replaced it.
    EXPECT_GE(r["kills"]["capsules"].get<int>(), 1);
    ASSERT_EQ(r["objects"].size(), 3u);
    EXPECT_EQ(r["objects"][0]["outcome"], "collected");
    // The entry in the list of runs and the report's top level must tell of the same ended level,
    // payout included.
    EXPECT_EQ(r["runs"][0]["storedMoney"], r["storedMoney"]);
}

TEST(Program, AnUpgradeBoughtThroughATapAppliesAtOnceAndAnUnaffordableOneCostsNothing) {
    LevelFolder folder;
    const fs::path data = folder.dir / "data";
    {
        // The shop opens from the second level on.
        platform::EngineConfig config;
        config.dataDir = data;
        config.backends = app::ProgramBackends(false);
        platform::Engine engine(config);
        engine.settings().SetInt("LastLevel", 1);
    }
    // Lists are separated by asterisks and the first entry belongs to the first purchase. Range
    // costs 10 and gives 1.7; every fire rate price is 999, out of reach of a purse of 50.
    const std::string remote =
        folder.File("remote.json", R"({"RangePrices": "10*20*30*40*50*60*70*80*90*100*110*120*130*140*150",
                           "RangeValues": "1.7*1.8*1.9*2*2.1*2.2*2.3*2.4*2.5*2.6*2.7*2.8*2.9*3*3",
                           "FireRatePrices": "999*999*999*999*999*999*999*999*999*999*999*999*999*999*999"})");
    // No line sets a target x and none taps the play button, so the player stays in front of the
    // level with the shop open.
    const std::string script = folder.File("shop.txt", "0.2 tap UpgradeRange\n0.4 tap UpgradeFireRate\n");
    const ProgramRun run = RunProgram("--data-dir '" + data.string() + "' --remote-config " + remote +
                                      " --steer " + script + " --max-seconds 0.6");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto& r = run.report;
    ASSERT_EQ(r["taps"].size(), 2u);
    // A hit says that the control was found and pressed, not that anything was bought: the second
    // tap hits too, although it is too dear.
    EXPECT_TRUE(r["taps"][0]["hit"].get<bool>() && r["taps"][1]["hit"].get<bool>()) << r.dump();
    // 50 less the first range price of 10. The refused fire rate purchase takes nothing.
    EXPECT_EQ(r["money"], 40);
    EXPECT_EQ(r["storedMoney"], 40);
    EXPECT_EQ(r["upgrades"]["Range"]["level"], 1);
    EXPECT_NEAR(r["upgrades"]["Range"]["value"].get<double>(), 1.7, 1e-6);
    // The player's own range has to match the bought value in the same scene, without a reload.
    EXPECT_NEAR(r["player"]["fireRange"].get<double>(), 1.7, 1e-6);
    EXPECT_EQ(r["upgrades"]["FireRate"]["level"], 0);
    EXPECT_TRUE(r["upgrades"]["FireRate"]["value"].is_null());
    EXPECT_EQ(r["playerState"], "Idle");  // the taps bought; nothing started the run
}

// Two games on one folder would overwrite each other's purse: the second says so and plays nothing.
TEST(Program, ADataFolderInUseIsRefusedInOneLineWithThree) {
    LevelFolder folder;
    const fs::path data = folder.dir / "data";
    fs::create_directories(data);
    // Held in an optional so that reset() can let go of the folder in the middle of the test.
    std::optional<platform::DataFolderLock> other(std::in_place, data);  // as a running game holds it
    // Makes sure that this process really got the lock; otherwise the refusal below could be due
    // to some other holder.
    ASSERT_FALSE(other->InUse());
    const ProgramRun refused = RunProgram("--data-dir '" + data.string() + "' --max-seconds 0.1");
    EXPECT_EQ(refused.exitCode, 3);
    // The holder is the test itself, so the message must carry this process's id.
    EXPECT_EQ(refused.stderrText, "runshot: data folder " + data.string() +
                                      " is in use by another runshot (pid " + std::to_string(::getpid()) +
                                      ")\n");
    // The refusal has to come before the settings store is opened, since opening it would leave a
    // file behind.
    EXPECT_FALSE(fs::exists(data / "settings.db"));
    EXPECT_EQ(RunProgram("--fresh --max-seconds 0.1").exitCode, 0);  // a throwaway folder of its own

    other.reset();
    // The same command as the refused one, now with the lock released, so the lock was the only
    // reason for the refusal.
    const ProgramRun alone = RunProgram("--data-dir '" + data.string() + "' --max-seconds 0.1");
    EXPECT_EQ(alone.exitCode, 0) << alone.stderrText;
}

// Another process holding the store: the game's write waits for nothing, and the frame after the
// lock went stores it, while the game goes on.
TEST(Program, AWriteHeldBackByALockIsStoredAtTheFrameAfterTheLockGoes) {
    LevelFolder folder;
    platform::EngineConfig config;
    config.dataDir = folder.dir / "data";
    config.backends = app::ProgramBackends(false);
    // The engine runs inside the test here, because the lock has to be taken and released between
    // two particular frames.
    platform::Engine engine(config);
    const fs::path file = *config.dataDir / "settings.db";
    // Stored before the hold begins, so that the file has a known old value to show while the new
    // one waits.
    engine.settings().SetInt("Money", 1);
    platform::SqliteWriteHold other(file);
    ASSERT_TRUE(other.held());
    engine.settings().SetInt("Money", 2);
    engine.Frame(1.0f / 60);
    // A separate store reads the file itself. Asking the engine's settings would not show whether
    // the value had reached the disk.
    EXPECT_EQ(platform::SqliteSettingsStore(file).GetInt("Money"), 1);
    other.Release();
    // One frame is all the waiting write gets: no further SetInt follows, so the engine must have
    // kept the value and tried again by itself.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(platform::SqliteSettingsStore(file).GetInt("Money"), 2);
}

TEST(Program, AutoplayWinsThreePackagedLevelsInARow) {
    const ProgramRun run = RunProgram("--fresh --autoplay --runs 3 --max-seconds 300");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    const auto& r = run.report;
    // Levels 0, 1 and 2 are won, so the progress stands at 3.
    EXPECT_EQ(r["lastLevelStored"], 3);
    EXPECT_EQ(r["levelNumber"], 3);
    // The rest tells of the fourth level's scene, just built: nothing has happened in it yet.
    EXPECT_EQ(r["kills"]["capsules"], 0);
    EXPECT_EQ(r["finishSlot"], -1);
    EXPECT_TRUE(r["objects"].empty());
    ASSERT_EQ(r["runs"].size(), 3u) << r.dump();
    for (int i = 0; i < 3; ++i) {
        const auto& level = r["runs"][static_cast<size_t>(i)];
        EXPECT_EQ(level["levelNumber"], i);
        EXPECT_GE(level["finishSlot"].get<int>(), 1);
        EXPECT_GT(level["levelEarnings"].get<int>(), 0);
    }
    // Between levels it bought upgrades through the shop's controls, with its own money only:
    // what was spent is what the levels paid in, less what is left.
    int bought = 0, spent = 0;
    // Upgrades start at level 0 and each purchase adds one, so the sum of the levels is the number
    // of purchases.
    for (const char* name : {"Height", "Range", "Income", "FireRate"})
        bought += r["upgrades"][name]["level"].get<int>();
    EXPECT_GT(bought, 0) << r.dump();
    // Taps on controls whose names begin with "Upgrade" are counted and compared with the levels
    // gained. Equal numbers mean that no tap was spent on something the purse could not pay for.
    for (const auto& tap : r["taps"])
        if (tap["name"].get<std::string>().rfind("Upgrade", 0) == 0) {
            EXPECT_TRUE(tap["hit"].get<bool>());
            ++spent;
        }
    EXPECT_EQ(spent, bought);
    EXPECT_GE(r["storedMoney"].get<int>(), 0);
}

// A level of `objects` and a finish far enough on for the runner to have dealt with them.
std::string OneLevel(LevelFolder& folder, const std::string& objects) {
    // `objects` must not be empty, because a comma follows it. The finish at z 110 leaves room
    // behind the farthest object used with it, at z 65.
    return folder.Write(0, objects + ", " + Placed("Finish", 0.0f, 110.0f));
}

std::string OutcomeOf(const nlohmann::json& report, size_t index) {
    // `index` is the object's place in the level file, the first being 0.
    return report["objects"][index]["outcome"];
}

TEST(Program, AutoplayGoesRoundSawsAndBlocksItCannotBreakAndBreaksTheOnesItCan) {
    struct Case {
        const char* what;
        std::string objects;
        int obstacleHits, blockHits, blocksBroken;
    };
    // Saws, low walls and blocks with 500 health must be avoided without a touch, so all three
    // numbers are 0. A block with 2 health can be shot down in time and counts as broken, not as
    // hit.
    const std::vector<Case> cases = {
        {"a saw line sweeping the track",
         Placed("ObstacleSawLine", 0.0f, 30.0f) + ", " + Placed("ObstacleSawLine", 0.0f, 55.0f), 0, 0, 0},
        {"saws on its line and beside it",
         Placed("ObstacleSaw", 0.0f, 25.0f) + ", " + Placed("ObstacleSawOnCylinder", -1.5f, 45.0f) + ", " +
             Placed("ObstacleSaw", 1.6f, 65.0f),
         0, 0, 0},
        {"low walls on its line and beside it",
         Placed("ObstacleLowWall", 0.0f, 25.0f) + ", " + Placed("ObstacleLowWall", -1.65f, 45.0f) + ", " +
             Placed("ObstacleLowWall", 1.65f, 65.0f),
         0, 0, 0},
        {"a weak block in the middle", PlacedWith("LevelBlock", 0.0f, 30.0f, R"({"health": 2})"), 0, 0, 1},
        {"a strong block in the middle",
         PlacedWith("LevelBlock", 0.0f, 30.0f, R"({"health": 500})") + ", " +
             PlacedWith("LevelBlock", 1.65f, 50.0f, R"({"health": 500})"),
         0, 0, 0},
    };
    for (const Case& c : cases) {
        LevelFolder folder;
        // The run normally ends with the stop in the finish row; the 40 s are only an upper limit.
        // The slot checked below tells the two apart, since it is -1 before the finish row.
        const ProgramRun run = RunProgram("--fresh --autoplay --until stop --max-seconds 40 --levels " +
                                          OneLevel(folder, c.objects));
        ASSERT_EQ(run.exitCode, 0) << c.what << run.stderrText;
        const auto& r = run.report;
        EXPECT_EQ(r["hits"]["obstacles"], c.obstacleHits) << c.what;
        EXPECT_EQ(r["hits"]["blocks"], c.blockHits) << c.what;
        EXPECT_EQ(r["kills"]["blocks"], c.blocksBroken) << c.what;
        EXPECT_GE(r["finishSlot"].get<int>(), 1) << c.what << r.dump();
    }
}

TEST(Program, AutoplayShootsAWeaponBlockAndPicksUpItsGun) {
    LevelFolder folder;
    const ProgramRun run = RunProgram(
        "--fresh --autoplay --max-seconds 9 --levels " +
        OneLevel(folder, PlacedWith("WeaponBlock", 0.0f, 30.0f, R"({"health": 2, "myWeapon": 3})")));
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(OutcomeOf(run.report, 0), "destroyed");
    // The outcome alone shows only that the block broke. The gun count shows that the runner also
    // took what it held.
    EXPECT_EQ(run.report["player"]["guns"], 2) << run.report.dump();
}

TEST(Program, AutoplayFillsTheFirstLaneOfATwoLaneMachineAndClimbsIt) {
    LevelFolder folder;
    folder.Write(0, Placed("Finish", 0.0f, 100.0f));
    // Two lanes with room for 3 and 50 stairs, behind a single gate. Only the small one can be
    // filled on the way, and the height of at least 3 matches its capacity.
    const std::string levels = folder.Write(
        1, PlacedWith("StairGate", -1.65f, 20.0f, R"({"machineID": 0})") + ", " +
               PlacedWith("StairSequence", 0.0f, 95.0f,
                          R"({"mySequenceType": 1, "numberBasicCapacity": 3, "numberMidCapacity": 50})") +
               ", " + Placed("Finish", 0.0f, 200.0f));
    const ProgramRun run = RunProgram("--fresh --autoplay --level 1 --max-seconds 18 --levels " + levels);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_GE(run.report["player"]["height"].get<double>(), 3.0) << run.report.dump();
    EXPECT_EQ(OutcomeOf(run.report, 0), "passed through");
}

TEST(Program, LevelReportFlagsALevelThatCannotBeFinishedAndExitsWithOne) {
    LevelFolder folder;
    // A weak block on the runner's way, a strong one beside it that its guns never face.
    folder.Write(0, PlacedWith("LevelBlock", 0.0f, 20.0f, R"({"health": 1, "myColor": 0})") + ", " +
                        PlacedWith("LevelBlock", -2.6f, 30.0f, R"({"health": 1000, "myColor": 1})") + ", " +
                        Placed("Finish", 0.0f, 60.0f));
    // Behind a slow pad four hundred metres long, the finish is out of reach in the time given.
    folder.Write(1, PlacedWith("SpeedModifier", 0.0f, 210.0f, R"({"Multiplier": -10})") + ", " +
                        Placed("Finish", 0.0f, 500.0f));
    {
        // Scale the pad along the run so that it covers z 10 … 410.
        std::ifstream in(folder.dir / "Level 1.json");
        // The whole file is read into memory before the stream at the end of this block opens the
        // same path, which empties it.
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json level = nlohmann::json::parse(text.str());
        // The pad's centre is at z 210. Covering 10 to 410 means 200 to each side, so a scale of
        // 100 stretches a length of 4 to 400.
        level["levelObjects"][0]["RootTransfrom"]["LocalScale"] = {{"x", 1}, {"y", 1}, {"z", 100}};
        std::ofstream(folder.dir / "Level 1.json") << level.dump();
    }
    const fs::path out = folder.dir / "report";
    // This starts the separate level report program, which plays every level of the folder once
    // per seed and writes its results under the --out name with the endings .csv, .md and .png.
    const std::string command = std::string(RUNSHOT_BINARY_DIR) + "/runshot_levelreport '" +
                                folder.dir.string() + "' --seeds 2 --max-seconds 60 --out '" + out.string() +
                                "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream csv(out.string() + ".csv");
    std::vector<std::string> rows;
    for (std::string line; std::getline(csv, line);)
        rows.push_back(line);
    // One header and two levels with two seeds each make 5 rows.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0],
              "level,shown_as,seed,result,slot,height,stairs,money,seconds,weapon_tier,flagged,"
              "blocks_destroyed,blocks_placed,weapon_blocks_destroyed,weapon_blocks_placed,enemies_destroyed,"
              "enemies_placed");
    // The flag, then blocks, weapon blocks and enemies: destroyed, placed.
    const auto tail = [](const std::string& row) {
        std::vector<std::string> cells;
        std::stringstream in(row);
        for (std::string cell; std::getline(in, cell, ',');)
            cells.push_back(cell);
        // A row with too few cells gives an empty list, so the comparison fails cleanly instead of
        // stepping in front of the first cell.
        return cells.size() < 7 ? std::vector<std::string>()
                                : std::vector<std::string>(cells.end() - 7, cells.end());
    };
    for (int i : {1, 2}) {
        // Rows 1 and 2 are level 0 with seeds 1 and 2. The shown name counts from 1, so file
        // number 0 appears as "Level 1".
        EXPECT_EQ(rows[static_cast<size_t>(i)].rfind("0,Level 1," + std::to_string(i) + ",won,", 0), 0u)
            << rows[static_cast<size_t>(i)];
        // Not flagged, and 1 of 2 blocks destroyed: the weak one in the way, not the strong one
        // beside it.
        EXPECT_EQ(tail(rows[static_cast<size_t>(i)]),
                  (std::vector<std::string>{"0", "1", "2", "0", "0", "0", "0"}))
            << rows[static_cast<size_t>(i)];
    }
    for (int i : {3, 4}) {
        // Rows 3 and 4 are the level with the long pad. Their first tail cell is 1, the flag
        // behind the exit code of 1.
        EXPECT_EQ(rows[static_cast<size_t>(i)].rfind("1,Level 2,", 0), 0u);
        EXPECT_NE(rows[static_cast<size_t>(i)].find("not finished"), std::string::npos)
            << rows[static_cast<size_t>(i)];
        EXPECT_EQ(tail(rows[static_cast<size_t>(i)]),
                  (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0"}))
            << rows[static_cast<size_t>(i)];
    }
    EXPECT_TRUE(fs::file_size(out.string() + ".png") > 1000);
    std::ifstream md(out.string() + ".md");
    std::stringstream markdown;
    markdown << md.rdbuf();
    EXPECT_NE(markdown.str().find("| Level 1.json | Level 2 | 1 | **not finished** |"), std::string::npos)
        << markdown.str();
    EXPECT_NE(markdown.str().find("| 1/2 | 0/0 | 0/0 |"), std::string::npos) << markdown.str();
    // Each of the two seeds places 2 blocks in level 0 and breaks 1, which gives 2 of 4. The
    // second level has no blocks to add.
    EXPECT_NE(markdown.str().find("destroyed: 2 of 4 placed (50 %)"), std::string::npos) << markdown.str();
}

TEST(Program, HostileInputsEndWithTheirStatusAndNameTheFault) {
    LevelFolder folder;
    // 1e400 is beyond the largest double, about 1.8e308. The first case expects the game to name
    // the file and play on with exit code 0.
    const std::string overflowing =
        folder.File("remote.json", R"({"Debugger": true, "MoneyIncrease": 1e400})");
    const std::string folderAsPicture = "'" + folder.dir.string() + "'";
    const std::string pipe = "'" + (folder.dir / "pipe").string() + "'";
    // Opening a named pipe for reading normally blocks until someone writes to it, and nobody does
    // here. The program has to look at the kind of file before it reads.
    ASSERT_EQ(::mkfifo((folder.dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string args;
        int exitCode;
        const char* says;  // on standard error
        bool report;       // written all the same
    };
    // A bad command line, code 2, ends before there is a report. A file that cannot be used, code
    // 3, still leaves one.
    const std::vector<Case> cases = {
        {"--max-seconds 0.5 --remote-config " + overflowing, 0, "remote.json", true},
        {"--dt nan", 2, "--dt", false},
        {"--max-seconds nan", 2, "--max-seconds", false},
        {"--level abc", 2, "not an integer", false},
        {"--max-seconds 0.1 --screenshot " + folderAsPicture, 3, "screenshot", true},
        // Once a blocked or ever-growing read; now one line and the report, at once.
        {"--remote-config /dev/zero", 3, "/dev/zero: is not a regular file", true},
        {"--remote-config " + pipe, 3, "pipe: is not a regular file", true},
        {"--steer /dev/zero", 3, "/dev/zero: is not a regular file", true},
        {"--steer " + pipe, 3, "pipe: is not a regular file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = RunProgram("--fresh " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        // A run without a report leaves the member null, so is_object() is false for the code 2
        // cases.
        EXPECT_EQ(run.report.is_object(), c.report);
    }
}

// An enemy the runner runs into counts among the hits, like an obstacle or a block.
TEST(Program, AnEnemyRunIntoIsAHit) {
    LevelFolder folder;
    const std::string script = folder.File("steer.txt", "0 0\n");
    // With 100000 hit points the enemy cannot be shot down before the runner gets to z 14, so the
    // two must meet.
    const std::string levels = folder.Write(
        0, PlacedWith("Enemy", 0.0f, 14.0f, R"({"HP": 100000})") + ", " + Placed("Finish", 0.0f, 150.0f));
    const ProgramRun run =
        RunProgram("--fresh --levels " + levels + " --steer " + script + " --max-seconds 5");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_GE(run.report["hits"]["enemies"], 1) << run.report.dump();
    // The other two counters stay at 0, so the hit was booked under enemies alone.
    EXPECT_EQ(run.report["hits"]["obstacles"], 0);
    EXPECT_EQ(run.report["hits"]["blocks"], 0);
    EXPECT_EQ(run.report["objects"][0]["outcome"], "hit runner");
}

}  // namespace
