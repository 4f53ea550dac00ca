// The runner's tuning record: the packaged file, faults named by file and member, partial files,
// and the runner built from an assets folder with its own record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "content/game_records.h"
#include "content/player_templates.h"
#include "content/scene_records.h"
#include "content/weapon_templates.h"
#include "core/game_data.h"
#include "core/names.h"
#include "fixtures/test_backends.h"
#include "kit/player_movement_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/engine/engine.h"
#include "platform/io/json_record.h"
#include "platform/io/resources.h"
#include "player/player_controller_sm.h"
#include "player/player_tuning.h"

namespace {

namespace fs = std::filesystem;
using Corvane::Tools::States::PlayerControllerSM;
using Corvane::Tools::States::PlayerTuning;

// Joined by the preprocessor's string concatenation, so RUNSHOT_FIXTURES has to be a string
// literal; the assets folder is found two levels above it.
constexpr const char* kAssets = RUNSHOT_FIXTURES "/../../assets";

// The ASSERT keeps an empty optional from being dereferenced, but it leaves only this helper: the
// calling test goes on. The gun count is added to each message to tell several calls in one test
// apart.
void ExpectBounds(const PlayerTuning& t, int guns, float min, float max) {
    const auto bounds = t.BoundsForGuns(guns);
    ASSERT_TRUE(bounds) << guns;
    EXPECT_FLOAT_EQ(bounds->min, min) << guns;
    EXPECT_FLOAT_EQ(bounds->max, max) << guns;
}

TEST(PlayerTuningTest, ThePackagedRecordIsTheBuiltInTuningMemberForMember) {
    const platform::Resources resources(kAssets);
    std::string error;
    const std::optional<PlayerTuning> loaded = PlayerTuning::Load(resources, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_FLOAT_EQ(loaded->moveSpeed, 8.0f);
    EXPECT_FLOAT_EQ(loaded->sensitivity, 0.35f);
    ExpectBounds(*loaded, 1, -2.8f, 2.8f);
    ExpectBounds(*loaded, 2, -2.3f, 2.7f);
    ExpectBounds(*loaded, 5, -1.8f, 1.8f);
    // The counts just outside the list, 0 and 6, must give no bounds at all, not those of the
    // nearest entry.
    EXPECT_FALSE(loaded->BoundsForGuns(0));
    EXPECT_FALSE(loaded->BoundsForGuns(6));
    EXPECT_FLOAT_EQ(loaded->blockPushBack.distance, 3.5f);
    EXPECT_EQ(loaded->camera.followOffset, glm::vec3(0.0f, 7.5f, -8.5f));

    // Every member is written in the file, with the value the code falls back on.
    const platform::TextResource text = resources.ReadText("Data/Player");
    ASSERT_TRUE(text) << text.error;
    platform::Json document;
    ASSERT_TRUE(platform::ParseJson(*text.text, document));
    // Comparing whole documents catches a member that is missing, extra or different on either
    // side. A new tuning member, or a changed default, therefore has to be written to
    // Data/Player.json as well.
    const platform::Json builtIn = platform::ToJsonValue(PlayerTuning{});
    EXPECT_EQ(document, builtIn) << platform::DumpJson(document) << "\n" << platform::DumpJson(builtIn);
}

TEST(PlayerTuningTest, AFaultyRecordNamesTheFileAndTheMember) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The second column is a substring the error must contain. Nested members are joined with dots
    // and list entries count from zero: in the pair of bounds below, the second has min 1 above
    // max -1, so the error names steerBounds[1].
    const Case cases[] = {
        {R"({"moveSpeed": })", "line 1"},
        {R"({"moveSpeed": "fast"})", "moveSpeed"},
        {R"({"sensitivity": 0})", "sensitivity"},
        {R"({"camera": {"followOffset": {"y": "high"}}})", "camera.followOffset.y"},
        {R"({"steerBounds": [{"min": -2, "max": 2}, {"min": 1, "max": -1}]})", "steerBounds[1]"},
        {R"({"steerBounds": []})", "steerBounds"},
        {R"({"blockPushBack": {"seconds": -1}})", "blockPushBack"},
        {R"({"enemyPushBack": {"distance": -2.5}})", "enemyPushBack"},
        {"[]", "object"},
        // Values that would send the runner where no float can follow it.
        {R"({"moveSpeed": 3e38})", "moveSpeed"},
        {R"({"sensitivity": 1e30})", "sensitivity"},
        {R"({"steerBounds": [{"min": -1e30, "max": 2}]})", "steerBounds[0]"},
        {R"({"obstaclePushBack": {"distance": 1e30}})", "obstaclePushBack"},
        {R"({"blockPushBack": {"seconds": 1e30}})", "blockPushBack"},
        {R"({"camera": {"lookAtOffset": {"z": 1e30}}})", "camera.lookAtOffset.z"},
        {R"({"camera": {"damping": {"x": -1}}})", "camera.damping.x"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The file name is passed only as a label for the error; the text itself comes from the
        // table.
        EXPECT_FALSE(PlayerTuning::FromText(c.json, "Player.json", error)) << c.json;
        EXPECT_NE(error.find("Player.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

// The fallback works member by member even inside nested objects: damping.x becomes 0.5 while
// damping.y beside it keeps 0.3.
TEST(PlayerTuningTest, APartialRecordKeepsTheBuiltInValuesOfWhatItLeavesOut) {
    std::string error;
    const std::optional<PlayerTuning> t = PlayerTuning::FromText(
        R"({"moveSpeed": 10, "camera": {"damping": {"x": 0.5}}})", "Player.json", error);
    ASSERT_TRUE(t) << error;
    EXPECT_FLOAT_EQ(t->moveSpeed, 10.0f);
    EXPECT_FLOAT_EQ(t->camera.damping.x, 0.5f);
    EXPECT_FLOAT_EQ(t->camera.damping.y, 0.3f);
    EXPECT_FLOAT_EQ(t->sensitivity, 0.35f);
    EXPECT_EQ(t->camera.lookAtOffset, glm::vec3(0.0f, 0.0f, 9.0f));
    ExpectBounds(*t, 1, -2.8f, 2.8f);
    ExpectBounds(*t, 4, -1.8f, 2.27f);
}

// An assets folder with the packaged weapon and upgrade records and a Player record of the test's
// own.
struct OwnAssets : ::testing::Test {
    // Process id and test name together keep tests running at the same time out of each other's
    // folders.
    fs::path root =
        fs::temp_directory_path() / ("runshot_tuning_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());

    // Call this before anything loads from the folder. The old folder goes first because copy_file
    // fails on a file that already exists.
    void Write(const std::string& playerJson) {
        fs::remove_all(root);
        fs::create_directories(root / "Data");
        for (const std::string& name : content::WeaponRecordNames())
            fs::copy_file(fs::path(kAssets) / "Data" / (name + ".json"), root / "Data" / (name + ".json"));
        for (const char* name : {"UpgradeHeight", "UpgradeRange", "UpgradeIncome", "UpgradeFireRate"})
            fs::copy_file(fs::path(kAssets) / "Data" / (std::string(name) + ".json"),
                          root / "Data" / (std::string(name) + ".json"));
        // The stream is a temporary, so the file is flushed and closed by the end of this
        // statement, ready for the first load.
        std::ofstream(root / "Data" / "Player.json") << playerJson;
    }
    ~OwnAssets() override { fs::remove_all(root); }

    // The runner as the game builds it, from the folder's records.
    PlayerControllerSM& BuildRunner(platform::Engine& engine, platform::Scene& scene) {
        // Both sets of templates are registered before Instantiate looks the player up by name,
        // and the records and GameData are put in the scene ahead of it. The returned runner
        // belongs to the scene and must not outlive it.
        content::RegisterWeaponTemplates(engine.templates());
        content::RegisterPlayerTemplates(engine.templates());
        scene.AddModule<content::SceneRecords>(content::GameRecords::Load(engine.resources()));
        scene.CreateGameObject("GameServices").AddComponent<Corvane::Core::GameData>();
        platform::GameObject* runner = scene.Instantiate(Corvane::Core::Templates::Player);
        EXPECT_NE(runner, nullptr);
        return *runner->GetComponent<PlayerControllerSM>();
    }
};

TEST_F(OwnAssets, TheRunnerIsBuiltWithTheFoldersTuning) {
    Write(R"({"moveSpeed": 11, "sensitivity": 0.5, "steerBounds": [{"min": -2, "max": 1.5}]})");
    // The lambda points the configuration at the test's folder before the engine is constructed
    // from it.
    platform::Engine engine{[this] {
        platform::EngineConfig c = fixtures::TestEngineConfig();
        c.assetsDir = root;
        return c;
    }()};
    // Declared after the engine, so it is destroyed first, while the services it was given still
    // exist.
    platform::Scene scene{engine.services()};
    PlayerControllerSM& runner = BuildRunner(engine, scene);
    const auto& mover = *runner.playerMoveController;
    EXPECT_FLOAT_EQ(mover.moveSpeed, 11.0f);
    EXPECT_FLOAT_EQ(mover.sensitivity, 0.5f);
    // The runner starts with the bounds for one gun, so the single steerBounds entry arrives as
    // the mover's swipe clamps.
    EXPECT_FLOAT_EQ(mover.minSwipeClamp, -2.0f);
    EXPECT_FLOAT_EQ(mover.maxSwipeClamp, 1.5f);
    EXPECT_FALSE(runner.tuning.BoundsForGuns(2)) << "the folder's record lists one gun's bounds";
    // The record does not mention obstaclePushBack, so the built-in distance reaches the runner.
    EXPECT_FLOAT_EQ(runner.tuning.obstaclePushBack.distance, 2.5f);
}

TEST_F(OwnAssets, AFaultyRecordIsReportedAndTheBuiltInTuningUsed) {
    // moveSpeed is valid, but damping is a list where an object with x and y belongs. One fault
    // rejects the whole record, so the 11 must not survive either.
    Write(R"({"moveSpeed": 11, "camera": {"damping": [0.1]}})");
    const platform::Resources resources(root);
    // The capture has to be in place before Load, which writes the message checked below.
    platform::LogCapture log;
    const auto records = content::GameRecords::Load(resources);
    // Comparing the JSON text covers every serialized member at once, so no value from the
    // rejected file can slip through.
    EXPECT_EQ(platform::ToJson(records->playerTuning), platform::ToJson(PlayerTuning{}));
    EXPECT_NE(records->fault.find("Player.json: camera.damping"), std::string::npos) << records->fault;
    EXPECT_TRUE(log.Contains("player tuning not used"));
    // The other records are there all the same.
    EXPECT_EQ(records->upgrades.size(), 4u);
    EXPECT_EQ(records->weapons.size(), content::WeaponRecordNames().size());
}

}  // namespace
