// The packaged levels as a player meets them: each one reached through the stored progress (the
// tutorial done, nothing filled for free) and played by --autoplay to the finish row; and past
// the last one, the levels start over from the mixed ones rather than the first lessons.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/names.h"
#include "level/level_folder.h"
#include "platform/backend/sqlite/settings_store.h"

namespace {

namespace fs = std::filesystem;
namespace SettingKeys = Corvane::Core::SettingKeys;

int PackagedLevelCount() {
    return static_cast<int>(
        Corvane::Tools::LevelEditor::LevelFolder(fs::path(RUNSHOT_ASSETS) / "Levels").numbers().size());
}

// One headless autoplayed run of the packaged game from a stored progress of `lastLevel`.
nlohmann::json PlayStored(int lastLevel, unsigned seed, const std::string& limit) {
    const fs::path dir = fs::temp_directory_path() /
                         ("runshot_packaged_" + std::to_string(::getpid()) + "_" + std::to_string(lastLevel));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
        auto store = std::make_unique<platform::SqliteSettingsStore>(dir / "settings.db");
        store->SetInt(SettingKeys::LastLevel.key, lastLevel);
        store->SetInt(SettingKeys::TutorialFinished.key, 1);
    }
    const fs::path report = dir / "report.json";
    const std::string command =
        std::string(RUNSHOT_BINARY_DIR) + "/runshot --headless --autoplay --data-dir '" + dir.string() +
        "' --seed " + std::to_string(seed) + " " + limit + " --report '" + report.string() + "' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    std::ifstream in(report);
    nlohmann::json r = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    fs::remove_all(dir);
    return r;
}

struct PackagedLevel : ::testing::TestWithParam<int> {};

TEST_P(PackagedLevel, TheBuiltInPlayerReachesTheFinishRowInTime) {
    const int level = GetParam();
    if (level >= PackagedLevelCount()) GTEST_SKIP() << "no Level " << level << ".json";
    const nlohmann::json r = PlayStored(level, 1, "--max-seconds 120");
    ASSERT_TRUE(r.is_object());
    ASSERT_EQ(r["runs"].size(), 1u) << "level " << level << " not won: " << r["gameState"] << " "
                                    << r["player"].dump();
    const nlohmann::json& run = r["runs"][0];
    EXPECT_EQ(run["levelNumber"], level);
    EXPECT_GE(run["finishSlot"].get<int>(), 0);
    EXPECT_LT(run["seconds"].get<double>(), 90.0) << "a level is a short run";
}

INSTANTIATE_TEST_SUITE_P(Levels, PackagedLevel, ::testing::Range(0, 30));

TEST(PackagedLevels, PastTheLastLevelTheMixedLevelsComeRoundAgain) {
    const int n = PackagedLevelCount();
    ASSERT_EQ(n, 30);
    constexpr int kFirstMixed = 15;
    struct Case {
        int stored, played;
    };
    for (Case c : {Case{n - 1, n - 1}, Case{n, kFirstMixed}, Case{2 * n - kFirstMixed - 1, n - 1},
                   Case{2 * n - kFirstMixed, kFirstMixed}}) {
        const nlohmann::json r = PlayStored(c.stored, 1, "--max-seconds 0.2");
        EXPECT_EQ(r["levelIndex"], c.played) << "stored " << c.stored;
    }
}

}  // namespace
