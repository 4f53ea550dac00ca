// Power gates and stair gates in whole runs of the program on hand-written levels, read back from
// the run report.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// A level folder and steering script of one test; the program plays level 0 from it.
struct GateRun {
    fs::path dir =
        fs::temp_directory_path() / ("runshot_gate_runs_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    GateRun() { fs::create_directories(dir); }
    ~GateRun() { fs::remove_all(dir); }

    // Plays `objects` (level records) for `seconds`, the runner steered to `x` at once.
    nlohmann::json Play(const nlohmann::json& objects, float seconds, float x = 0.0f) {
        std::ofstream(dir / "Level 0.json") << nlohmann::json{{"levelObjects", objects}}.dump();
        std::ofstream(dir / "steer.txt") << "0 " << x << "\n";
        const fs::path report = dir / "report.json";
        fs::remove(report);
        const std::string command =
            std::string(RUNSHOT_BINARY_DIR) + "/runshot --headless --fresh --levels '" + dir.string() +
            "' --steer '" + (dir / "steer.txt").string() + "' --max-seconds " + std::to_string(seconds) +
            " --report '" + report.string() + "' 2>'" + (dir / "stderr.txt").string() + "'";
        const int status = std::system(command.c_str());
        std::stringstream err;
        err << std::ifstream(dir / "stderr.txt").rdbuf();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << err.str();
        std::ifstream in(report);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
};

nlohmann::json Placed(const char* name, float x, float z, const nlohmann::json& parameters) {
    return {{"Object", name},
            {"ParametersJSON", parameters.dump()},
            {"RootTransfrom", {{"LocalPosition", {{"x", x}, {"y", 0}, {"z", z}}}}}};
}

nlohmann::json Gate(float x, float z, const nlohmann::json& parameters) {
    return Placed("MultiplierGate", x, z, parameters);
}

nlohmann::json Finish() {
    return {{"Object", "Finish"}, {"RootTransfrom", {{"LocalPosition", {{"x", 0}, {"y", 0}, {"z", 200}}}}}};
}

TEST(GateRuns, RangeRisesByAtLeastItsValueAndNeverPastThree) {
    GateRun run;
    // Fresh runs start with range 1; +40 is +0.5, and the bullets on the way add to it.
    const nlohmann::json plus40 = run.Play({Gate(0, 15, {{"Type", 1}, {"Range", 40}}), Finish()}, 3.0f);
    ASSERT_EQ(plus40["objects"][0]["outcome"], "passed through") << plus40.dump();
    const double range = plus40["player"]["fireRange"].get<double>();
    EXPECT_GE(range, 1.5 - 1e-4);
    EXPECT_LE(range, 3.0);
    const nlohmann::json huge = run.Play({Gate(0, 15, {{"Type", 1}, {"Range", 400}}), Finish()}, 3.0f);
    EXPECT_DOUBLE_EQ(huge["player"]["fireRange"].get<double>(), 3.0);
}

TEST(GateRuns, AGateOfMinusAThousandLeavesTheFireRateAtItsFloor) {
    GateRun run;
    const nlohmann::json r = run.Play({Gate(0, 15, {{"Type", 0}, {"FireRate", -1000}}), Finish()}, 3.0f);
    ASSERT_EQ(r["objects"][0]["outcome"], "passed through") << r.dump();
    EXPECT_NEAR(r["player"]["fireRate"].get<double>(), 0.1, 1e-6);
}

TEST(GateRuns, OnlyTheGatePassedOfARowApplies) {
    GateRun run;
    const nlohmann::json row =
        nlohmann::json::array({Gate(-1.65f, 15, {{"Type", 1}, {"Range", 40}}),
                               Gate(1.65f, 15, {{"Type", 0}, {"FireRate", 40}}), Finish()});
    // In the left lane: the left gate.
    const nlohmann::json left = run.Play(row, 3.0f, -1.65f);
    ASSERT_EQ(left["objects"][0]["outcome"], "passed through") << left.dump();
    EXPECT_NE(left["objects"][1]["outcome"], "passed through");
    EXPECT_GE(left["player"]["fireRange"].get<double>(), 1.5 - 1e-4);
    EXPECT_DOUBLE_EQ(left["player"]["fireRate"].get<double>(), 1.0);
    // Down the middle the runner touches both at once, and still only one counts.
    const nlohmann::json middle = run.Play(row, 3.0f, 0.0f);
    const bool rangeGate = middle["objects"][0]["outcome"] == "passed through";
    const bool rateGate = middle["objects"][1]["outcome"] == "passed through";
    EXPECT_NE(rangeGate, rateGate) << middle.dump();
    EXPECT_EQ(middle["player"]["fireRange"].get<double>() > 1.0, rangeGate);
    EXPECT_EQ(middle["player"]["fireRate"].get<double>() > 1.0, rateGate);
}

TEST(GateRuns, ALockedGatePushesBackOnceAndGivesNothing) {
    GateRun run;
    const nlohmann::json clear = run.Play(nlohmann::json::array({Finish()}), 4.0f);
    const nlohmann::json locked = run.Play(
        {Gate(0, 15, {{"Type", 0}, {"FireRate", 40}, {"isLockedGate", true}, {"targetHitAmaount", 1000}}),
         Finish()},
        4.0f);
    ASSERT_EQ(locked["objects"][0]["outcome"], "hit runner") << locked.dump();
    EXPECT_DOUBLE_EQ(locked["player"]["fireRate"].get<double>(), 1.0);
    // One push behind a clear run, not two: running on through the cage pushes no more. A push
    // takes the runner 2.5 back over 0.25 s, in which it would have run 8 x 0.25 further.
    const double behind = clear["player"]["z"].get<double>() - locked["player"]["z"].get<double>();
    EXPECT_NEAR(behind, 2.5 + 8.0 * 0.25, 0.3);
    EXPECT_GT(locked["player"]["z"].get<double>(), 16.0);
}

// A stair gate placed in the middle whose path keeps it near x 2.5: bullets and the runner meet
// it there and nowhere else.
TEST(GateRuns, AStairGateOnItsPathIsMetOnlyWhereItIs) {
    struct Case {
        float x;
        bool locked;
        bool meets;
    };
    const Case cases[] = {
        {-1.0f, false, false}, {2.5f, false, true}, {-1.0f, true, false}, {2.5f, true, true}};
    GateRun run;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x " << c.x << (c.locked ? " locked" : " open"));
        nlohmann::json gate = {{"machineID", 0},
                               {"canMove", true},
                               {"MoveAmount", 0.5},
                               {"isPingPong", true},
                               {"splinePoints",
                                {{{"position", {{"x", 2.4}, {"y", 0}, {"z", 0}}}},
                                 {{"position", {{"x", 2.6}, {"y", 0}, {"z", 0}}}}}}};
        if (c.locked) {
            gate["isLockedGate"] = true;
            gate["targetHitAmaount"] = 1000;
        }
        const nlohmann::json r = run.Play(
            {Placed("StairGate", 0, 30, gate),
             Placed("StairSequence", 0, 60, {{"machineID", 0}, {"numberBasicCapacity", 10}}), Finish()},
            6.0f, c.x);
        ASSERT_TRUE(r.contains("objects")) << r.dump();
        if (c.locked) {
            EXPECT_EQ(r["objects"][0]["outcome"] == "hit runner", c.meets) << r["objects"][0];
            EXPECT_DOUBLE_EQ(r["numberOfStair"].get<double>(), 0.0);
        } else {
            EXPECT_EQ(r["numberOfStair"].get<double>() > 0.0, c.meets) << r["numberOfStair"];
        }
    }
}

}  // namespace
