/*
 * Each public event call goes through Send, which stamps it with the clock, adds it to the
 * in-memory queue and, while a path is set, hands it to Append to be written as one JSON line. The
 * queue is the part that does not depend on the disk: a failed write closes the file and leaves
 * the event in memory. The path, the open handle and the warned flag work together, so the file is
 * opened at the first event after SetFile and reopened after a failure.
 */
#include "platform/io/analytics.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/log.h"

namespace platform {

namespace {

std::string MakeSessionId() {
    std::random_device device;
    std::string id;
    // Zero padding gives each 32-bit draw exactly eight digits, so the id is 32 characters long.
    for (int i = 0; i < 4; ++i)
        id += fmt::format("{:08x}", static_cast<std::uint32_t>(device()));
    return id;
}

}  // namespace

Analytics::Analytics()
    : sessionId_(MakeSessionId()), clock_([] { return std::chrono::system_clock::now(); }) {}

Analytics::~Analytics() {
    CloseFile();
}

void Analytics::LevelStarted(int level) {
    Send(AnalyticsEventKind::LevelStarted, level, {});
}

void Analytics::LevelCompleted(int level) {
    Send(AnalyticsEventKind::LevelCompleted, level, {});
}

void Analytics::LevelFailed(int level) {
    Send(AnalyticsEventKind::LevelFailed, level, {});
}

void Analytics::Custom(std::string name, int level) {
    Send(AnalyticsEventKind::Custom, level, std::move(name));
}

std::string_view Analytics::EventName(AnalyticsEventKind kind) {
    switch (kind) {
        case AnalyticsEventKind::LevelStarted:
            return "level_started";
        case AnalyticsEventKind::LevelCompleted:
            return "level_completed";
        case AnalyticsEventKind::LevelFailed:
            return "level_failed";
        case AnalyticsEventKind::Custom:
            return "custom";
    }
    return "custom";
}

std::string Analytics::FormatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count();
    auto seconds = millis / 1000;
    auto rest = millis % 1000;
    // One millisecond before 1970 gives seconds 0 and rest -1; this turns them into -1 and 999,
    // printed as 1969-12-31T23:59:59.999Z.
    if (rest < 0) {  // before 1970: keep the fraction positive
        rest += 1000;
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    return fmt::format("{}.{:03}Z", text, rest);
}

void Analytics::Send(AnalyticsEventKind kind, int level, std::string name) {
    events_.push_back(AnalyticsEvent{kind, level, std::move(name), clock_()});
    // Written before the trim below, while the new event is still at the back.
    if (!path_.empty()) Append(events_.back());
    if (events_.size() > kKeptEvents) {
        events_.pop_front();
        ++dropped_;
    }
}

void Analytics::SetFile(const std::filesystem::path& path) {
    CloseFile();
    path_ = path;
    // A new path may warn once again, even if the previous one already did.
    warned_ = false;
}

void Analytics::CloseFile() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Analytics::Append(const AnalyticsEvent& event) {
    nlohmann::ordered_json line;
    line["time"] = FormatTime(event.time);
    line["session"] = sessionId_;
    line["event"] = EventName(event.kind);
    line["level"] = event.level;
    if (event.kind == AnalyticsEventKind::Custom) line["name"] = event.name;
    // Invalid UTF-8 in a custom name is replaced rather than dropping the event.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // Opened lazily, so a file that could not be opened is retried at the next event.
    if (!file_) file_ = std::fopen(path_.c_str(), "a");
    // Flushed per event, so a line does not wait in the stdio buffer, and a full disk shows up
    // here.
    bool ok = file_ && std::fputs(text.c_str(), file_) >= 0 && std::fflush(file_) == 0;
    if (ok) return;
    // Read before CloseFile, because fclose may overwrite errno.
    int error = errno;
    CloseFile();
    if (!warned_) {
        warned_ = true;
        Log::Warning("analytics {}: cannot write events ({}); they are kept in memory only", path_.string(),
                     std::strerror(error));
    }
}

}  // namespace platform
