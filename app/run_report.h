#pragma once
// The JSON report a run writes at exit (the automation contract's keys).
#include <nlohmann/json_fwd.hpp>

#include <vector>

#include "app/autoplay.h"

namespace platform {
class Engine;
}

namespace app {

struct RunFacts {
    int frames = 0;
    // What the steering script did: its taps and when each line fired.
    std::vector<TapRecord> taps;
    std::vector<FiredLine> script;
    // Stored level number when the game scene last started; -1 before it ever did.
    int levelNumberAtStart = -1;
};

// Notes what the report needs from the moment the game scene starts: the stored level number.
void RecordGameSceneStart(platform::Engine& engine, RunFacts& facts);

nlohmann::ordered_json BuildReport(platform::Engine& engine, const RunFacts& facts);

}  // namespace app
