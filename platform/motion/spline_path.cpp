/*
 * Turns control points into a chain of cubic Bezier segments, whatever the curve type, so that one
 * set of formulas serves position, direction and length. Two caches are filled on demand from
 * const methods: the local-space segments, and a table of world lengths measured along them.
 * EnsureCurve has to run before anything indexes the segments, and EnsureLengths calls it before
 * measuring. Because reading can rebuild a cache, const calls on one path from several threads
 * need outside locking.
 */
#include "platform/motion/spline_path.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace platform {

namespace {

// Arc-length samples per curve segment: chords this short are within ~1e-5 of the true length
// even on a quarter-circle segment.
constexpr int kSamplesPerSegment = 64;
// Compared with square roots of chord lengths, so it stands for a chord of about 1e-12 units.
constexpr float kTinyKnot = 1e-6f;

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
    return a + (b - a) * t;
}

// The tolerance follows the largest entry of `a` but is at least 1e-6, so rounding noise from a
// turning object does not count as a change. For a uniform scale of 2 the entries reach 4 and the
// tolerance is 4e-6.
bool SameMetric(const glm::mat3& a, const glm::mat3& b) {
    float scale = 1.0f;
    float diff = 0.0f;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            scale = std::max(scale, std::abs(a[c][r]));
            diff = std::max(diff, std::abs(a[c][r] - b[c][r]));
        }
    return diff <= 1e-6f * scale;
}

// A unit vector perpendicular to `v` (unit).
glm::vec3 AnyPerpendicular(const glm::vec3& v) {
    // Close to vertical (within about 26 degrees) the y axis would leave almost nothing after the
    // projection below, so x is used instead.
    const glm::vec3 axis = std::abs(v.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(axis - v * glm::dot(axis, v));
}

}  // namespace

glm::quat SplineSample::rotation() const {
    return LookRotation(direction, normal);
}

// --- points ---

void SplinePath::SetPoints(std::vector<SplinePoint> points) {
    points_ = std::move(points);
    MarkDirty();
}

void SplinePath::SetPoint(int index, const SplinePoint& point) {
    points_.at(index) = point;
    MarkDirty();
}

void SplinePath::SetPointPosition(int index, const glm::vec3& localPosition) {
    SplinePoint& p = points_.at(index);
    // Taken before the position is overwritten, since `p` refers to the stored point; the handles
    // are absolute positions and need the same shift.
    const glm::vec3 delta = localPosition - p.position;
    p.position = localPosition;
    p.tangent += delta;
    p.tangent2 += delta;
    MarkDirty();
}

// --- curve ---

void SplinePath::EnsureCurve() const {
    // The type and closed fields are public and can change without MarkDirty, so they are compared
    // with the values last built.
    if (!curveDirty_ && builtType_ == type && builtClosed_ == closed) return;
    segments_.clear();
    if (points_.size() >= 2) {
        switch (type) {
            case SplineType::CatmullRom:
                BuildCatmullRom();
                break;
            case SplineType::BSpline:
                BuildBSpline();
                break;
            case SplineType::Bezier:
                BuildBezier();
                break;
            case SplineType::Linear:
                BuildLinear();
                break;
        }
    }
    curveDirty_ = false;
    builtType_ = type;
    builtClosed_ = closed;
    // The length table was measured on the old segments, and an unchanged transform alone would
    // not reveal that.
    lengthsDirty_ = true;
}

void SplinePath::BuildCatmullRom() const {
    const int n = pointCount();
    const int count = closed ? n : n - 1;
    // The second modulo handles negative indices: with 5 points, -1 % 5 is -1 in C++, and adding 5
    // gives 4, the last point.
    auto at = [&](int i) { return points_[(i % n + n) % n].position; };
    for (int i = 0; i < count; ++i) {
        const glm::vec3 p1 = at(i);
        const glm::vec3 p2 = at(i + 1);
        // Open ends continue straight: mirror the neighbour through the end point.
        const glm::vec3 p0 = (closed || i > 0) ? at(i - 1) : 2.0f * p1 - p2;
        const glm::vec3 p3 = (closed || i + 2 < n) ? at(i + 2) : 2.0f * p2 - p1;
        // Centripetal knot spacing: the square root of the chord length.
        const float d01 = std::sqrt(glm::length(p1 - p0));
        const float d12 = std::sqrt(glm::length(p2 - p1));
        const float d23 = std::sqrt(glm::length(p3 - p2));
        Segment s;
        // Coincident points still get a segment, collapsed to one place, so the segment count and
        // the percents of later points stay as they are.
        if (d12 < kTinyKnot) {
            s.b[0] = s.b[1] = s.b[2] = s.b[3] = p1;
            segments_.push_back(s);
            continue;
        }
        // Tangents of the non-uniform Catmull-Rom, rescaled to the segment's [0, 1] parameter;
        // a coincident neighbour gives no direction, so that end uses the chord instead.
        const glm::vec3 m1 =
            d01 < kTinyKnot ? p2 - p1 : ((p1 - p0) / d01 - (p2 - p0) / (d01 + d12) + (p2 - p1) / d12) * d12;
        const glm::vec3 m2 =
            d23 < kTinyKnot ? p2 - p1 : ((p2 - p1) / d12 - (p3 - p1) / (d12 + d23) + (p3 - p2) / d23) * d12;
        // A cubic Bezier leaves its start at three times the first handle's offset, so each handle
        // lies a third of the tangent away. For points 0, 1 and 5 on a line, d01 is 1 and d12 is
        // 2, m1 is (1 - 5/3 + 2) * 2 = 8/3, and b[1] is about 1.89.
        s.b[0] = p1;
        s.b[1] = p1 + m1 / 3.0f;
        s.b[2] = p2 - m2 / 3.0f;
        s.b[3] = p2;
        segments_.push_back(s);
    }
}

void SplinePath::BuildBSpline() const {
    const int n = pointCount();
    auto at = [&](int i) { return points_[(i % n + n) % n].position; };
    if (closed && n >= 3) {
        // Periodic uniform cubic: each span's Bezier form from its four neighbouring points.
        for (int i = 0; i < n; ++i) {
            const glm::vec3 a = at(i - 1), b = at(i), c = at(i + 1), d = at(i + 2);
            Segment s;
            // The last control point of one span uses the same three points and weights as the
            // first of the next, so the spans join without a gap. A closed path of two points does
            // not come here but takes the clamped form below.
            s.b[0] = (a + 4.0f * b + c) / 6.0f;
            s.b[1] = (2.0f * b + c) / 3.0f;
            s.b[2] = (b + 2.0f * c) / 3.0f;
            s.b[3] = (b + 4.0f * c + d) / 6.0f;
            segments_.push_back(s);
        }
        return;
    }

    // Clamped uniform knots (degree lowered for fewer than four points), so the curve starts at
    // the first point and ends at the last. Each knot span is converted to Bezier form through
    // its blossom: de Boor's algorithm with a different parameter at each level.
    const int p = std::min(3, n - 1);
    // The end knots repeat p + 1 times, which pins the curve to the end points. Five points with p
    // = 3 give 0 0 0 0 1 2 2 2 2, so two spans.
    std::vector<float> knots(n + p + 1);
    for (int i = 0; i <= n + p; ++i)
        knots[i] = static_cast<float>(std::clamp(i - p, 0, n - p));
    auto blossom = [&](int k, const float* args) {
        glm::vec3 d[4];
        for (int j = 0; j <= p; ++j)
            d[j] = points_[j + k - p].position;
        for (int r = 1; r <= p; ++r) {
            const float x = args[r - 1];
            // Runs downwards because d[j] needs d[j - 1] from the previous level, which an upward
            // loop would already have overwritten.
            for (int j = p; j >= r; --j) {
                const float lo = knots[j + k - p];
                // For the spans walked below, the lower knot is at or before knots[k] and the
                // upper at or after knots[k + 1], so this is at least 1.
                const float denom = knots[j + 1 + k - r] - lo;
                const float alpha = denom > 0.0f ? (x - lo) / denom : 0.0f;
                d[j] = (1.0f - alpha) * d[j - 1] + alpha * d[j];
            }
        }
        return d[p];
    };
    for (int k = p; k < n; ++k) {
        const float a = knots[k], b = knots[k + 1];
        glm::vec3 q[4];
        // Bezier point i is the blossom at p - i copies of the span's start and i copies of its
        // end: for a cubic, q[1] comes from (a, a, b).
        for (int i = 0; i <= p; ++i) {
            float args[3];
            for (int r = 0; r < p; ++r)
                args[r] = r < p - i ? a : b;
            q[i] = blossom(k, args);
        }
        Segment s;
        if (p == 3) {
            for (int i = 0; i < 4; ++i)
                s.b[i] = q[i];
        } else if (p == 2) {
            // Raises the quadratic to an equal cubic: the inner points lie two thirds of the way
            // from each end to the middle one, so 0, 3, 3 becomes 0, 2, 3, 3.
            s.b[0] = q[0];
            s.b[1] = q[0] + (q[1] - q[0]) * (2.0f / 3.0f);
            s.b[2] = q[2] + (q[1] - q[2]) * (2.0f / 3.0f);
            s.b[3] = q[2];
        } else {
            s.b[0] = q[0];
            s.b[1] = Lerp(q[0], q[1], 1.0f / 3.0f);
            s.b[2] = Lerp(q[0], q[1], 2.0f / 3.0f);
            s.b[3] = q[1];
        }
        segments_.push_back(s);
    }
}

void SplinePath::BuildBezier() const {
    const int n = pointCount();
    const int count = closed ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        const SplinePoint& a = points_[i];
        const SplinePoint& b = points_[(i + 1) % n];
        segments_.push_back(Segment{{a.position, a.tangent2, b.tangent, b.position}});
    }
}

void SplinePath::BuildLinear() const {
    const int n = pointCount();
    const int count = closed ? n : n - 1;
    for (int i = 0; i < count; ++i) {
        const glm::vec3 a = points_[i].position;
        const glm::vec3 b = points_[(i + 1) % n].position;
        // Handles at the thirds make the derivative b - a throughout, so the parameter runs at
        // constant speed along the line.
        segments_.push_back(Segment{{a, Lerp(a, b, 1.0f / 3.0f), Lerp(a, b, 2.0f / 3.0f), b}});
    }
}

int SplinePath::segmentCount() const {
    EnsureCurve();
    return static_cast<int>(segments_.size());
}

// Needs at least one built segment. With 4 segments, percent 0.6 gives u = 2.4, so segment 2 at t
// = 0.4; percent 1 gives u = 4, which the cap turns into segment 3 at t = 1.
void SplinePath::Locate(double percent, int& segment, double& t) const {
    const int count = static_cast<int>(segments_.size());
    const double u = std::clamp(percent, 0.0, 1.0) * count;
    segment = std::min(static_cast<int>(u), count - 1);
    t = u - segment;
}

glm::vec3 SplinePath::LocalPosition(int segment, double t) const {
    const glm::vec3* b = segments_[segment].b;
    const float u = static_cast<float>(t);
    const float v = 1.0f - u;
    return v * v * v * b[0] + 3.0f * v * v * u * b[1] + 3.0f * v * u * u * b[2] + u * u * u * b[3];
}

glm::vec3 SplinePath::LocalDerivative(int segment, double t) const {
    const glm::vec3* b = segments_[segment].b;
    const float u = static_cast<float>(t);
    const float v = 1.0f - u;
    return 3.0f * (v * v * (b[1] - b[0]) + 2.0f * v * u * (b[2] - b[1]) + u * u * (b[3] - b[2]));
}

// Spans here are pairs of neighbouring points, not curve segments: an open B-spline of 5 points
// has 2 segments but 4 spans, so percent 0.5 takes the values of point 2. With no points the
// caller's values stay untouched, and a blended normal is not unit length.
void SplinePath::Extras(double percent, glm::vec3& normal, float& size, glm::vec4& color) const {
    const int n = pointCount();
    if (n == 0) return;
    const int spans = closed ? n : n - 1;
    if (spans <= 0) {
        normal = points_[0].normal;
        size = points_[0].size;
        color = points_[0].color;
        return;
    }
    const double u = std::clamp(percent, 0.0, 1.0) * spans;
    const int i = std::min(static_cast<int>(u), spans - 1);
    const float f = static_cast<float>(u - i);
    const SplinePoint& a = points_[i];
    const SplinePoint& b = points_[(i + 1) % n];
    normal = Lerp(a.normal, b.normal, f);
    size = a.size + (b.size - a.size) * f;
    color = a.color + (b.color - a.color) * f;
}

// --- evaluation ---

glm::vec3 SplinePath::EvaluateLocalPosition(double percent) const {
    EnsureCurve();
    if (points_.empty()) return glm::vec3(0.0f);
    if (segments_.empty()) return points_[0].position;
    int segment;
    double t;
    Locate(percent, segment, t);
    return LocalPosition(segment, t);
}

glm::vec3 SplinePath::EvaluatePosition(double percent) const {
    return transform().TransformPoint(EvaluateLocalPosition(percent));
}

SplineSample SplinePath::Evaluate(double percent) const {
    EnsureCurve();
    const Transform& tr = transform();
    const glm::mat4& m = tr.localToWorldMatrix();
    // Dropping the translation leaves the part that applies to directions.
    const glm::mat3 linear(m);

    SplineSample s;
    s.percent = std::clamp(percent, 0.0, 1.0);
    glm::vec3 localNormal(0.0f, 1.0f, 0.0f);
    Extras(s.percent, localNormal, s.size, s.color);

    glm::vec3 direction(0.0f);
    if (points_.empty()) {
        s.position = tr.position();
    } else if (segments_.empty()) {
        s.position = glm::vec3(m * glm::vec4(points_[0].position, 1.0f));
    } else {
        int segment;
        double t;
        Locate(s.percent, segment, t);
        s.position = glm::vec3(m * glm::vec4(LocalPosition(segment, t), 1.0f));
        direction = linear * LocalDerivative(segment, t);
        if (glm::dot(direction, direction) < 1e-12f) {
            // A handle sitting on its point stops the curve for an instant; its direction is
            // still well defined a little way along.
            const double h = 1e-3;
            // The clamp keeps both samples within this segment, so at its start the difference
            // runs from 0 to 0.001. The whole chord is the next fallback, and the object's forward
            // the last.
            const double t0 = std::max(0.0, t - h), t1 = std::min(1.0, t + h);
            direction = linear * (LocalPosition(segment, t1) - LocalPosition(segment, t0));
            if (glm::dot(direction, direction) < 1e-12f) {
                const Segment& seg = segments_[segment];
                direction = linear * (seg.b[3] - seg.b[0]);
            }
        }
    }
    s.direction = glm::dot(direction, direction) > 1e-12f ? glm::normalize(direction) : tr.forward();

    glm::vec3 normal = linear * localNormal;
    // Removes the part along the path. On a 45 degree climb along z, normal (0, 1, 0) becomes (0,
    // 0.5, -0.5) before it is normalized; a normal parallel to the path leaves nothing, hence the
    // substitute.
    normal -= s.direction * glm::dot(normal, s.direction);
    s.normal = glm::dot(normal, normal) > 1e-10f ? glm::normalize(normal) : AnyPerpendicular(s.direction);
    return s;
}

// --- lengths ---

void SplinePath::EnsureLengths() const {
    EnsureCurve();
    const glm::mat3 linear(transform().localToWorldMatrix());
    // The squared world length of a local vector v is v^T * metric * v, so equal metrics mean
    // equal lengths. A rotation cancels out in the product, while a uniform scale of 2 shows up as
    // 4 on the diagonal.
    const glm::mat3 metric = glm::transpose(linear) * linear;
    if (!lengthsDirty_ && SameMetric(metric, lengthMetric_)) return;
    lengthMetric_ = metric;
    lengthsDirty_ = false;

    lengths_.clear();
    const int count = static_cast<int>(segments_.size());
    if (count == 0) return;
    lengths_.reserve(count * kSamplesPerSegment + 1);
    // Entry j belongs to percent j / (count * kSamplesPerSegment). Neighbouring segments share the
    // entry at their joint, so 3 segments give 193 entries.
    lengths_.push_back(0.0);
    double total = 0.0;
    for (int seg = 0; seg < count; ++seg) {
        glm::vec3 prev = linear * LocalPosition(seg, 0.0);
        for (int j = 1; j <= kSamplesPerSegment; ++j) {
            const glm::vec3 cur = linear * LocalPosition(seg, static_cast<double>(j) / kSamplesPerSegment);
            total += glm::length(cur - prev);
            lengths_.push_back(total);
            prev = cur;
        }
    }
}

double SplinePath::PercentToDistance(double percent) const {
    EnsureLengths();
    if (lengths_.size() < 2) return 0.0;
    const int last = static_cast<int>(lengths_.size()) - 1;
    const double x = std::clamp(percent, 0.0, 1.0) * last;
    // The cap leaves an entry at j + 1 to blend with when percent is 1; f is then 1.
    const int j = std::min(static_cast<int>(x), last - 1);
    const double f = x - j;
    return lengths_[j] + (lengths_[j + 1] - lengths_[j]) * f;
}

double SplinePath::DistanceToPercent(double distance) const {
    EnsureLengths();
    if (lengths_.size() < 2) return 0.0;
    const int last = static_cast<int>(lengths_.size()) - 1;
    if (distance <= 0.0) return 0.0;
    if (distance >= lengths_.back()) return 1.0;
    // The early returns leave a distance strictly between the first and last entries, so j and j +
    // 1 both exist. Taking the first greater entry also steps past runs of equal lengths, such as
    // a collapsed segment.
    const auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    const int j = static_cast<int>(it - lengths_.begin()) - 1;
    const double span = lengths_[j + 1] - lengths_[j];
    const double f = span > 0.0 ? (distance - lengths_[j]) / span : 0.0;
    // Entries 0, 2, 6 and distance 3 give j = 1 and f = 0.25, so 1.25 / 2 = 0.625.
    return (j + f) / last;
}

double SplinePath::CalculateLength(double from, double to) const {
    return PercentToDistance(to) - PercentToDistance(from);
}

// The end clamp comes from DistanceToPercent, so a closed path stops at its seam as well instead
// of going round.
double SplinePath::Travel(double fromPercent, double distance, SplineDirection direction) const {
    const double sign = direction == SplineDirection::Forward ? 1.0 : -1.0;
    return DistanceToPercent(PercentToDistance(fromPercent) + sign * distance);
}

double SplinePath::PointPercent(int index) const {
    const int n = pointCount();
    // A closed path has one more span, back to the first point: the last of 4 points is at 0.75
    // when closed and at 1 when open.
    const int spans = closed ? n : n - 1;
    if (spans <= 0) return 0.0;
    return std::clamp(static_cast<double>(index) / spans, 0.0, 1.0);
}

}  // namespace platform
