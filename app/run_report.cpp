/*
 * Gathers what a finished or running game can tell about itself into one JSON document.
 * RecordGameSceneStart notes the level number, RecordLevelEnd turns it and the live scene's values
 * into a LevelRun, and BuildReport joins those notes with whatever the scene, the settings store
 * and the global game objects hold at the moment of the call. The helpers each cover one subject
 * and fall back to null, zero or an empty list when their source is absent. A level's end has to
 * be noted while its scene is still in place and before the next start is noted.
 */
#include "app/run_report.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <vector>

#include "core/core.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "economy/spin_wheel.h"
#include "economy/upgrade_button.h"
#include "gates/stair_sequence.h"
#include "level/level_editor.h"
#include "level/run_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_stats.h"
#include "player/player_controller_sm.h"
#include "player/stop.h"

namespace app {
namespace {

using Corvane::Core::ReadSetting;
using Corvane::Tools::LevelEditor::RunLog;
namespace SettingKeys = Corvane::Core::SettingKeys;
using Json = nlohmann::ordered_json;

// The value is built before the call even when `present` is false, so callers that read through a
// pointer guard it a second time, as in `data ? data->Money() : 0`. That fallback never reaches
// the report.
Json OrNull(bool present, const Json& value) {
    return present ? value : Json(nullptr);
}

Json AnalyticsJson(const platform::Analytics& analytics) {
    Json list = Json::array();
    for (const auto& e : analytics.events()) {
        Json item;
        item["event"] = std::string(platform::Analytics::EventName(e.kind));
        item["level"] = e.level;
        // Events of other kinds have no `name` key at all, so readers must treat it as optional.
        if (e.kind == platform::AnalyticsEventKind::Custom) item["name"] = e.name;
        list.push_back(std::move(item));
    }
    return list;
}

// What became of each object of the level, with the untouched ones passed or ahead of the runner
// (measured in the level's frame).
Json ObjectsJson(platform::Scene& scene, const RunLog* log,
                 const Corvane::Tools::States::PlayerControllerSM* pc) {
    Json list = Json::array();
    auto* editor = scene.FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true);
    // The report then still has its `objects` key, with an empty list.
    if (!log || !editor) return list;
    // Without a player the objects are judged as if the runner stood at z 0.
    float runnerZ = 0.0f;
    if (pc) {
        const glm::vec3 p = pc->transform().position();
        const platform::Transform* parent = editor->levelParent.get();
        // The player's position is a world position, so it is brought into the frame of the
        // level's parent first. With an unrotated, unscaled parent at z 10, a runner at world z 25
        // counts as being at 15.
        runnerZ = parent ? parent->InverseTransformPoint(p).z : p.z;
    }
    for (const RunLog::LevelObject& o : log->ObjectsAt(runnerZ))
        list.push_back({{"index", o.index},
                        {"template", o.templateName},
                        {"z", o.z},
                        {"outcome", std::string(RunLog::OutcomeName(o.outcome))}});
    return list;
}

// Each stair machine of the level, in level order: the stairs each lane of its layout received,
// and the lane the runner climbed (null when none was).
Json MachinesJson(platform::Scene& scene, const RunLog* log) {
    // Keeps the plain index beside the finished JSON, because the sort needs a number and a
    // negative index is written as null.
    struct Machine {
        int index;
        Json json;
    };
    std::vector<Machine> machines;
    for (Corvane::StairSequence* m : scene.FindObjectsOfType<Corvane::StairSequence>(true)) {
        const int index = RunLog::IndexOf(m->gameObject());
        Json stairs = Json::array();
        // The layout's numeric value plus one is its lane count, so a value of 1 lists lanes 0 and
        // 1. The loop's second bound keeps a larger value from asking for a fourth lane.
        const int lanes = static_cast<int>(m->Data.mySequenceType) + 1;  // one to three
        for (int lane = 0; lane < lanes && lane < 3; ++lane)
            stairs.push_back(m->LaneList(static_cast<Corvane::SequenceType>(lane)).size());
        Json climbed = nullptr;
        // The index comes from the scene object and the list from the log, so both ends are
        // checked before the subscript. An index outside the list leaves `climbed` null, just as
        // an empty lane name does.
        if (log && index >= 0 && static_cast<size_t>(index) < log->objects().size())
            if (const std::string& lane = log->objects()[static_cast<size_t>(index)].climbed; !lane.empty())
                climbed = lane;
        machines.push_back({index,
                            {{"index", index >= 0 ? Json(index) : Json(nullptr)},
                             {"stairs", stairs},
                             {"climbed", climbed}}});
    }
    // Machines with a negative index come first, and those with equal indexes keep the order in
    // which the scene returned them.
    std::stable_sort(machines.begin(), machines.end(),
                     [](const Machine& a, const Machine& b) { return a.index < b.index; });
    Json list = Json::array();
    for (Machine& m : machines)
        list.push_back(std::move(m.json));
    return list;
}

// Without a log the counts are 0 rather than null, so the three keys hold numbers in either case.
Json KillsJson(const RunLog* log) {
    auto count = [log](RunLog::Kill kill) { return log ? log->kills(kill) : 0; };
    return {{"enemies", count(RunLog::Kill::Enemy)},
            {"blocks", count(RunLog::Kill::Block)},
            {"capsules", count(RunLog::Kill::Capsule)}};
}

// Follows KillsJson in shape and in its zeros for a missing log, but counts what struck the
// runner.
Json HitsJson(const RunLog* log) {
    auto count = [log](RunLog::HitBy by) { return log ? log->hits(by) : 0; };
    return {{"obstacles", count(RunLog::HitBy::Obstacle)},
            {"blocks", count(RunLog::HitBy::Block)},
            {"enemies", count(RunLog::HitBy::Enemy)}};
}

// Shared by BuildReport and RecordLevelEnd, so both write the same -1 when there is no log; it is
// also the default of LevelRun::finishSlot.
int FinishSlot(const RunLog* log) {
    return log ? log->finishSlot() : -1;
}

// Each upgrade of the shop with its stored level and bought value (null before any purchase).
Json UpgradesJson(platform::Scene& scene, const platform::SettingsStore& settings) {
    Json upgrades = Json::object();
    for (const auto* button : scene.FindObjectsOfType<Corvane::Tools::UpgradeSystem::UpgradeButton>(true)) {
        // The upgrade's name is both the JSON key and the settings key, so a button without data
        // has nothing to be listed under.
        if (!button->upgradeData) continue;
        const std::string& name = button->upgradeData->UpgradeName;
        // The value is stored under the bare name and the level under the name plus `_Level`: an
        // upgrade called Income would read `Income` and `Income_Level`. HasKey tells a value never
        // stored from a stored 0. Two buttons with the same name share one entry, written by the
        // later one.
        upgrades[name] = {{"level", settings.GetInt(name + "_Level", 0)},
                          {"value", settings.HasKey(name) ? Json(settings.GetFloat(name)) : Json(nullptr)}};
    }
    return upgrades;
}

// The tally's counters once it has counted up; null before.
Json TallyJson(const Corvane::Tools::States::PlayerControllerSM* pc) {
    using Corvane::Tools::States::PlayerControllerStates::Stop;
    // The cast gives null for a player in another state or with no state at all, so one test of
    // `stop` covers every case.
    const auto* stop = pc ? dynamic_cast<const Stop*>(pc->currentState.get()) : nullptr;
    if (!stop || !stop->tally().finished) return nullptr;
    const Stop::Tally& t = stop->tally();
    return {{"stairs", t.totalStair}, {"money", t.totalMoney}, {"total", t.total}};
}

// The wheel's multiplier and whether it was claimed, once claimed or declined; null before.
Json WheelJson(platform::Scene& scene) {
    const auto* wheel = scene.FindObjectOfType<Corvane::Tools::SpinWheel::SpinWheel>(true);
    // The test asks whether a decision was made, and the dereference below reads the decision
    // itself. A declined wheel therefore reports its multiplier with `claimed` false, not null.
    if (!wheel || !wheel->claimed()) return nullptr;
    return {{"multiplier", wheel->Multiplier()}, {"claimed", *wheel->claimed()}};
}

}  // namespace

void RecordLevelEnd(platform::Engine& engine, RunFacts& facts) {
    const Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get();
    const auto* pc = Corvane::Tools::States::PlayerControllerSM::instance.get();
    LevelRun run;
    // Taken from the note made at scene start, so a stored level number that changes during play
    // cannot relabel this run.
    run.levelNumber = facts.levelNumberAtStart;
    run.finishSlot = FinishSlot(RunLog::Of(engine.scene()));
    // LevelRun holds plain numbers, so a missing player or GameData is recorded as 0 here, where
    // BuildReport writes null.
    run.height = pc ? pc->height : 0.0f;
    run.numberOfStair = data ? data->numberOfStair : 0.0f;
    run.levelEarnings = data ? data->totalMoneyFromLevel() : 0;
    run.storedMoney = ReadSetting(engine.settings(), SettingKeys::Money);
    run.seconds = engine.scene().time().time;
    facts.runs.push_back(run);
    // Each call adds one entry, so removing one is enough to restore the limit. The 10001st run
    // drops the first and makes runsDropped 1, and runsEnded() still gives 10001.
    if (facts.runs.size() > RunFacts::kKeptRuns) {
        facts.runs.pop_front();
        ++facts.runsDropped;
    }
}

// Without a player, or with one in another state, the answer is false for both values of
// `tallied`. The finished flag is the one TallyJson also waits for.
bool PlayerHasStopped(bool tallied) {
    using Corvane::Tools::States::PlayerControllerStates::Stop;
    const auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    const auto* stop = player ? dynamic_cast<const Stop*>(player->currentState.get()) : nullptr;
    return stop && (!tallied || stop->tally().finished);
}

// A scene without a run log gives the empty string too, so an empty result alone does not prove
// that a level was built.
std::string LevelFault(platform::Engine& engine) {
    const RunLog* log = RunLog::Of(engine.scene());
    return log ? log->levelFault() : std::string();
}

// Overwrites the previous number, so the level that ended must be recorded first or it would be
// filed under its successor's number.
void RecordGameSceneStart(platform::Engine& engine, RunFacts& facts) {
    facts.levelNumberAtStart =
        Corvane::Core::ReadSetting(engine.settings(), Corvane::Core::SettingKeys::LastLevel);
}

// Json is the ordered variant, so keys are written in the order they are first assigned here:
// moving a line moves its key in the report.
Json BuildReport(platform::Engine& engine, const RunFacts& facts) {
    using Corvane::Core::CORE;
    const platform::Time& time = engine.scene().time();
    Corvane::Core::GameData* data = CORE::Data.get();
    Corvane::Core::LevelManager* levels = CORE::LevelManager.get();
    platform::SettingsStore& settings = engine.settings();
    const RunLog* log = RunLog::Of(engine.scene());

    Json r;
    r["levelNumber"] = OrNull(facts.levelNumberAtStart >= 0, facts.levelNumberAtStart);
    // A manager that exists but reports a negative index gives null as well.
    r["levelIndex"] =
        OrNull(levels && levels->builtLevelIndex() >= 0, levels ? levels->builtLevelIndex() : -1);
    r["gameState"] = OrNull(data != nullptr, data ? Corvane::Core::GameStateName(data->GameState()) : "");
    auto* pc = Corvane::Tools::States::PlayerControllerSM::instance.get();
    // The name is itself optional, so a missing player and a player without a state name both end
    // up as null.
    const auto state = pc ? pc->StateName() : std::nullopt;
    r["playerState"] = OrNull(state.has_value(), state ? std::string(*state) : std::string());
    r["seconds"] = time.time;
    r["frames"] = facts.frames;
    // All keys are set to null first, so the object has the same keys in the same order with or
    // without a player; the assignments below only replace values.
    Json player;
    for (const char* key : {"x", "z", "height", "fireRate", "fireRange", "value", "income", "guns",
                            "weaponTier", "earnedTotalMoneyCount"})
        player[key] = nullptr;
    if (pc) {
        const glm::vec3 p = pc->transform().position();
        player["x"] = p.x;
        player["z"] = p.z;
        player["height"] = pc->height;
        player["fireRate"] = pc->fireRate;
        player["fireRange"] = pc->fireRange;
        player["value"] = pc->value;
        player["income"] = pc->income;
        player["guns"] = pc->GunCount();
        player["earnedTotalMoneyCount"] = pc->earnedTotalMoneyCount;
    }
    // This comes from GameData and not from the player, so it can be filled without a player and
    // can stay null with one.
    if (data) player["weaponTier"] = data->numberOfHeight;
    r["player"] = player;
    r["money"] = OrNull(data != nullptr, data ? data->Money() : 0);
    // Read from the settings store, so unlike `money` it does not depend on GameData.
    r["storedMoney"] = ReadSetting(settings, SettingKeys::Money);
    r["numberOfStair"] = OrNull(data != nullptr, data ? data->numberOfStair : 0.0f);
    r["highScore"] = ReadSetting(settings, SettingKeys::HighScore);
    r["finishSlot"] = FinishSlot(log);
    r["lastLevelStored"] = ReadSetting(settings, SettingKeys::LastLevel);
    r["kills"] = KillsJson(log);
    r["upgrades"] = UpgradesJson(engine.scene(), settings);
    r["tally"] = TallyJson(pc);
    r["wheel"] = WheelJson(engine.scene());
    r["levelEarnings"] = OrNull(data != nullptr, data ? data->totalMoneyFromLevel() : 0);
    r["hits"] = HitsJson(log);
    r["machines"] = MachinesJson(engine.scene(), log);
    r["objects"] = ObjectsJson(engine.scene(), log, pc);
    Json taps = Json::array();
    for (const TapRecord& t : facts.taps)
        taps.push_back({{"seconds", t.seconds}, {"name", t.name}, {"hit", t.hit}});
    r["taps"] = std::move(taps);
    Json script = Json::array();
    for (const FiredLine& f : facts.script)
        script.push_back({{"line", f.lineNumber}, {"seconds", f.seconds}, {"z", f.z}});
    r["script"] = std::move(script);
    Json runs = Json::array();
    for (const LevelRun& run : facts.runs)
        runs.push_back({{"levelNumber", run.levelNumber},
                        {"finishSlot", run.finishSlot},
                        {"height", run.height},
                        {"numberOfStair", run.numberOfStair},
                        {"levelEarnings", run.levelEarnings},
                        {"storedMoney", run.storedMoney},
                        {"seconds", run.seconds}});
    r["runs"] = std::move(runs);
    r["analytics"] = AnalyticsJson(engine.analytics());
    // Present only when the lists above hold the latest entries alone.
    if (facts.runsDropped > 0) r["runsDropped"] = facts.runsDropped;
    if (engine.analytics().droppedEvents() > 0) r["analyticsDropped"] = engine.analytics().droppedEvents();
    return r;
}

Json StatsJson(const platform::FrameStats& stats) {
    auto times = [](const platform::FrameTimeSummary& s) {
        return Json{{"mean", s.mean}, {"p50", s.p50}, {"p99", s.p99}};
    };
    Json j;
    j["frames"] = stats.frames();
    j["frameMicros"] = times(stats.frameMicros());
    j["logicMicros"] = times(stats.logicMicros());
    // An empty result means there is nothing to average, so the whole `drawCalls` entry becomes
    // null instead of an object of zeros.
    const auto draws = stats.drawCalls();
    j["drawCalls"] = draws ? Json{{"mean", draws->mean}, {"max", draws->max}} : Json(nullptr);
    return j;
}

}  // namespace app
