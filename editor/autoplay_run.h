#pragma once
// The built-in player's run of a level, played by this program in a child process without a
// window (--headless --fresh --as-level N --autoplay ... --until stop --report FILE: a store as a
// player's who reached that level), so that the editor keeps
// drawing while it plays. Poll() each frame; once the child ends, row() holds its report's
// figures. Desktop only.
#include <sys/types.h>
#include <filesystem>
#include <optional>
#include <string>

namespace editor {

// The figures of a run's report the editor shows.
struct AutoplayRow {
    int finishSlot = -1;  // 0-based; -1 when the run stopped before the finish row
    int levelEarnings = 0;
    int destroyed = 0;  // enemies, blocks and capsules
    int hits = 0;       // obstacles, blocks and enemies that hit the runner
    float height = 0.0f;
    std::string playerState;

    // "slot 12 (shown 13) · $340 · 17 destroyed · 2 hits".
    std::string ToString() const;
    // Reads a run's report; nullopt with `error` when it is no report.
    static std::optional<AutoplayRow> FromReport(const std::string& json, std::string& error);
};

class AutoplayRun {
  public:
    AutoplayRun() = default;
    ~AutoplayRun();
    AutoplayRun(const AutoplayRun&) = delete;
    AutoplayRun& operator=(const AutoplayRun&) = delete;

    // Starts `program` on level `number` of `levels`, its report written to `report` (and removed
    // once read); a run still going is stopped first.
    bool Start(const std::filesystem::path& program, const std::filesystem::path& levels, int number,
               const std::filesystem::path& assets, const std::filesystem::path& report);
    // True while the child is playing.
    bool Poll();
    bool running() const { return child_ > 0; }
    const std::optional<AutoplayRow>& row() const { return row_; }
    // Why the last run gave no row; empty when it did.
    const std::string& error() const { return error_; }

  private:
    void Stop();

    pid_t child_ = -1;
    std::filesystem::path report_;
    std::optional<AutoplayRow> row_;
    std::string error_;
};

}  // namespace editor
