#pragma once
// What each frame of a run cost: the whole frame's time (input, the scene's frame, audio,
// rendering when it renders; waits for the display left out, see Engine::Frame), the scene's frame alone, and
// the draw calls of the frames that were rendered. The run report's `stats` (--stats) summarises them.
//
//   FrameStats stats;
//   engine.SetFrameStats(&stats);          // the loops record every frame from then on
//   stats.frameMicros().p99
#include <optional>
#include <vector>

namespace platform {

// Microseconds of CPU time the calling thread has used: waits (vsync, sleeps) do not count.
double ThreadCpuMicros();

struct FrameTimeSummary {
    double mean = 0.0, p50 = 0.0, p99 = 0.0;
};

struct DrawCallSummary {
    double mean = 0.0;
    int max = 0;
};

class FrameStats {
  public:
    // One frame: its whole CPU time, the scene's part of it, and its draw calls when it was rendered.
    void Add(double frameMicros, double logicMicros, std::optional<int> drawCalls = std::nullopt);

    int frames() const { return static_cast<int>(frameMicros_.size()); }
    FrameTimeSummary frameMicros() const { return Summarise(frameMicros_); }
    FrameTimeSummary logicMicros() const { return Summarise(logicMicros_); }
    // Unset when no frame was rendered.
    std::optional<DrawCallSummary> drawCalls() const;

    // Mean and nearest-rank percentiles (the smallest value at or above that share of the values).
    static FrameTimeSummary Summarise(std::vector<double> values);

  private:
    std::vector<double> frameMicros_;
    std::vector<double> logicMicros_;
    std::vector<int> drawCalls_;
};

}  // namespace platform
