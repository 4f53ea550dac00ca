#include "app/route_planner.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using Corvane::PowerType;

// Half the runner's body across the track, and a margin kept from whatever hurts.
constexpr float kBody = 0.4f;
constexpr float kMargin = 0.25f;
// The runner meets a thing this far before its middle (half of each depth).
constexpr float kContact = 0.9f;
// Hits one gun puts into a bullet target it is aligned with, within a bullet's half width.
constexpr float kBullet = 0.15f;
// Most guns a runner carries.
constexpr int kMostGuns = 5;

// Worth of the things the planner meets, in one currency: a typical power gate is worth 15.
constexpr float kGateWorth = 15.0f;
constexpr float kHurt = 40.0f;    // an obstacle, per row it covers
constexpr float kPushed = 30.0f;  // a block, an enemy or a caged gate run into, per row
constexpr float kGun = 35.0f;
constexpr float kCoin = 2.0f;
constexpr float kStair = 1.5f;
constexpr float kLane = 20.0f;

// Where a moving thing will be when the runner reaches it, kept within where it turns, and how
// unsure that is.
float PredictedX(const SeenThing& thing, float seconds) {
    if (thing.minX == thing.maxX) return thing.x;
    return std::clamp(thing.x + thing.vx * seconds, thing.minX, thing.maxX);
}

float Unsure(const SeenThing& thing, float seconds) {
    if (thing.minX == thing.maxX) return 0.0f;
    return std::min(0.3f + 0.35f * std::fabs(thing.vx) * seconds, 0.5f * (thing.maxX - thing.minX));
}

}  // namespace

float RoutePlanner::Gain(PowerType stat, float value) {
    switch (stat) {
        case PowerType::FIRERATE:
        case PowerType::RANGE:
            return value / 10.0f;
        case PowerType::DAMAGE:
            return value / 0.2f;
        case PowerType::HEIGHT:
            return value / 5.0f;
    }
    return 0.0f;
}

namespace {

// A thing as one row sees it: what does not depend on the place across the track, worked out
// once for the row instead of once for each place.
struct RowThing {
    const SeenThing* thing;
    float at;
    float unsure;
    float shootSeconds;
    float secondsTillThere;  // until the runner meets it, for the finish row's capsules
};

// The things that count on the row at `dz`, in the view's order.
void ThingsOnRow(const TrackView& view, float dz, std::vector<RowThing>& out) {
    constexpr float kRow = RoutePlanner::kRowDepth;
    out.clear();
    const Firepower& fire = view.fire;
    const float speed = std::max(fire.speed, 1.0f);
    for (const SeenThing& thing : view.things) {
        const float thingDz = thing.z - view.runnerZ;
        const float half = thing.halfDepth;  // the rows it covers along the run
        const bool spans = thing.kind == SeenKind::Obstacle || thing.kind == SeenKind::Block ||
                           thing.kind == SeenKind::WeaponBlock || thing.kind == SeenKind::Enemy ||
                           thing.kind == SeenKind::Capsule;
        // Things that hurt count on every row they cover, the rest on their own row.
        // (the nearest row; one just passed counts on the first).
        const float ownRow = std::round(std::max(0.0f, thingDz) / kRow) * kRow;
        if (spans ? std::fabs(dz - thingDz) > half + 0.5f * kRow : std::fabs(dz - ownRow) > 0.25f * kRow)
            continue;
        const float seconds = std::max(0.0f, thingDz) / speed;
        const float unsure = Unsure(thing, seconds);
        const float shootSeconds =
            std::max(0.0f, std::min(thingDz, fire.reach) - kContact) / speed * (unsure > 0.0f ? 0.5f : 1.0f);
        out.push_back({&thing, PredictedX(thing, seconds), unsure, shootSeconds,
                       std::max(0.0f, thingDz - kContact) / speed});
    }
}

// What running the row at `dz` at `x` is worth, from the row's things.
float ScoreAt(const TrackView& view, const std::vector<RowThing>& row, float dz, float x, float fromX) {
    const Firepower& fire = view.fire;
    const float sweepLo = std::min(x, fromX), sweepHi = std::max(x, fromX);
    float score = 0.0f;
    for (const RowThing& seen : row) {
        const SeenThing& thing = *seen.thing;
        const float at = seen.at;
        // Close by, the whole sideways sweep from where the runner is must stay clear.
        const bool close = dz < 2.5f;
        const float lo = close ? sweepLo : x, hi = close ? sweepHi : x;
        auto touches = [&](float reach) { return hi > at - reach && lo < at + reach; };
        const bool hits = touches(thing.halfWidth + kBody + kMargin + seen.unsure);
        // Bullets from the guns at x that meet the thing, and for how long before the runner does.
        int aligned = 0;
        for (float offset : fire.gunOffsets)
            aligned += std::fabs(x + offset - at) < thing.halfWidth + kBullet;
        const float shots = static_cast<float>(aligned) * fire.shotsPerSecond * seen.shootSeconds;
        const bool through = std::fabs(x - at) < thing.halfWidth - 0.3f;
        switch (thing.kind) {
            case SeenKind::Obstacle:
                if (hits) score -= kHurt;
                break;
            case SeenKind::Block:
            case SeenKind::Enemy:
            case SeenKind::WeaponBlock: {
                const bool breaks = thing.value <= shots * fire.damage;
                if (!breaks) {
                    if (hits) score -= kPushed;
                } else if (std::fabs(x - at) < thing.halfWidth) {
                    // Broken in time: its dollar, or its gun, falls in the runner's way.
                    const bool wantsGun = static_cast<int>(fire.gunOffsets.size()) < kMostGuns;
                    score += thing.kind == SeenKind::WeaponBlock ? (wantsGun ? kGun : kCoin) : kCoin;
                }
                break;
            }
            case SeenKind::Capsule: {
                // In the finish row a capsule left standing knocks a gun away. The guns break a
                // file of capsules one after the other, all the way until the runner gets there,
                // so a capsule falls in time only when the shots till then cover it and every
                // capsule in front of it. Breaking one is no step further than running where one
                // has already burst: what counts is getting through, so a line through capsules
                // that fall in time is worth no more than a clear one.
                const float shotsTillThere =
                    static_cast<float>(aligned) * fire.shotsPerSecond * seen.secondsTillThere;
                if (thing.value + thing.before > shotsTillThere * fire.damage && hits) score -= kPushed;
                break;
            }
            case SeenKind::DroppedGun:
                if (static_cast<int>(fire.gunOffsets.size()) < kMostGuns && touches(thing.halfWidth + kBody))
                    score += kGun;
                break;
            case SeenKind::Coin:
                if (touches(thing.halfWidth + kBody)) score += kCoin;
                break;
            case SeenKind::Gate: {
                if (thing.hitsToOpen > static_cast<int>(shots)) {
                    if (hits) score -= kPushed;
                    break;
                }
                const float opening = thing.hitsToOpen > 0 ? static_cast<float>(thing.hitsToOpen) : 0.0f;
                // Every bullet that meets it raises what it gives.
                const float perHit = thing.stat == PowerType::DAMAGE ? fire.bonusDamage : fire.gateStep;
                const float gain = RoutePlanner::Gain(thing.stat, thing.value + (shots - opening) * perHit);
                if (gain > 0.0f && through)
                    score += kGateWorth * std::min(gain, 4.0f);
                else if (gain < 0.0f && hits)
                    score += kGateWorth * std::max(gain, -4.0f);
                break;
            }
            case SeenKind::StairGate:
                if (thing.hitsToOpen > static_cast<int>(shots)) {
                    if (hits) score -= kPushed;
                } else if (through) {
                    score += kStair * std::min(16.0f, shots - static_cast<float>(thing.hitsToOpen));
                }
                break;
            case SeenKind::Lane:
                if (thing.nearestMachine && thing.full && through) score += kLane + thing.value;
                break;
        }
    }
    return score;
}

}  // namespace

float RoutePlanner::RowScore(const TrackView& view, float dz, float x, float fromX) const {
    std::vector<RowThing> row;
    ThingsOnRow(view, dz, row);
    return ScoreAt(view, row, dz, x, fromX);
}

float RoutePlanner::Target(const TrackView& view) const {
    const float lo = std::min(view.minX, view.maxX), hi = std::max(view.minX, view.maxX);
    const int columns = std::max(1, static_cast<int>(std::floor((hi - lo) / kStepX)) + 1);
    const int rows = static_cast<int>(kLookAhead / kRowDepth);
    const float speed = std::max(view.fire.speed, 1.0f);
    const int reach = std::max(1, static_cast<int>(kSideSpeed * kRowDepth / speed / kStepX));
    auto column = [&](int c) { return lo + static_cast<float>(c) * kStepX; };
    const float from = std::clamp(view.runnerX, lo, hi);

    // best[c]: the most the line from row r on can score, starting at column c; filled from the
    // farthest row back, so the first row knows the whole line.
    std::vector<float> best(static_cast<size_t>(columns), 0.0f), next(best);
    std::vector<int> step(static_cast<size_t>(rows) * best.size(), 0);
    auto stepAt = [&](int r, int c) -> int& {
        return step[static_cast<size_t>(r) * best.size() + static_cast<size_t>(c)];
    };
    std::vector<RowThing> row;
    for (int r = rows - 1; r >= 0; --r) {
        const float dz = static_cast<float>(r) * kRowDepth;
        ThingsOnRow(view, dz, row);
        for (int c = 0; c < columns; ++c) {
            float after = 0.0f;
            int choice = c;
            if (r + 1 < rows) {
                after = -1e30f;
                for (int d = std::max(0, c - reach); d <= std::min(columns - 1, c + reach); ++d) {
                    // Ties go to the straighter line.
                    const float v =
                        best[static_cast<size_t>(d)] - 0.01f * static_cast<float>(std::abs(d - c));
                    if (v > after) {
                        after = v;
                        choice = d;
                    }
                }
            }
            const float x = column(c);
            // Later rows are less sure: things move, and the runner may be pushed back.
            next[static_cast<size_t>(c)] = ScoreAt(view, row, dz, x, from) + 0.97f * after;
            stepAt(r, c) = choice;
        }
        std::swap(best, next);
    }
    // The first row: as far as the runner can get now; a little pull to where it is and to the
    // middle, so that with nothing ahead it settles.
    int start = 0;
    float top = -1e30f;
    for (int c = 0; c < columns; ++c) {
        const float x = column(c);
        if (std::fabs(x - from) > static_cast<float>(reach) * kStepX) continue;
        const float v = best[static_cast<size_t>(c)] - 0.02f * std::fabs(x - from) - 0.05f * std::fabs(x);
        if (v > top) {
            top = v;
            start = c;
        }
    }
    // Head for the line two rows ahead.
    int c = start;
    for (int r = 0; r < 2 && r < rows; ++r)
        c = stepAt(r, c);
    return column(c);
}

}  // namespace app
