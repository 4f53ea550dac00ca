// Runshot: reads the command line, puts the engine together and runs the loop.
#include <fmt/format.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/options.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/log.h"

#ifndef RUNSHOT_ASSETS_DIR
#define RUNSHOT_ASSETS_DIR "assets"
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitDataFile = 3;

nlohmann::ordered_json AnalyticsJson(const platform::Analytics& analytics) {
    auto list = nlohmann::ordered_json::array();
    for (const auto& e : analytics.events()) {
        nlohmann::ordered_json item;
        item["event"] = std::string(platform::Analytics::EventName(e.kind));
        item["level"] = e.level;
        if (e.kind == platform::AnalyticsEventKind::Custom) item["name"] = e.name;
        list.push_back(std::move(item));
    }
    return list;
}

// The run's outcome as the automation contract lists it; parts of the game not present report null.
nlohmann::ordered_json Report(platform::Engine& engine, int frames) {
    using nlohmann::ordered_json;
    const platform::Time& time = engine.scene().time();
    ordered_json r;
    r["levelNumber"] = nullptr;
    r["levelIndex"] = nullptr;
    r["gameState"] = nullptr;
    r["playerState"] = nullptr;
    r["seconds"] = time.time;
    r["frames"] = frames;
    ordered_json player;
    for (const char* key : {"x", "z", "height", "fireRate", "fireRange", "value", "income", "guns",
                            "weaponTier", "earnedTotalMoneyCount"})
        player[key] = nullptr;
    r["player"] = player;
    r["money"] = nullptr;
    r["storedMoney"] = nullptr;
    r["numberOfStair"] = nullptr;
    r["highScore"] = nullptr;
    r["finishSlot"] = nullptr;
    r["lastLevelStored"] = nullptr;
    r["analytics"] = AnalyticsJson(engine.analytics());
    return r;
}

bool WriteReport(const std::string& target, const nlohmann::ordered_json& report) {
    const std::string text = report.dump(4) + "\n";
    if (target == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(target);
    out << text;
    if (!out) {
        platform::Log::Error("report {} could not be written", target);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    app::ParseResult parsed = app::ParseOptions(argc, argv, RUNSHOT_ASSETS_DIR);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << "\n";
        return parsed.exitCode;
    }
    app::Options& options = *parsed.options;
    int exitCode = kExitOk;

    if (options.steerFile) {
        std::string error;
        if (!app::ReadSteerFile(*options.steerFile, options.steer, error)) {
            platform::Log::Error("{}", error);
            exitCode = kExitDataFile;
        }
    }
    if (!options.headless) {
        platform::Log::Warning("the window is not part of this build yet; running headless");
        options.headless = true;
    }
    if (options.screenshot)
        platform::Log::Warning("no renderer in this build: {} is not written", *options.screenshot);

    platform::EngineConfig config;
    config.seed = options.seed;
    config.assetsDir = options.assetsDir;
    config.dataDir = platform::DataFolder(options.dataDir);
    if (options.remoteConfig) config.remoteConfigFile = *options.remoteConfig;
    platform::Engine engine(config);
    platform::Log::SetFile((*config.dataDir / "runshot.log").string());

    engine.scenes().Register(0, "Empty", [](platform::Scene&) {});
    engine.scenes().LoadSceneNow(0);

    int frames = 0;
    if (exitCode == kExitOk) {
        const double maxSeconds = options.maxSeconds.value_or(120.0);
        frames = engine.RunHeadless(options.dt, maxSeconds);
    }

    if (options.report && !WriteReport(*options.report, Report(engine, frames)) && exitCode == kExitOk)
        exitCode = kExitDataFile;
    platform::Log::SetFile("");
    return exitCode;
}
