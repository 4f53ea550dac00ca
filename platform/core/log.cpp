/*
 * Formats log lines and hands them to stderr, an optional file and the registered listeners. The
 * settings live in one function-local static shared by the static methods, built on first use, so
 * logging also works during static initialisation. A LogCapture is a listener plus a quiet
 * request, both held from its constructor to its destructor.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <map>

namespace platform {
namespace {

struct LogState {
    std::string filePath;
    FILE* file = nullptr;
    bool verbose = false;
    // A count, not a flag: two live captures make it 2, and stderr prints again only once both are
    // gone and it is back at 0.
    int quiet = 0;
    int nextId = 1;
    std::map<int, Log::Listener> listeners;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    if (s.quiet == 0 && (level != LogLevel::Info || s.verbose)) {
        // A string_view need not end in NUL, so its length is passed as the precision of %.*s,
        // which takes an int.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
    if (s.file) {
        std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
        std::fflush(s.file);
    }
    // Copy: a listener may remove itself.
    auto listeners = s.listeners;
    for (auto& [id, listener] : listeners)
        listener(level, message);
}

void Log::SetFile(const std::string& path) {
    LogState& s = State();
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath = path;
    // A failed open leaves the pointer null, and Write then skips the file.
    if (!path.empty()) s.file = std::fopen(path.c_str(), "a");
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

void Log::SetQuiet(bool quiet) {
    State().quiet += quiet ? 1 : -1;
}

int Log::AddListener(Listener listener) {
    LogState& s = State();
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::RemoveListener(int id) {
    State().listeners.erase(id);
}

LogCapture::LogCapture() {
    Log::SetQuiet(true);
    id_ = Log::AddListener([this](LogLevel level, std::string_view line) {
        lines_.emplace_back(line);
        levels_.push_back(level);
    });
}

LogCapture::~LogCapture() {
    Log::RemoveListener(id_);
    Log::SetQuiet(false);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const auto& line : lines_)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::CountAtLeast(LogLevel level) const {
    int n = 0;
    for (LogLevel l : levels_)
        if (static_cast<int>(l) >= static_cast<int>(level)) ++n;
    return n;
}

}  // namespace platform
