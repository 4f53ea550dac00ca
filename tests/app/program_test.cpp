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

ProgramRun RunProgram(const std::string& args) {
    const fs::path dir = fs::temp_directory_path() / ("runshot_program_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path report = dir / "report.json";
    const fs::path err = dir / "stderr.txt";
    fs::remove(report);
    const std::string command = std::string(RUNSHOT_BINARY_DIR) + "/runshot --headless --data-dir '" +
                                (dir / "data").string() + "' --report '" + report.string() + "' " + args +
                                " 2>'" + err.string() + "'";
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

}  // namespace
