// The desktop window's place, kept between runs.
#include "app/window_placement.h"

#include <gtest/gtest.h>

#include "platform/io/settings_store.h"

namespace {

TEST(WindowPlacement, NoneUntilAWindowClosedThenWhereItWas) {
    platform::MemorySettingsStore settings;
    EXPECT_FALSE(app::ReadWindowPlacement(settings));
    app::WriteWindowPlacement(settings, {{120, -40}, {600, 1000}, true});
    const auto saved = app::ReadWindowPlacement(settings);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->position, glm::ivec2(120, -40));  // a place left of or above a display is kept
    EXPECT_EQ(saved->size, glm::ivec2(600, 1000));
    EXPECT_TRUE(saved->fullscreen);

    // A stored size no window could have is brought back into range.
    app::WriteWindowPlacement(settings, {{0, 0}, {-5, 100000}, false});
    EXPECT_EQ(app::ReadWindowPlacement(settings)->size, glm::ivec2(160, 8192));
}

}  // namespace
