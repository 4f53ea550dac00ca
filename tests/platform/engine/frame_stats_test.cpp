// The summary of what frames cost, and the headless loop that records them.
#include "platform/engine/frame_stats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"

namespace {

using platform::FrameStats;

// Nearest rank picks a value that is in the list and never blends two. With {4, 2}, p50 is the
// first of the sorted values, 2, and p99 the second, 4.
TEST(FrameStats, MeanAndNearestRankPercentiles) {
    struct Case {
        const char* name;
        std::vector<double> values;
        double mean, p50, p99;
    };
    std::vector<double> hundred;
    for (int i = 100; i >= 1; --i)
        hundred.push_back(i);  // unsorted on purpose
    // In 200 sorted values p99 is the 198th, and the spike sits at the 200th. The mean does feel
    // it: 6990 / 200 = 34.95.
    std::vector<double> spike(199, 10.0);
    spike.push_back(5000.0);
    const std::vector<Case> cases = {
        {"none", {}, 0, 0, 0},
        {"one", {7}, 7, 7, 7},
        {"two: the lower half and the top", {4, 2}, 3, 2, 4},
        {"1 to 100", hundred, 50.5, 50, 99},
        {"one spike in 200 stays out of p99", spike, (199 * 10.0 + 5000.0) / 200, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto s = FrameStats::Summarise(c.values);
        EXPECT_DOUBLE_EQ(s.mean, c.mean);
        EXPECT_DOUBLE_EQ(s.p50, c.p50);
        EXPECT_DOUBLE_EQ(s.p99, c.p99);
    }
}

TEST(FrameStats, DrawCallsOnlyOfRenderedFrames) {
    FrameStats stats;
    // Without a third argument the frame counts as not rendered, which differs from rendering with
    // zero draw calls.
    stats.Add(10, 5);
    EXPECT_FALSE(stats.drawCalls()) << "nothing rendered";
    stats.Add(20, 5, 3);
    stats.Add(30, 5, 9);
    ASSERT_TRUE(stats.drawCalls());
    // (3 + 9) / 2 = 6. Counting the unrendered frame as zero would give 4.
    EXPECT_DOUBLE_EQ(stats.drawCalls()->mean, 6.0);
    EXPECT_EQ(stats.drawCalls()->max, 9);
    EXPECT_EQ(stats.frames(), 3);
    EXPECT_DOUBLE_EQ(stats.frameMicros().mean, 20.0);
}

TEST(FrameStats, TheHeadlessLoopRecordsEveryFrameWithTheScenesShareInside) {
    platform::Engine engine;
    FrameStats stats;
    engine.SetFrameStats(&stats);
    const int frames = engine.RunHeadless(1.0f / 60.0f, 0.5, {}, [] {
        // Work outside the scene's frame counts in the frame, not in its logic.
        volatile double x = 0;
        // The loop writes to a volatile, so the compiler must keep the work and the frame really
        // takes longer than its logic.
        for (int i = 0; i < 20000; ++i)
            x = x + i;
    });
    EXPECT_EQ(stats.frames(), frames);
    EXPECT_GT(stats.frameMicros().mean, stats.logicMicros().mean);
    EXPECT_GT(stats.frameMicros().p50, 0.0);
    EXPECT_FALSE(stats.drawCalls());
    // Passing null detaches the statistics; the next run must leave the count as it was.
    engine.SetFrameStats(nullptr);
    engine.RunHeadless(1.0f / 60.0f, 0.5);
    EXPECT_EQ(stats.frames(), frames) << "no longer recorded";
}

}  // namespace

TEST(FrameStats, ARenderedFrameCountsNoWaitForTheDisplay) {
    platform::Engine engine;
    FrameStats stats;
    engine.SetFrameStats(&stats);
    // A present that waits for the display, as vsync does.
    auto render = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return 1;
    };
    for (int i = 0; i < 3; ++i)
        engine.Frame(1.0f / 60.0f, {}, render);
    ASSERT_EQ(stats.frames(), 3);
    // The limit is 10000 µs, half of one 20 ms sleep. The median of three is the middle value, so
    // a single slow frame does not fail the test, but waits charged to two frames would.
    EXPECT_LT(stats.frameMicros().p50, 10000.0) << "the waits of the later frames are not their cost";
}
