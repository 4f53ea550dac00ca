// The program end to end: report keys, the start press, and an unusable level file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int exitCode = -1;
    nlohmann::json report;
    std::string stderrText;
};

// `args` may say --fresh instead of the run's own data folder.
ProgramRun RunProgram(const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("runshot_program_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path report = dir / "report.json";
    const fs::path err = dir / "stderr.txt";
    fs::remove(report);
    const std::string data =
        args.find("--fresh") == std::string::npos ? "--data-dir '" + (dir / "data").string() + "' " : "";
    const std::string command = std::string(RUNSHOT_BINARY_DIR) + "/runshot --headless " + data +
                                "--report '" + report.string() + "' " + args + " 2>'" + err.string() + "'";
    ProgramRun run;
    const int status = std::system(command.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (std::ifstream in(report); in) run.report = nlohmann::json::parse(in, nullptr, false);
    std::stringstream s;
    s << std::ifstream(err).rdbuf();
    run.stderrText = s.str();
    fs::remove_all(dir);
    return run;
}

TEST(Program, ReportsTheContractKeys) {
    const ProgramRun run = RunProgram("--max-seconds 1");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    for (const char* key :
         {"levelNumber", "levelIndex", "gameState", "playerState", "seconds", "frames", "player", "money",
          "storedMoney", "numberOfStair", "highScore", "finishSlot", "lastLevelStored", "analytics"})
        EXPECT_TRUE(run.report.contains(key)) << key;
    EXPECT_EQ(run.report["frames"], 60);
    EXPECT_EQ(run.report["levelNumber"], 0);
    EXPECT_EQ(run.report["levelIndex"], 0);
    EXPECT_EQ(run.report["gameState"], "PreGame");
    EXPECT_EQ(run.report["money"], 50);
    // Before the start only the player's four upgrade reports.
    ASSERT_EQ(run.report["analytics"].size(), 4u);
    EXPECT_EQ(run.report["analytics"][0]["name"], "Height_Upgrade");
    EXPECT_EQ(run.report["analytics"][3]["name"], "FireRate_Upgrade");
    EXPECT_EQ(run.report["playerState"], "Idle");
}

TEST(Program, SteeringPressesStartAndPlaysTheChosenLevel) {
    const fs::path steer = fs::temp_directory_path() / "runshot_program_steer.txt";
    std::ofstream(steer) << "0 0\n";
    const ProgramRun run = RunProgram("--max-seconds 1 --level 1 --steer '" + steer.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(run.report["levelIndex"], 1);
    EXPECT_EQ(run.report["levelNumber"], 0);  // the stored level, not the custom one
    EXPECT_EQ(run.report["gameState"], "Tutorial");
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
    std::ofstream(levels / "Level 0.json")
        << R"({"levelObjects": [ {"Object": "Finish", "ActiveSelf": 1} ]})";
    const ProgramRun run = RunProgram("--levels '" + levels.string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.stderrText.find("Level 0.json: levelObjects[0].ActiveSelf"), std::string::npos)
        << run.stderrText;
    EXPECT_TRUE(run.report["levelIndex"].is_null());  // the report is still written
    fs::remove_all(levels);
}

TEST(Program, UnusablePlayerTuningExitsWithThreeAndNamesIt) {
    const fs::path assets =
        fs::temp_directory_path() / ("runshot_program_assets_" + std::to_string(::getpid()));
    fs::remove_all(assets);
    fs::copy(RUNSHOT_ASSETS, assets, fs::copy_options::recursive);
    std::ofstream(assets / "Data" / "Player.json") << R"({"moveSpeed": "fast"})";
    const ProgramRun run = RunProgram("--max-seconds 1 --assets '" + assets.string() + "'");
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.stderrText.find("Player.json"), std::string::npos) << run.stderrText;
    fs::remove_all(assets);
}

// A folder of level files written by a test, gone with it.
struct LevelFolder {
    fs::path dir = fs::temp_directory_path() / ("runshot_program_designer_" + std::to_string(::getpid()));
    LevelFolder() { fs::create_directories(dir); }
    ~LevelFolder() { fs::remove_all(dir); }
    std::string Write(int number, const std::string& objects) {
        std::ofstream(dir / ("Level " + std::to_string(number) + ".json"))
            << "{\"levelObjects\": [" << objects << "]}";
        return "'" + dir.string() + "'";
    }
    std::string File(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return "'" + (dir / name).string() + "'";
    }
};

std::string Placed(const std::string& name, float x, float z) {
    return "{\"Object\": \"" + name +
           "\", \"RootTransfrom\": {\"LocalPosition\": {\"x\": " + std::to_string(x) +
           ", \"y\": 0, \"z\": " + std::to_string(z) + "}}}";
}

TEST(Program, ADistanceLineTurnsWhereItSaysWithOrWithoutAPushBack) {
    LevelFolder folder;
    const std::string script = folder.File("steer.txt", "0 0\n@30 2.5\n");
    const std::string finish = Placed("Finish", 0.0f, 150.0f);
    auto turn = [&](const std::string& objects) {
        const std::string levels = folder.Write(0, objects);
        const ProgramRun run =
            RunProgram("--fresh --levels " + levels + " --steer " + script + " --max-seconds 7");
        EXPECT_EQ(run.exitCode, 0) << run.stderrText;
        EXPECT_EQ(run.report["script"].size(), 2u) << run.report.dump();
        return run;
    };
    const ProgramRun clear = turn(finish);
    const ProgramRun pushed = turn(Placed("ObstacleSaw", 0.0f, 12.0f) + ", " + finish);
    ASSERT_GE(pushed.report["hits"]["obstacles"], 1) << pushed.report.dump();
    EXPECT_EQ(pushed.report["objects"][0]["outcome"], "hit runner");
    // The same place, at a later time.
    const auto& a = clear.report["script"][1];
    const auto& b = pushed.report["script"][1];
    EXPECT_EQ(a["line"], 2);
    EXPECT_NEAR(a["z"].get<double>(), 30.0, 0.3);
    EXPECT_NEAR(b["z"].get<double>(), 30.0, 0.3);
    EXPECT_GT(b["seconds"].get<double>(), a["seconds"].get<double>() + 0.1);
    EXPECT_GT(pushed.report["player"]["x"].get<double>(), 2.0);
}

TEST(Program, ScriptTapsPressControlsThroughThePointerAndMissesAreRecorded) {
    LevelFolder folder;
    const std::string script = folder.File("taps.txt", "0.3 tap PlayButton\n0.6 tap NoSuchControl\n");
    const ProgramRun run = RunProgram("--fresh --steer " + script + " --max-seconds 1.5");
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
    EXPECT_EQ(RunProgram("--tutorial --max-seconds 1").exitCode, 2);  // only with --fresh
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
    char header[24] = {};
    png.read(header, sizeof header);
    ASSERT_TRUE(png) << "no map written";
    auto be32 = [&](int at) {
        return (static_cast<unsigned char>(header[at]) << 24) |
               (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_GT(be32(20), 4 * be32(16)) << "a map is a tall picture of the track";

    const fs::path shot = folder.dir / "shot.png";
    const ProgramRun every = RunProgram("--fresh --autoplay --max-seconds 1.01 --levels " + levels +
                                        " --screenshot '" + shot.string() + "' --screenshot-every 0.5");
    ASSERT_EQ(every.exitCode, 0) << every.stderrText;
    for (const char* name : {"shot_000000.png", "shot_000030.png", "shot_000060.png", "shot.png"})
        EXPECT_TRUE(fs::exists(folder.dir / name)) << name;
}

TEST(Program, HostileInputsEndWithTheirStatusAndNameTheFault) {
    LevelFolder folder;
    const std::string overflowing =
        folder.File("remote.json", R"({"Debugger": true, "MoneyIncrease": 1e400})");
    const std::string folderAsPicture = "'" + folder.dir.string() + "'";
    struct Case {
        std::string args;
        int exitCode;
        const char* says;  // on standard error
        bool report;       // written all the same
    };
    const std::vector<Case> cases = {
        {"--max-seconds 0.5 --remote-config " + overflowing, 0, "remote.json", true},
        {"--dt nan", 2, "--dt", false},
        {"--max-seconds nan", 2, "--max-seconds", false},
        {"--level abc", 2, "not an integer", false},
        {"--max-seconds 0.1 --screenshot " + folderAsPicture, 3, "screenshot", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramRun run = RunProgram("--fresh " + c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.stderrText;
        EXPECT_NE(run.stderrText.find(c.says), std::string::npos) << run.stderrText;
        EXPECT_EQ(run.report.is_object(), c.report);
    }
}

}  // namespace
