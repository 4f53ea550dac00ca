/*
 * Turns the JSON report of one run into a table row, and lists of rows into Markdown, CSV and a
 * one-line summary. The reader fills in defaults for absent values and then decides the row's flag
 * from the exit code, the finish and the duration. The table writers and AnyFlagged look at
 * nothing but that flag: an empty one means the level was won. Rows are written in the order
 * given, and nothing is kept between calls.
 */
#include "tools/level_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace tools {

// Anything but a JSON object, null included, ends early with a flagged row whose other values keep
// their defaults, such as slot -1.
LevelResult ResultFromReport(int level, unsigned long long seed, int exitCode, const nlohmann::json& report) {
    LevelResult r{.level = level, .seed = seed};
    if (!report.is_object()) {
        r.flag = fmt::format("no report (exit {})", exitCode);
        return r;
    }
    // Gives 0 for a missing key, a value that is not a number or a parent that is not an object.
    // The contains test has to come first, because operator[] on a const json must not be given an
    // absent key.
    auto number = [&](const nlohmann::json& j, const char* key) {
        return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<double>() : 0.0;
    };
    // Falls back to a null value when the report has no player, and number() then answers 0 for
    // height and weapon tier.
    const nlohmann::json& player = report.contains("player") ? report["player"] : nlohmann::json();
    // Does not use number(), whose default of 0 would pass for a real slot; -1 marks a run that
    // reached none.
    r.slot = static_cast<int>(report.contains("finishSlot") && report["finishSlot"].is_number()
                                  ? report["finishSlot"].get<int>()
                                  : -1);
    // Both are needed: a slot alone does not count as finished unless the player's state is also
    // "Stop".
    r.finished = r.slot >= 0 && report.value("playerState", std::string()) == "Stop";
    r.height = static_cast<float>(number(player, "height"));
    r.stairs = static_cast<float>(number(report, "numberOfStair"));
    r.money = static_cast<int>(number(report, "levelEarnings"));
    r.seconds = number(report, "seconds");
    r.weaponTier = static_cast<int>(number(player, "weaponTier"));
    if (report.contains("objects") && report["objects"].is_array())
        for (const nlohmann::json& o : report["objects"]) {
            if (!o.is_object()) continue;
            const std::string name = o.value("template", std::string());
            // Picks the tally by template name. Objects of other templates get a null pointer and
            // are left out of both counts.
            LevelResult::Tally* tally = name == "LevelBlock"    ? &r.blocks
                                        : name == "WeaponBlock" ? &r.weaponBlocks
                                        : name == "Enemy"       ? &r.enemies
                                                                : nullptr;
            if (!tally) continue;
            tally->placed += 1;
            const std::string outcome = o.value("outcome", std::string());
            if (outcome == "destroyed" || outcome == "taken") tally->destroyed += 1;
        }
    // The first reason that fits wins: an unfinished run with exit code 3 is flagged "exit 3", not
    // "not finished". Exactly 90 seconds still passes; 90.4 gives "over 90 s".
    if (exitCode != 0)
        r.flag = fmt::format("exit {}", exitCode);
    else if (!r.finished)
        r.flag = "not finished";
    else if (r.seconds > kLongestLevel)
        r.flag = fmt::format("over {:.0f} s", kLongestLevel);
    return r;
}

// The heading, the rule line and the row format each have 13 columns and must change together. A
// flag is set in bold in the result column, where an unflagged row says "won".
std::string MarkdownTable(const std::vector<LevelResult>& results) {
    std::string out =
        "| level file | shown as | seed | result | slot | height | stairs | money | seconds | weapon tier | "
        "blocks "
        "destroyed | weapon blocks destroyed | enemies destroyed |\n"
        "|---|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    // The file counts from 0; the player's HUD counts from 1.
    for (const LevelResult& r : results)
        out += fmt::format(
            "| Level {}.json | Level {} | {} | {} | {} | {:.0f} | {:.0f} | {} | {:.1f} | {} | {}/{} | {}/{} "
            "| {}/{} |\n",
            r.level, r.level + 1, r.seed, r.flag.empty() ? std::string("won") : "**" + r.flag + "**", r.slot,
            r.height, r.stairs, r.money, r.seconds, r.weaponTier, r.blocks.destroyed, r.blocks.placed,
            r.weaponBlocks.destroyed, r.weaponBlocks.placed, r.enemies.destroyed, r.enemies.placed);
    return out;
}

std::string CsvTable(const std::vector<LevelResult>& results) {
    // New columns go after the old ones, so that readers of the first eleven keep working.
    std::string out =
        "level,shown_as,seed,result,slot,height,stairs,money,seconds,weapon_tier,flagged,"
        "blocks_destroyed,blocks_placed,weapon_blocks_destroyed,weapon_blocks_placed,enemies_destroyed,"
        "enemies_placed\n";
    // Fields are written without quotes, so a flag text must not contain a comma; the ones set
    // above have none.
    for (const LevelResult& r : results)
        out += fmt::format("{},Level {},{},{},{},{:.0f},{:.0f},{},{:.1f},{},{},{},{},{},{},{},{}\n", r.level,
                           r.level + 1, r.seed, r.flag.empty() ? std::string("won") : r.flag, r.slot,
                           r.height, r.stairs, r.money, r.seconds, r.weaponTier, r.flag.empty() ? 0 : 1,
                           r.blocks.destroyed, r.blocks.placed, r.weaponBlocks.destroyed,
                           r.weaponBlocks.placed, r.enemies.destroyed, r.enemies.placed);
    return out;
}

// Adds up the counts before dividing, so a level with many objects weighs more. Tallies of 3/4,
// 1/2 and 0/2 give 4 of 8, 50 %.
std::string DestroyedSummary(const std::vector<LevelResult>& results) {
    LevelResult::Tally all;
    for (const LevelResult& r : results)
        for (const LevelResult::Tally* t : {&r.blocks, &r.weaponBlocks, &r.enemies}) {
            all.destroyed += t->destroyed;
            all.placed += t->placed;
        }
    // With nothing placed the answer is 0 instead of a division by zero. Starting from 100.0 keeps
    // the division out of integers.
    const double percent = all.placed > 0 ? 100.0 * all.destroyed / all.placed : 0.0;
    return fmt::format("Blocks, weapon blocks and enemies destroyed: {} of {} placed ({:.0f} %).\n",
                       all.destroyed, all.placed, percent);
}

// False for an empty list.
bool AnyFlagged(const std::vector<LevelResult>& results) {
    return std::any_of(results.begin(), results.end(), [](const LevelResult& r) { return !r.flag.empty(); });
}

}  // namespace tools
