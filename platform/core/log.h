#pragma once
// Developer log: warnings and messages go to stderr and, when set, to a log file.
// Tests can capture what was logged.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
  public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);

    template <typename... Args>
    static void Info(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> format, Args&&... args) {
        Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
    }

    // Appends every line to this file as well (empty path: stderr only).
    static void SetFile(const std::string& path);
    // Info lines are printed only when verbose; warnings and errors always.
    static void SetVerbose(bool verbose);
    // Silences stderr (tests); listeners and the file still receive every line.
    static void SetQuiet(bool quiet);

    // A listener sees every line; the returned id removes it again.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
};

// Collects every line logged while it lives, and keeps stderr quiet meanwhile.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    int CountAtLeast(LogLevel level) const;

  private:
    int id_;
    std::vector<std::string> lines_;
    std::vector<LogLevel> levels_;
};

}  // namespace platform
