// The assets' data records: read once per run and shared by every game scene; a record that
// cannot be used is reported once, when they are read.
#include "content/game_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "combat/gun_controller.h"
#include "content/game_content.h"
#include "content/scene_records.h"
#include "content/weapon_templates.h"
#include "economy/upgrade_button.h"
#include "fixtures/test_backends.h"
#include "platform/core/log.h"
#include "platform/engine/engine.h"

namespace fs = std::filesystem;

namespace {

// Starts from the shared test configuration and swaps only the assets folder, so the packaged
// assets and a damaged copy run under the same settings.
platform::EngineConfig On(const fs::path& assets) {
    platform::EngineConfig c = fixtures::TestEngineConfig();
    c.assetsDir = assets;
    return c;
}

TEST(GameRecords, AreReadOnceAndSharedByEveryGameScene) {
    platform::Engine engine(On(RUNSHOT_ASSETS));
    // Registering the content already reads the records, before a scene is loaded; holding the
    // shared pointer keeps them alive for the comparisons below.
    const std::shared_ptr<const content::GameRecords> records = content::RegisterGameContent(engine).records;
    EXPECT_TRUE(records->fault.empty()) << records->fault;
    EXPECT_EQ(records->upgrades.size(), 4u);
    ASSERT_EQ(records->weapons.size(), content::WeaponRecordNames().size());
    // The size check alone would pass with null entries in the list, so they are counted too.
    EXPECT_EQ(std::count(records->weapons.begin(), records->weapons.end(), nullptr), 0);
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        engine.scenes().LoadSceneNow(1);
        platform::Scene& scene = engine.scene();
        // Compares addresses, not contents: a second read giving equal values would still fail
        // here.
        EXPECT_EQ(content::SceneRecords::Of(scene), records.get());
        // The true takes in inactive objects as well; the upgrade group is hidden on the first
        // level, yet its buttons must be counted.
        EXPECT_EQ(scene.FindObjectsOfType<Corvane::Tools::UpgradeSystem::UpgradeButton>(true).size(),
                  records->upgrades.size());
        const auto guns = scene.FindObjectsOfType<Corvane::Tools::SP_Guns::GunController>(true);
        // Without a gun the loop below would check nothing and pass.
        ASSERT_FALSE(guns.empty());
        for (const auto* gun : guns)
            EXPECT_EQ(gun->gunDatas, records->weapons);
    }
}

// A copy of the packaged assets, gone with the test.
struct CopiedAssets : ::testing::Test {
    // The process id and the test's name keep tests running at the same time out of each other's
    // folder.
    fs::path root =
        fs::temp_directory_path() / ("runshot_records_" + std::to_string(::getpid()) + "_" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CopiedAssets() {
        // Clears what a killed run may have left under the same name: the recursive copy throws on
        // a file that already exists.
        fs::remove_all(root);
        fs::copy(RUNSHOT_ASSETS, root, fs::copy_options::recursive);
    }
    ~CopiedAssets() override { fs::remove_all(root); }
};

TEST_F(CopiedAssets, AnUnusableRecordIsReportedOnceWhenTheRecordsAreRead) {
    struct Case {
        const char* file;
        const char* text;   // null: the file is removed
        const char* fault;  // the start of the fault
    };
    const std::vector<Case> cases = {
        {"Player.json", R"({"moveSpeed": 8.0, "sensi)", "Player.json: invalid JSON"},
        {"AK47.json", R"({"speed": "fast"})", "AK47.json: speed"},
        {"UpgradeIncome.json", nullptr, "resource 'Data/UpgradeIncome' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path file = root / "Data" / c.file;
        const fs::path kept = root / (std::string(c.file) + ".kept");
        fs::rename(file, kept);
        // With null text the rename above is already the removal. The temporary stream closes at
        // the end of this statement, so the text is on disk before the engine reads it.
        if (c.text) std::ofstream(file) << c.text;

        // Set up before the engine, since the fault is reported during registration.
        platform::LogCapture log;
        platform::Engine engine(On(root));
        const std::shared_ptr<const content::GameRecords> records =
            content::RegisterGameContent(engine).records;
        // rfind from position 0 matches only at the start, leaving the rest of the message free.
        EXPECT_EQ(records->fault.rfind(c.fault, 0), 0u) << records->fault;
        // Scenes built later take the records as they are: nothing is read, nor reported, again.
        for (int load = 0; load < 2; ++load) {
            engine.scenes().LoadSceneNow(1);
            engine.RunHeadless(1.0f / 60, 1.0 / 60);
        }
        // The name without its extension fits both forms of the fault: "UpgradeIncome" is found in
        // "Data/UpgradeIncome", where "UpgradeIncome.json" would not be.
        const std::string name = fs::path(c.file).stem().string();
        EXPECT_EQ(
            std::count_if(log.lines().begin(), log.lines().end(),
                          [&](const std::string& line) { return line.find(name) != std::string::npos; }),
            1)
            << ::testing::PrintToString(log.lines());

        // Removing a file that isn't there does nothing, as in the null case; the record then goes
        // back so that the next case meets only its own fault.
        fs::remove(file);
        fs::rename(kept, file);
    }
}

}  // namespace
