// Curve shapes, arc lengths and transforms of SplinePath, and motion of SplineFollower.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/spline_path.h"

using namespace platform;

namespace {

// Sixty of these steps make one second, so the follower tests below turn frame counts into
// distances by frames / 60 * speed.
constexpr float kFrame = 1.0f / 60.0f;

// The tolerance applies to each axis by itself, not to the distance between the two points.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Each point is built from its position alone. Tests that need Bezier handles build their
// SplinePoints by hand.
std::vector<SplinePoint> Points(const std::vector<glm::vec3>& positions) {
    std::vector<SplinePoint> out;
    for (const glm::vec3& p : positions)
        out.emplace_back(p);
    return out;
}

// Sums the straight pieces from point `from` to point `to`. Equal indices give 0, and `to` is
// itself read, so it must be a valid index.
double ChordLength(const std::vector<glm::vec3>& p, int from, int to) {
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += glm::length(p[i + 1] - p[i]);
    return sum;
}

// The scene is held by pointer so that a derived fixture can swap in a new one. Paths handed out
// by MakePath live in that scene and go with it.
struct SplineFixture : ::testing::Test {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();

    // Each call adds another object to the scene, so paths made earlier in a loop stay beside the
    // new one.
    SplinePath& MakePath(SplineType type, const std::vector<SplinePoint>& points, bool closed = false,
                         Transform* parent = nullptr) {
        auto& path = scene->CreateGameObject("Path", parent).AddComponent<SplinePath>();
        path.type = type;
        path.closed = closed;
        path.SetPoints(points);
        return path;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Frame(kFrame);
    }
};

// The chords measure about 2.24, 3.32, 3.32 and 5.48. With such uneven lengths, mixing up percent
// and distance gives visibly wrong places.
const std::vector<glm::vec3> kBumpy = {{0, 0, 0}, {2, 0, 1}, {3, 1, 4}, {6, 0, 3}, {7, 2, 8}};

TEST_F(SplineFixture, InterpolatingCurvesPassThroughEveryPoint) {
    struct Case {
        SplineType type;
        bool closed;
    };
    for (const Case c : {Case{SplineType::CatmullRom, false}, Case{SplineType::CatmullRom, true},
                         Case{SplineType::Linear, false}, Case{SplineType::Linear, true}}) {
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(c.type) << " closed " << c.closed);
        SplinePath& path = MakePath(c.type, Points(kBumpy), c.closed);
        // pointCount must not include the return to the first point of a closed path, or kBumpy[i]
        // would be read past its end.
        for (int i = 0; i < path.pointCount(); ++i)
            ExpectNear(path.EvaluatePosition(path.PointPercent(i)), kBumpy[i]);
        // On a closed path percent 1 has come all the way round, so it gives the first point and
        // not the last.
        ExpectNear(path.EvaluatePosition(1.0), c.closed ? kBumpy.front() : kBumpy.back());
    }
}

TEST_F(SplineFixture, LinearDistancesFollowTheChords) {
    SplinePath& path = MakePath(SplineType::Linear, Points(kBumpy));
    const double total = ChordLength(kBumpy, 0, 4);
    EXPECT_NEAR(path.CalculateLength(), total, 1e-4);
    // A length can be taken between two percents: the second and third chords here, about 6.63 of
    // the whole 14.35.
    EXPECT_NEAR(path.CalculateLength(path.PointPercent(1), path.PointPercent(3)), ChordLength(kBumpy, 1, 3),
                1e-4);
    for (int i = 0; i < 5; ++i) {
        // Distances at the corners must map back to the percents of those corners. The first round
        // covers distance 0, where the chord sum is empty.
        const double percent = path.DistanceToPercent(ChordLength(kBumpy, 0, i));
        EXPECT_NEAR(percent, path.PointPercent(i), 1e-6);
        ExpectNear(path.EvaluatePosition(percent), kBumpy[i]);
    }
    // Halfway along the second segment by length.
    const double halfway = ChordLength(kBumpy, 0, 1) + 0.5 * glm::length(kBumpy[2] - kBumpy[1]);
    // By length this is about 2.24 + 1.66 = 3.89 from the start. On a straight segment that has to
    // be the midpoint of its two ends.
    ExpectNear(path.EvaluatePosition(path.Travel(0.0, halfway)), 0.5f * (kBumpy[1] + kBumpy[2]));
    // Travelling 1000 units overshoots a path of about 14, so the result stops at percent 0 or 1
    // instead of running past it or wrapping.
    EXPECT_NEAR(path.Travel(1.0, 1e3, SplineDirection::Backward), 0.0, 1e-12);
    EXPECT_NEAR(path.Travel(0.5, 1e3), 1.0, 1e-12);
}

// The second argument of a point is the handle on the incoming side and the third the one on the
// outgoing side. The first segment's controls are thus x = 0, 1, 3.5, 4, and its parameter speed
// falls from 3 at the start to 1.5 at the end.
TEST_F(SplineFixture, BezierWithHandlesOnTheLineIsThatLine) {
    // Uneven handles make the parameter speed vary; the distance mapping must not care.
    std::vector<SplinePoint> points = {
        SplinePoint({0, 0, 0}, {-1, 0, 0}, {1, 0, 0}),
        SplinePoint({4, 0, 0}, {3.5f, 0, 0}, {6, 0, 0}),
        SplinePoint({10, 0, 0}, {9.9f, 0, 0}, {11, 0, 0}),
    };
    SplinePath& path = MakePath(SplineType::Bezier, points);
    EXPECT_NEAR(path.CalculateLength(), 10.0, 1e-4);
    // Starts below the path's first x of 0, so the first sample passes. After that x may stand
    // still but not go back.
    float lastX = -1.0f;
    for (int i = 0; i <= 100; ++i) {
        const SplineSample s = path.Evaluate(i / 100.0);
        EXPECT_NEAR(s.position.y, 0.0f, 1e-5f);
        EXPECT_NEAR(s.position.z, 0.0f, 1e-5f);
        EXPECT_GE(s.position.x, lastX);
        ExpectNear(s.direction, {1, 0, 0}, 1e-4f);
        lastX = s.position.x;
    }
    // The path runs along x from 0, so the distance travelled and the x reached are the same
    // number.
    for (double d : {2.5, 5.0, 7.5})
        EXPECT_NEAR(path.EvaluatePosition(path.DistanceToPercent(d)).x, d, 1e-3);
}

// The arc is 3 * pi / 2, about 4.712. A cubic strays from the true circle by less than 0.001 at
// this radius, which the tolerance of 0.002 leaves room for.
TEST_F(SplineFixture, BezierQuarterCircleHasTheArcLength) {
    const float r = 3.0f;
    const float k = 0.5522847f * r;  // the usual cubic handle for a quarter circle
    std::vector<SplinePoint> points = {SplinePoint({r, 0, 0}, {r, 0, -k}, {r, 0, k}),
                                       SplinePoint({0, 0, r}, {k, 0, r}, {-k, 0, r})};
    SplinePath& path = MakePath(SplineType::Bezier, points);
    EXPECT_NEAR(path.CalculateLength(), std::numbers::pi * r / 2.0, 2e-3);
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(glm::length(path.EvaluatePosition(i / 20.0)), r, 2e-3f);
    // The end directions come from the handles: the curve leaves the first point towards +z and
    // enters the last one from (k, 0, r), heading -x.
    ExpectNear(path.Evaluate(0.0).direction, {0, 0, 1});
    ExpectNear(path.Evaluate(1.0).direction, {-1, 0, 0});
}

// True when `p` (x, z) lies inside the convex hull of `hull` (x, z).
bool InsideHull(const std::vector<glm::vec3>& hull, const glm::vec3& p) {
    // A cross product in the xz plane: its sign tells on which side of the line a-b the point q
    // lies, and its size is the distance from that line times the length of a-b.
    auto side = [](const glm::vec3& a, const glm::vec3& b, const glm::vec3& q) {
        return (b.x - a.x) * (q.z - a.z) - (b.z - a.z) * (q.x - a.x);
    };
    // Takes each ordered pair of points as a possible hull edge. It is one when no hull point lies
    // on its negative side, and then `p` may not lie there either. With two points both orders are
    // edges, which leaves just their common line.
    for (size_t i = 0; i < hull.size(); ++i)
        for (size_t j = 0; j < hull.size(); ++j) {
            if (i == j) continue;
            bool edge = true;
            for (const glm::vec3& q : hull)
                edge = edge && side(hull[i], hull[j], q) >= -1e-5f;
            if (edge && side(hull[i], hull[j], p) < -1e-4f) return false;
        }
    return true;
}

TEST_F(SplineFixture, BSplineIsClampedToItsEndsAndStaysInsideTheHull) {
    const std::vector<glm::vec3> zigzag = {{0, 0, 0}, {4, 0, 6}, {8, 0, 0}, {12, 0, 6}, {16, 0, 0}};
    for (int n = 2; n <= 5; ++n) {
        for (bool closed : {false, true}) {
            // Closed curves are tried from three points up.
            if (closed && n < 3) continue;
            SCOPED_TRACE(testing::Message() << n << " points, closed " << closed);
            const std::vector<glm::vec3> used(zigzag.begin(), zigzag.begin() + n);
            SplinePath& path = MakePath(SplineType::BSpline, Points(used), closed);
            if (!closed) {
                ExpectNear(path.EvaluatePosition(0.0), used.front());
                ExpectNear(path.EvaluatePosition(1.0), used.back());
            } else {
                // A closed curve need not touch its first point, so the check is that its start
                // and end meet.
                ExpectNear(path.EvaluatePosition(0.0), path.EvaluatePosition(1.0));
            }
            // Keeps the smallest distance seen from the curve to each control point. The starting
            // value is far above what this zigzag can give.
            std::vector<float> nearest(n, 1e9f);
            for (int i = 0; i <= 200; ++i) {
                const glm::vec3 p = path.EvaluatePosition(i / 200.0);
                EXPECT_NEAR(p.y, 0.0f, 1e-5f);
                EXPECT_TRUE(InsideHull(used, p)) << "at " << i;
                for (int j = 0; j < n; ++j)
                    nearest[j] = std::min(nearest[j], glm::length(p - used[j]));
            }
            // Approximating: an open curve passes none of its inner points.
            if (!closed) {
                // With two points there are no inner ones and this loop does not run.
                for (int j = 1; j < n - 1; ++j)
                    EXPECT_GT(nearest[j], 0.5f) << "point " << j;
            }
        }
    }
}

// The same path is changed again and again after its length has been read, so a value kept from
// before a change would show up in the next check.
TEST_F(SplineFixture, EvaluationAndLengthsFollowTheTransformPointsAndType) {
    Transform& parent = scene->CreateGameObject("Parent").transform();
    const std::vector<glm::vec3> local = {{0, 0, 0}, {0, 0, 4}, {3, 0, 4}};
    SplinePath& path = MakePath(SplineType::Linear, Points(local), false, &parent);
    EXPECT_NEAR(path.CalculateLength(), 7.0, 1e-4);

    parent.SetPosition({5, 1, 0});
    parent.SetEulerAngles({0, 90, 0});
    for (int i = 0; i < 3; ++i)
        ExpectNear(path.EvaluatePosition(path.PointPercent(i)), parent.TransformPoint(local[i]));
    // Percent 0.25 lies on the first leg, which runs along local +z, so the direction must be that
    // axis turned by the parent.
    ExpectNear(path.Evaluate(0.25).direction, parent.TransformDirection({0, 0, 1}));
    EXPECT_NEAR(path.CalculateLength(), 7.0, 1e-4);

    // Lengths are measured in world units: doubling the scale turns 4 + 3 = 7 into 14.
    parent.SetLocalScale({2, 2, 2});
    EXPECT_NEAR(path.CalculateLength(), 14.0, 1e-4);
    ExpectNear(path.EvaluatePosition(1.0), parent.TransformPoint(local[2]));

    parent.SetLocalScale({1, 1, 1});
    // Moves the last point onto the line of the first leg, so the length becomes 4 + 6 = 10.
    path.SetPointPosition(2, {0, 0, 10});
    EXPECT_NEAR(path.CalculateLength(), 10.0, 1e-4);
    path.type = SplineType::CatmullRom;  // the same collinear points, but no longer a corner
    ExpectNear(path.EvaluatePosition(path.PointPercent(1)), parent.TransformPoint({0, 0, 4}));
    // Without points the path evaluates to its own object's position. With one point it gives that
    // point and a length of exactly 0.
    path.SetPoints({});
    ExpectNear(path.EvaluatePosition(0.5), path.transform().position());
    path.SetPoints(Points({{1, 2, 3}}));
    ExpectNear(path.EvaluatePosition(0.5), parent.TransformPoint({1, 2, 3}));
    EXPECT_EQ(path.CalculateLength(), 0.0);
}

// --- follower ---

struct FollowerFixture : SplineFixture {
    // An L: 2 units along +x, then 8 along +z. Even percents would put the middle at the corner.
    SplinePath* path = nullptr;
    // Both pointers refer to objects inside the scene. Build replaces the scene, so a copy taken
    // before a call to Build must not be used after it.
    SplineFollower* follower = nullptr;
    int ends = 0, beginnings = 0;

    void SetUp() override { Build(); }
    // A fresh scene each time, so that no earlier follower keeps moving or counting.
    void Build() {
        scene = std::make_unique<Scene>();
        ends = beginnings = 0;
        path = &MakePath(SplineType::Linear, Points({{0, 0, 0}, {2, 0, 0}, {2, 0, 8}}));
        follower = &scene->CreateGameObject("Rider").AddComponent<SplineFollower>();
        follower->spline = path;
        follower->onEndReached.AddListener([this] { ++ends; });
        follower->onBeginningReached.AddListener([this] { ++beginnings; });
    }
    glm::vec3 position() const { return follower->transform().position(); }
    // Where the path is after `distance` units from the start.
    glm::vec3 At(double distance) const { return path->EvaluatePosition(path->DistanceToPercent(distance)); }
};

// One second covers the 2 units to the corner, and the next one 2 units up the second leg. Moving
// by percent instead, a fifth of the path per second, would leave it at x = 0.8 after the first
// second.
TEST_F(FollowerFixture, MovesAtItsSpeedByArcLengthAndFacesTheWayItGoes) {
    follower->followSpeed = 2.0f;
    Frames(60);
    ExpectNear(position(), {2, 0, 0});
    Frames(60);
    ExpectNear(position(), {2, 0, 2});
    ExpectNear(follower->transform().forward(), {0, 0, 1});
    EXPECT_NEAR(follower->GetDistance(), 4.0, 1e-3);
    ExpectNear(follower->result.position, position());
}

// At 4 units per second, 180 frames cover 12 units: 2 past the end. Looping puts that at 2,
// ping-pong at 8 on the way back. The 330 frames cover 22 units, which is out, back and 2 out
// again, so each end is reported once.
TEST_F(FollowerFixture, WrapModesAtTheEnds) {
    struct Case {
        const char* name;
        SplineWrapMode mode;
        float speed;
        // A percent, unlike `distance` below. The 0.5 used in the table is the corner, 2 units
        // from the start.
        double start;
        int frames;
        double distance;  // expected place, from the start
        SplineDirection direction;
        int ends, beginnings;
    };
    // Length 10, 4 units per second.
    const Case cases[] = {
        {"default stops at the end", SplineWrapMode::Default, 4, 0, 180, 10, SplineDirection::Forward, 1, 0},
        {"default stops at the start", SplineWrapMode::Default, -4, 0.5, 180, 0, SplineDirection::Forward, 0,
         1},
        {"loop wraps", SplineWrapMode::Loop, 4, 0, 180, 2, SplineDirection::Forward, 1, 0},
        {"loop wraps backwards", SplineWrapMode::Loop, -4, 0, 30, 8, SplineDirection::Forward, 0, 1},
        {"ping-pong turns at the end", SplineWrapMode::PingPong, 4, 0, 180, 8, SplineDirection::Backward, 1,
         0},
        {"ping-pong turns at both ends", SplineWrapMode::PingPong, 4, 0, 330, 2, SplineDirection::Forward, 1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        follower->wrapMode = c.mode;
        follower->followSpeed = c.speed;
        follower->startPercent = c.start;
        Frames(c.frames);
        ExpectNear(position(), At(c.distance), 2e-3f);
        // Negative speed does not change `direction`. It changes in the table when ping-pong turns
        // round.
        EXPECT_EQ(follower->direction, c.direction);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(beginnings, c.beginnings);
        // It faces the way it travels.
        const double heading =
            (c.speed < 0 ? -1.0 : 1.0) * (c.direction == SplineDirection::Forward ? 1.0 : -1.0);
        // result.direction is the path's own direction, whichever way the follower moves, so it is
        // flipped by the heading. A follower at rest in Default mode is left out.
        if (c.mode != SplineWrapMode::Default)
            ExpectNear(follower->transform().forward(),
                       static_cast<float>(heading) * follower->result.direction);
    }
}

TEST_F(FollowerFixture, StandsStillWhenDisabledOrNotFollowing) {
    follower->transform().SetPosition({-5, 0, 0});
    follower->followSpeed = 3.0f;
    follower->SetEnabled(false);
    Frames(30);
    ExpectNear(position(), {-5, 0, 0});

    // Enabled but not following: placed at its start, then left there.
    follower->follow = false;
    follower->SetEnabled(true);
    Frames(30);
    ExpectNear(position(), {0, 0, 0});

    // SetPercent and SetDistance place the follower at once, with no frame in between and with
    // following off.
    follower->SetPercent(1.0);
    ExpectNear(position(), {2, 0, 8});
    follower->SetDistance(3.0);
    ExpectNear(position(), {2, 0, 1});
    // Following goes on from the place set by hand: 3 units plus 3 units in one second is 6, which
    // is 4 up the second leg.
    follower->follow = true;
    Frames(60);
    ExpectNear(position(), {2, 0, 4});
}

// Distance 5 is the point (2, 0, 3), and the offset of 0.5 to the right makes x 2.5. With y
// masked, neither the path's 0 nor the offset's 1 is written and the object keeps its -3.
TEST_F(FollowerFixture, OffsetAndAxisMaskShapeThePlacement) {
    follower->followSpeed = 0.0f;
    follower->startPercent = path->DistanceToPercent(5.0);  // on the +z leg: right is +x
    follower->offset = {0.5f, 1.0f, 0.0f};
    follower->applyPositionY = false;
    follower->transform().SetPosition({0, -3, 0});
    Frames(1);
    ExpectNear(position(), {2.5f, -3, 3});
}

}  // namespace
