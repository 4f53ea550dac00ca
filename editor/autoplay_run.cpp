/*
 * Plays one level in a child process and turns the JSON report it leaves into a few figures.
 * Start() clears the last result and spawns the child; Poll() asks without blocking whether it has
 * ended, then reads and removes the report and passes its text to AutoplayRow::FromReport. The
 * calls share child_: above zero, it is a process that has yet to be reaped.
 */
#include "editor/autoplay_run.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

extern char** environ;

namespace editor {

namespace {

// Adds up the integers in the object under `key`: {"a": 3, "b": 2, "c": 1.5} gives 5. A missing
// key, or a value that is no object, gives 0.
int Sum(const nlohmann::json& report, const char* key) {
    int total = 0;
    if (report.contains(key) && report[key].is_object())
        for (const auto& [name, value] : report[key].items())
            if (value.is_number_integer()) total += value.get<int>();
    return total;
}

}  // namespace

std::string AutoplayRow::ToString() const {
    const std::string slot = finishSlot >= 0 ? fmt::format("slot {} (shown {})", finishSlot, finishSlot + 1)
                                             : std::string("no slot");
    return fmt::format("{} · ${} · {} destroyed · {} hit{} · {:.0f} ft · {}", slot, levelEarnings, destroyed,
                       hits, hits == 1 ? "" : "s", height, playerState);
}

std::optional<AutoplayRow> AutoplayRow::FromReport(const std::string& json, std::string& error) {
    // With exceptions off, text that does not parse becomes a discarded value, which is no object,
    // so an empty or cut-off report ends in the error below.
    const nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
    if (!report.is_object() || !report.contains("finishSlot")) {
        error = "the run wrote no report";
        return std::nullopt;
    }
    AutoplayRow row;
    auto integer = [&](const char* key, int fallback) {
        return report[key].is_number_integer() ? report[key].get<int>() : fallback;
    };
    row.finishSlot = integer("finishSlot", -1);
    row.levelEarnings = report.contains("levelEarnings") ? integer("levelEarnings", 0) : 0;
    row.destroyed = Sum(report, "kills");
    row.hits = Sum(report, "hits");
    if (report.contains("player") && report["player"].is_object())
        if (const auto& h = report["player"]["height"]; h.is_number()) row.height = h.get<float>();
    if (report.contains("playerState") && report["playerState"].is_string())
        row.playerState = report["playerState"];
    return row;
}

AutoplayRun::~AutoplayRun() {
    Stop();
}

void AutoplayRun::Stop() {
    // kill() reads 0 and negative numbers as groups of processes, so the call must not be reached
    // without a child. The wait after it blocks until the child has ended and leaves no zombie.
    if (child_ <= 0) return;
    ::kill(child_, SIGTERM);
    ::waitpid(child_, nullptr, 0);
    child_ = -1;
}

bool AutoplayRun::Start(const std::filesystem::path& program, const std::filesystem::path& levels, int number,
                        const std::filesystem::path& assets, const std::filesystem::path& report) {
    // Comes before the report is removed, so that an earlier child cannot write it again
    // afterwards.
    Stop();
    row_.reset();
    error_.clear();
    report_ = report;
    std::error_code ec;
    // A report left from before would pass for this run's if the child wrote none.
    std::filesystem::remove(report_, ec);
    std::vector<std::string> args = {program.string(), "--headless",
                                     "--fresh",        "--autoplay",
                                     "--assets",       assets.string(),
                                     "--levels",       levels.string(),
                                     "--level",        std::to_string(number),
                                     "--as-level",     std::to_string(number),
                                     "--until",        "stop",
                                     "--report",       report_.string()};
    // These pointers lead into the strings of `args`, which must stay unchanged until the spawn;
    // the null marks the end of the list.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The child's own messages would only clutter the editor's terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        error_ = fmt::format("the built-in player could not be started ({})", failed);
        return false;
    }
    child_ = pid;
    return true;
}

bool AutoplayRun::Poll() {
    if (child_ <= 0) return false;
    int status = 0;
    const pid_t done = ::waitpid(child_, &status, WNOHANG);
    if (done == 0) return true;
    // Once reaped, the pid may go to another process, which Stop() must not signal.
    child_ = -1;
    std::ifstream in(report_);
    std::stringstream text;
    text << in.rdbuf();
    std::error_code ec;
    std::filesystem::remove(report_, ec);
    row_ = AutoplayRow::FromReport(text.str(), error_);
    // The row is kept when the exit code is not 0, so row() and error() can both be set.
    if (row_ && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        error_ = fmt::format("the run exited with {}", WEXITSTATUS(status));
    return false;
}

}  // namespace editor
