#pragma once
// Analytics events: the latest kept in memory in the order sent (tests, the run report) and,
// when a file is set, every one appended as a JSON line to analytics.jsonl. A file that
// cannot be written is warned about once; the game and the in-memory list go on.
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AnalyticsEventKind { LevelStarted, LevelCompleted, LevelFailed, Custom };

struct AnalyticsEvent {
    AnalyticsEventKind kind = AnalyticsEventKind::Custom;
    int level = 0;
    std::string name;  // custom events only
    std::chrono::system_clock::time_point time;
};

class Analytics {
  public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    Analytics();
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void LevelStarted(int level);
    void LevelCompleted(int level);
    void LevelFailed(int level);
    void Custom(std::string name, int level);

    // A long session sends events without end: memory keeps the last kKeptEvents of them, and
    // counts the older ones it let go (the file has them all).
    static constexpr size_t kKeptEvents = 10000;
    const std::deque<AnalyticsEvent>& events() const { return events_; }
    size_t droppedEvents() const { return dropped_; }
    void ClearEvents() {
        events_.clear();
        dropped_ = 0;
    }

    // Appends every later event to this file; an empty path stops writing.
    void SetFile(const std::filesystem::path& path);
    const std::filesystem::path& file() const { return path_; }

    // Random hex, made once per run, written with every line.
    const std::string& sessionId() const { return sessionId_; }
    // Where event times come from (wall clock by default).
    void SetClock(Clock clock) { clock_ = std::move(clock); }

    // "level_started", "level_completed", "level_failed", "custom".
    static std::string_view EventName(AnalyticsEventKind kind);
    // ISO-8601 UTC with milliseconds, e.g. "2024-05-01T12:30:05.042Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);

  private:
    void Send(AnalyticsEventKind kind, int level, std::string name);
    void Append(const AnalyticsEvent& event);
    void CloseFile();

    std::deque<AnalyticsEvent> events_;
    size_t dropped_ = 0;
    std::string sessionId_;
    Clock clock_;
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool warned_ = false;
};

}  // namespace platform
