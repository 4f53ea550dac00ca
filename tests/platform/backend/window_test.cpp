// Where a remembered window opens when the displays have changed since.
#include "platform/backend/sdl/window.h"

#include <gtest/gtest.h>

#include <vector>

using platform::FitOnDisplays;
using platform::DesktopRect;

namespace {

// The cases fix these rules: the display that holds most of the window wins, or the nearest one if
// none holds any of it; the size is cut to that display first, then the window is moved just far
// enough to lie within it.
TEST(FitOnDisplays, ARememberedPlaceComesBackWholeOnADisplay) {
    // Position first, then size, with y growing downwards. A 540 x 760 window fits here up to x =
    // 1280 - 540 = 740 and y = 800 - 760 = 40, the numbers many of the cases expect.
    const DesktopRect laptop{{0, 0}, {1280, 800}};
    // It spans x from 1280 to 3200 and y from 0 to 1080, so a 540 x 960 window goes no further
    // than 2660, 120.
    const DesktopRect right{{1280, 0}, {1920, 1080}};  // a second display to the laptop's right
    struct Case {
        const char* what;
        std::vector<DesktopRect> displays;
        DesktopRect place, expected;
    };
    // In the cases across the two, a window at x 1200 has 80 columns on the laptop and 460 on the
    // second display, while one at x 900 has 380 and 160.
    const std::vector<Case> cases = {
        {"whole on the display: kept", {laptop}, {{100, 20}, {540, 760}}, {{100, 20}, {540, 760}}},
        {"the display's own size at its corner: kept",
         {laptop},
         {{0, 0}, {1280, 800}},
         {{0, 0}, {1280, 800}}},
        {"past the right and bottom edges: moved in",
         {laptop},
         {{1000, 500}, {540, 760}},
         {{740, 40}, {540, 760}}},
        {"left of and above the display: moved in",
         {laptop},
         {{-300, -50}, {540, 760}},
         {{0, 0}, {540, 760}}},
        {"far off every display: onto the nearest",
         {laptop},
         {{5000, -3000}, {540, 760}},
         {{740, 0}, {540, 760}}},
        {"larger than the display: shrunk to it", {laptop}, {{0, 0}, {1280, 1024}}, {{0, 0}, {1280, 800}}},
        {"larger and off it: shrunk and moved", {laptop}, {{300, 900}, {2000, 3000}}, {{0, 0}, {1280, 800}}},
        {"whole on the second display: kept",
         {laptop, right},
         {{2000, 100}, {540, 960}},
         {{2000, 100}, {540, 960}}},
        {"across the two, mostly on the second: onto it",
         {laptop, right},
         {{1200, 50}, {540, 960}},
         {{1280, 50}, {540, 960}}},
        {"across the two, mostly on the first: onto it",
         {laptop, right},
         {{900, 0}, {540, 760}},
         {{740, 0}, {540, 760}}},
        {"the second display unplugged: onto the first",
         {laptop},
         {{2000, 100}, {540, 960}},
         {{740, 0}, {540, 800}}},
        {"beyond the second display: onto it",
         {laptop, right},
         {{4000, 200}, {540, 960}},
         {{2660, 120}, {540, 960}}},
        {"no display known: kept", {}, {{5000, 5000}, {540, 960}}, {{5000, 5000}, {540, 960}}},
    };
    for (const Case& c : cases) {
        const DesktopRect fitted = FitOnDisplays(c.place, c.displays);
        EXPECT_EQ(fitted.position, c.expected.position) << c.what;
        EXPECT_EQ(fitted.size, c.expected.size) << c.what;
    }
}

}  // namespace
