// The steering script's timing: from each line's time on, its x is the target.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "app/autoplay.h"

namespace {

TEST(Autoplay, SteerTargetIsTheLastLineWhoseTimeHasCome) {
    const std::vector<app::SteerPoint> script = {{0.5, 0.0f}, {1.5, 2.5f}, {3.0, -2.5f}};
    struct Case {
        double seconds;
        std::optional<float> target;
    };
    const Case cases[] = {
        {0.0, std::nullopt},                // before the first line nothing steers
        {0.49, std::nullopt}, {0.5, 0.0f},  // a line holds from its own time on
        {1.49, 0.0f},         {1.5, 2.5f},    {2.99, 2.5f},
        {3.0, -2.5f},         {600.0, -2.5f},  // the last line holds to the end
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::SteerTarget(script, c.seconds), c.target) << "at " << c.seconds << " s";
    EXPECT_EQ(app::SteerTarget({}, 10.0), std::nullopt);
}

}  // namespace
