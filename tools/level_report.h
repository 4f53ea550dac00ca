#pragma once
// The table of `runshot_levelreport`: one row per level and seed played by the autoplay player,
// read from the program's own report, with the rows a designer must look at flagged.
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace tools {

struct LevelResult {
    int level = 0;
    unsigned long long seed = 0;
    bool finished = false;  // the runner stopped in the finish row
    int slot = -1;
    float height = 0.0f;
    float stairs = 0.0f;
    int money = 0;  // earned in the level
    double seconds = 0.0;
    int weaponTier = 0;
    // Shootable objects of the level file and how many of them the run destroyed (a weapon block
    // whose gun was then taken counts as destroyed).
    struct Tally {
        int destroyed = 0;
        int placed = 0;
    };
    Tally blocks, weaponBlocks, enemies;
    // Why the row is flagged; empty when it is not.
    std::string flag;
};

// Game seconds past which a level is too long.
inline constexpr double kLongestLevel = 90.0;

// The row for one run of the program: its exit status and the report it wrote (null when it
// wrote none).
LevelResult ResultFromReport(int level, unsigned long long seed, int exitCode, const nlohmann::json& report);

// The table as Markdown, and as CSV with a header line.
std::string MarkdownTable(const std::vector<LevelResult>& results);
std::string CsvTable(const std::vector<LevelResult>& results);

// One line under the table: destroyed of placed over every row, blocks, weapon blocks and
// enemies together.
std::string DestroyedSummary(const std::vector<LevelResult>& results);

bool AnyFlagged(const std::vector<LevelResult>& results);

}  // namespace tools
