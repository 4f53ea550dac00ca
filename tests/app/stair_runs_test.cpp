// Whole headless runs through stair machines on hand-written levels: what a climb adds to the
// runner's height, and that the run goes on after a machine.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/backend/sqlite/settings_store.h"

namespace {

namespace fs = std::filesystem;

// A throwaway folder with the level files and the data folder of one run.
struct StairRun {
    fs::path dir = fs::temp_directory_path() / ("runshot_stairs_" + std::to_string(::getpid()));
    StairRun() {
        fs::remove_all(dir);
        fs::create_directories(dir / "levels");
        fs::create_directories(dir / "data");
    }
    ~StairRun() { fs::remove_all(dir); }

    // A stored game past `lastLevel` levels, with the tutorial done.
    void Stored(int lastLevel) {
        auto store = std::make_unique<platform::SqliteSettingsStore>(dir / "data" / "settings.db");
        store->SetInt("LastLevel", lastLevel);
        store->SetInt("TutorialFinished", 1);
    }
    void Level(int number, const std::string& objects) {
        std::ofstream(dir / "levels" / ("Level " + std::to_string(number) + ".json"))
            << "{\"levelObjects\": [" << objects << "]}";
    }
    // Plays level `number` for `seconds`, steered by `steer`; the report, or null on failure.
    nlohmann::json Play(int number, float seconds, const std::string& steer = "0 0\n") {
        std::ofstream(dir / "steer.txt") << steer;
        const fs::path report = dir / "report.json";
        fs::remove(report);
        const std::string command =
            std::string(RUNSHOT_BINARY_DIR) + "/runshot --headless --data-dir '" + (dir / "data").string() +
            "' --levels '" + (dir / "levels").string() + "' --level " + std::to_string(number) +
            " --steer '" + (dir / "steer.txt").string() + "' --max-seconds " + std::to_string(seconds) +
            " --report '" + report.string() + "' 2>/dev/null";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        std::ifstream in(report);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
};

std::string Object(const std::string& name, float x, float z, const std::string& parameters = "") {
    nlohmann::json o = {{"Object", name},
                        {"ParametersJSON", parameters},
                        {"RootTransfrom", {{"LocalPosition", {{"x", x}, {"y", 0}, {"z", z}}}}}};
    return o.dump();
}

std::string Machine(float z, int id, int layout, float basic, float mid = 0.0f) {
    nlohmann::json p = {{"machineID", id},
                        {"mySequenceType", layout},
                        {"numberBasicCapacity", basic},
                        {"numberMidCapacity", mid}};
    return Object("StairSequence", 0.0f, z, p.dump());
}

std::string Finish(float z) {
    return Object("Finish", 0.0f, z);
}

// On the first level the basic lane fills by itself: climbing it adds one foot per stair, and
// the money past the machine is still picked up once the lifted level has arrived.
TEST(StairRuns, AFullLaneOfNStairsAddsExactlyNFeet) {
    for (int n : {1, 7, 12}) {
        SCOPED_TRACE(n);
        StairRun run;
        run.Stored(0);
        run.Level(0, Machine(30.0f, 1, 0, static_cast<float>(n)) + ", " + Object("Money", 0.0f, 60.0f) +
                         ", " + Finish(150.0f));
        const nlohmann::json report = run.Play(0, 11.0f);
        ASSERT_TRUE(report.is_object());
        EXPECT_EQ(report["player"]["height"], n);
        EXPECT_EQ(report["playerState"], "Move");
        EXPECT_GT(report["player"]["z"].get<float>(), 70.0f);
        EXPECT_EQ(report["objects"][0]["outcome"], "reached");
        EXPECT_EQ(report["objects"][1]["outcome"], "collected");
    }
}

TEST(StairRuns, AnEmptyMachineAddsNothingAndTheRunGoesOn) {
    StairRun run;
    run.Stored(0);
    run.Level(0, Machine(30.0f, 1, 3, 10.0f) + ", " + Object("Money", 0.0f, 50.0f) + ", " + Finish(150.0f));
    const nlohmann::json report = run.Play(0, 9.0f);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["player"]["height"], 0);
    EXPECT_EQ(report["playerState"], "Move");
    EXPECT_GT(report["player"]["z"].get<float>(), 60.0f);
    EXPECT_EQ(report["objects"][1]["outcome"], "collected");
}

// After the first level a lane fills only with what the gates collect: the runner shoots the
// gate on its way, the carrier takes the stairs to the machine, and the lane is climbed.
TEST(StairRuns, AStairGateShotOnTheWayFillsItsMachinesLane) {
    StairRun run;
    run.Stored(1);
    run.Level(0, Finish(150.0f));  // levels are numbered from 0
    const std::string gate = Object("StairGate", 0.0f, 22.0f, R"({"machineID": 2})");
    run.Level(1, gate + ", " + Machine(60.0f, 2, 1, 3.0f, 30.0f) + ", " + Finish(150.0f));
    // Straight at the gate, then into the basic lane (left).
    const nlohmann::json report = run.Play(1, 13.0f, "0 0\n@45 -1.6\n");
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["levelIndex"], 1);
    EXPECT_GE(report["numberOfStair"].get<float>(), 3.0f);
    EXPECT_EQ(report["player"]["height"], 3);
    EXPECT_EQ(report["objects"][0]["outcome"], "passed through");
    EXPECT_EQ(report["objects"][1]["outcome"], "reached");

    // The same level without the gate: the lane stays empty and nothing is climbed.
    run.Level(1, Machine(60.0f, 2, 1, 3.0f, 30.0f) + ", " + Finish(150.0f));
    const nlohmann::json unfed = run.Play(1, 13.0f, "0 0\n@45 -1.6\n");
    ASSERT_TRUE(unfed.is_object());
    EXPECT_EQ(unfed["player"]["height"], 0);
    EXPECT_EQ(unfed["objects"][0]["outcome"], "passed through");
    EXPECT_EQ(unfed["playerState"], "Move");
}

}  // namespace
