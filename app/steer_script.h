#pragma once
// A steering script (--steer FILE): lines that steer towards an x or tap a UI control, each from
// a moment of the run on: a time ("SECONDS X", "SECONDS tap NAME") or a distance, the moment the
// runner passes a z of the level ("@Z X", "@Z tap NAME"). A line by distance survives push backs
// and speed pads: it fires where it says, whenever the runner gets there.
#include <optional>
#include <string>
#include <vector>

#include "platform/io/text_file.h"

namespace app {

struct SteerLine {
    bool byDistance = false;  // `at` is a z of the level, else seconds after the start
    double at = 0.0;
    bool tap = false;  // taps `control`, else steers towards `x`
    float x = 0.0f;
    std::string control;
    int lineNumber = 0;  // in the file
};

// A script is a few hundred lines at the most.
inline constexpr platform::TextFileLimit kSteerFileLimit{1 << 20, "steer file"};

// Reads a script. Blank lines and lines starting with '#' are skipped; an error names the file
// and the line, and leaves `out` as it was.
bool ReadSteerFile(const std::string& path, std::vector<SteerLine>& out, std::string& error);

class SteerScript {
  public:
    SteerScript() = default;
    explicit SteerScript(std::vector<SteerLine> lines);

    bool empty() const { return lines_.empty(); }
    bool hasTaps() const;

    // Fires, in file order, every line whose moment has come at `seconds` with the runner at
    // `runnerZ`; each line fires once. Returns the lines fired now.
    std::vector<const SteerLine*> Advance(double seconds, float runnerZ);
    // The x of the steering line fired last; none before the first.
    std::optional<float> target() const { return target_; }

  private:
    std::vector<SteerLine> lines_;
    std::vector<bool> fired_;
    std::optional<float> target_;
};

}  // namespace app
