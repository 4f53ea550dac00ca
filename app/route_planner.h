#pragma once
// How --autoplay chooses its line through what it sees ahead (TrackReader). The look ahead is cut
// into rows a metre apart; every row scores each place across the track (a saw or a block it
// cannot break costs a lot, a gate that raises a statistic, a full lane, a gun to pick up, a
// coin pay), and the best line through the rows is found row by row, moving from one row to the
// next no further than a finger's drag comfortably steers. The runner heads for where that line
// is a couple of rows ahead.
#include <vector>

#include "app/track_reader.h"

namespace app {

class RoutePlanner {
  public:
    // How far ahead the planner looks, in metres: about what a phone screen shows clearly.
    static constexpr float kLookAhead = 30.0f;
    // The places across the track it weighs, this far apart.
    static constexpr float kStepX = 0.1f;
    // The rows along the run, this far apart.
    static constexpr float kRowDepth = 1.0f;
    // Sideways speed the line may ask for (units a second): well within a drag's reach.
    static constexpr float kSideSpeed = 6.0f;

    // The local x to steer towards.
    float Target(const TrackView& view) const;

    // What running the row at `dz` metres ahead at `x` is worth with the runner coming from
    // `fromX` (the sideways sweep matters for what is close). Exposed for the tests.
    float RowScore(const TrackView& view, float dz, float x, float fromX) const;

    // A gate's value in units of a typical gate of its kind, so that +20 range and +0.4 damage
    // compare.
    static float Gain(Corvane::PowerType stat, float value);
};

}  // namespace app
