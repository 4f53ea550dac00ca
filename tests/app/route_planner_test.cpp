#include "app/route_planner.h"

#include <gtest/gtest.h>

namespace app {
namespace {

// One gun at the runner's middle, five shots a second of one point each, running at 8 m/s.
TrackView FinishAhead() {
    TrackView view;
    view.fire.gunOffsets = {0.0f};
    view.fire.shotsPerSecond = 5.0f;
    view.fire.damage = 1.0f;
    view.fire.reach = 30.0f;
    view.fire.speed = 8.0f;
    return view;
}

SeenThing Capsule(float x, float z, float hp, float before) {
    return {.kind = SeenKind::Capsule,
            .x = x,
            .z = z,
            .halfWidth = 0.9f,
            .halfDepth = 0.9f,
            .value = hp,
            .before = before};
}

// A capsule 16 m ahead gets about ten shots before the runner is there: enough to clear it
// alone, not when the guns must first break those standing in front of it in its file. One that
// falls in time is worth what a row where one has already burst is worth (nothing more: chasing
// capsules to break across the files spreads the fire); one that stands knocks a gun away.
TEST(RoutePlanner, AFinishCapsuleCostsOnlyWhenTheShotsCannotClearItsFileUpToIt) {
    struct Case {
        float before;
        bool standsInTheWay;
    };
    for (const Case c : {Case{0.0f, false}, Case{2.0f, false}, Case{12.0f, true}}) {
        TrackView view = FinishAhead();
        view.things = {Capsule(0.0f, 16.0f, 6.0f, c.before)};
        const RoutePlanner planner;
        const float score = planner.RowScore(view, 16.0f, 0.0f, 0.0f);
        if (c.standsInTheWay)
            EXPECT_LT(score, 0.0f) << "before " << c.before;
        else
            EXPECT_EQ(score, 0.0f) << "before " << c.before;
    }
}

}  // namespace
}  // namespace app
