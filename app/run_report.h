#pragma once
// The JSON report a run writes at exit (the automation contract's keys).
#include <nlohmann/json_fwd.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/autoplay.h"

namespace platform {
class Engine;
class FrameStats;
}  // namespace platform

namespace app {

// One level played to its end, as the report's `runs` lists it.
struct LevelRun {
    int levelNumber = 0;
    int finishSlot = -1;
    float height = 0.0f;
    float numberOfStair = 0.0f;
    int levelEarnings = 0;
    int storedMoney = 0;
    double seconds = 0.0;
};

struct RunFacts {
    int frames = 0;
    // What the steering script did: its taps and when each line fired.
    std::vector<TapRecord> taps;
    std::vector<FiredLine> script;
    // Stored level number when the game scene last started; -1 before it ever did.
    int levelNumberAtStart = -1;
    // The levels that ended, in order: the last kKeptRuns of them, so that a long series holds
    // bounded memory; the report counts the older ones as `runsDropped`.
    static constexpr size_t kKeptRuns = 10000;
    std::deque<LevelRun> runs;
    size_t runsDropped = 0;
    size_t runsEnded() const { return runs.size() + runsDropped; }
    // The report as it stood when the first level ended (--until reload).
    std::shared_ptr<const nlohmann::ordered_json> endedLevelReport;
};

// Notes what the report needs from the moment the game scene starts: the stored level number.
void RecordGameSceneStart(platform::Engine& engine, RunFacts& facts);

// Notes the level of the game scene that is about to be replaced.
void RecordLevelEnd(platform::Engine& engine, RunFacts& facts);

// The runner is in its stop state (and, with `tallied`, the tally has counted up): --until stop
// and --until tally end there.
bool PlayerHasStopped(bool tallied);

// Why the game scene's level could not be built; empty when it was (or no level was tried yet).
std::string LevelFault(platform::Engine& engine);

nlohmann::ordered_json BuildReport(platform::Engine& engine, const RunFacts& facts);

// The report's `stats` (--stats): {frames, frameMicros, logicMicros: {mean, p50, p99}, drawCalls:
// {mean, max}, null when no frame was rendered}.
nlohmann::ordered_json StatsJson(const platform::FrameStats& stats);

}  // namespace app
