/*
 * Collects per-frame costs and reduces them to summaries on request. Add only appends, so
 * recording stays cheap; the sorting work waits until a summary is asked for.
 */
#include "platform/engine/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <numeric>

namespace platform {

double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

void FrameStats::Add(double frameMicros, double logicMicros, std::optional<int> drawCalls) {
    frameMicros_.push_back(frameMicros);
    logicMicros_.push_back(logicMicros);
    // Frames that were not rendered leave no entry, so this list can be shorter than the other two
    // and its indices do not match theirs.
    if (drawCalls) drawCalls_.push_back(*drawCalls);
}

FrameTimeSummary FrameStats::Summarise(std::vector<double> values) {
    FrameTimeSummary s;
    if (values.empty()) return s;
    const size_t n = values.size();
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(n);
    auto rank = [&](double share) {
        // With 10 values, 0.50 gives k = 5, index 4; 0.99 gives ceil(9.9) = 10, index 9, the
        // largest. nth_element reorders the by-value copy, not the recorded frames.
        const auto k = static_cast<size_t>(std::ceil(share * static_cast<double>(n)));
        const size_t index = std::clamp<size_t>(k, 1, n) - 1;
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
        return values[index];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    return s;
}

std::optional<DrawCallSummary> FrameStats::drawCalls() const {
    if (drawCalls_.empty()) return std::nullopt;
    DrawCallSummary s;
    s.mean =
        std::accumulate(drawCalls_.begin(), drawCalls_.end(), 0.0) / static_cast<double>(drawCalls_.size());
    s.max = *std::max_element(drawCalls_.begin(), drawCalls_.end());
    return s;
}

}  // namespace platform
