#pragma once
// A curve through control points kept in the local space of its object, evaluated in world space.
//
// A percent in [0, 1] is the curve's own parameter: every curve segment takes an equal share of it,
// so for Catmull-Rom, Bezier and Linear paths control point i sits at PointPercent(i). Distances are
// world-space arc lengths, read from a table that is rebuilt whenever the points, the curve type,
// the closed flag or the scale of the object's transform change (moving or turning it keeps lengths).
//
// Curve types:
//  - CatmullRom: centripetal Catmull-Rom (no cusps or loops on uneven spacing) through every point;
//    an open path's ends continue straight.
//  - BSpline: uniform cubic B-spline, approximating, inside the convex hull of the points; an open
//    path is clamped so that it starts at the first point and ends at the last.
//  - Bezier: segment i runs p[i].position, p[i].tangent2, p[i+1].tangent, p[i+1].position.
//  - Linear: the polyline.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tuple>
#include <vector>

#include "platform/core/component.h"
#include "platform/io/json_fields.h"

namespace platform {

enum class SplineType { CatmullRom = 0, BSpline = 1, Bezier = 2, Linear = 3 };

// How an authoring tool keeps a point's two Bezier handles together; evaluation ignores it.
enum class SplinePointType { SMOOTH_MIRRORED = 0, BROKEN = 1, SMOOTH_FREE = 2 };

enum class SplineDirection { Forward = 1, Backward = -1 };

// A control point, in the path's local space. The tangents are handle positions (not offsets).
struct SplinePoint {
    SplinePointType type = SplinePointType::SMOOTH_MIRRORED;
    glm::vec3 position{0.0f};
    glm::vec4 color{1.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float size = 1.0f;
    glm::vec3 tangent{0.0f};   // incoming handle
    glm::vec3 tangent2{0.0f};  // outgoing handle

    SplinePoint() = default;
    // A point whose handles sit on it (a Bezier corner).
    explicit SplinePoint(const glm::vec3& p) : position(p), tangent(p), tangent2(p) {}
    SplinePoint(const glm::vec3& p, const glm::vec3& in, const glm::vec3& out)
        : position(p), tangent(in), tangent2(out) {}

    bool operator==(const SplinePoint&) const = default;

    static constexpr auto Fields() {
        return std::make_tuple(Field("type", &SplinePoint::type), Field("position", &SplinePoint::position),
                               Field("color", &SplinePoint::color), Field("normal", &SplinePoint::normal),
                               Field("size", &SplinePoint::size), Field("tangent", &SplinePoint::tangent),
                               Field("tangent2", &SplinePoint::tangent2));
    }
};

// The path at one percent, in world space.
struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit tangent, towards increasing percent
    glm::vec3 normal{0.0f, 1.0f, 0.0f};     // unit, perpendicular to direction where possible
    float size = 1.0f;
    glm::vec4 color{1.0f};
    double percent = 0.0;

    glm::vec3 right() const { return glm::normalize(glm::cross(normal, direction)); }
    // Facing along the path, up along the normal.
    glm::quat rotation() const;
};

class SplinePath : public Component {
  public:
    SplinePath() = default;

    // Read at every evaluation; changing either rebuilds the curve.
    SplineType type = SplineType::CatmullRom;
    bool closed = false;

    const std::vector<SplinePoint>& points() const { return points_; }
    int pointCount() const { return static_cast<int>(points_.size()); }
    const SplinePoint& GetPoint(int index) const { return points_.at(index); }
    void SetPoints(std::vector<SplinePoint> points);
    void SetPoint(int index, const SplinePoint& point);
    // Moves the point and its two handles with it.
    void SetPointPosition(int index, const glm::vec3& localPosition);

    // Percent in [0, 1] (clamped).
    SplineSample Evaluate(double percent) const;
    glm::vec3 EvaluatePosition(double percent) const;
    glm::vec3 EvaluateLocalPosition(double percent) const;

    // World length between two percents (negative when `to` comes before `from`).
    double CalculateLength(double from = 0.0, double to = 1.0) const;
    double PercentToDistance(double percent) const;
    // Percent at a distance from the start, clamped to the path.
    double DistanceToPercent(double distance) const;
    // The percent reached by going `distance` along the path from `fromPercent`; stops at the ends.
    double Travel(double fromPercent, double distance,
                  SplineDirection direction = SplineDirection::Forward) const;
    // The percent at which the curve meets control point `index` (for a B-spline only the ends do).
    double PointPercent(int index) const;
    // Curve segments: one per pair of neighbouring points (B-spline: one per knot span).
    int segmentCount() const;

  private:
    struct Segment {
        glm::vec3 b[4];  // cubic Bezier control points, local space
    };

    void MarkDirty() { curveDirty_ = true; }
    void EnsureCurve() const;
    void EnsureLengths() const;
    void BuildCatmullRom() const;
    void BuildBSpline() const;
    void BuildBezier() const;
    void BuildLinear() const;
    // Segment index and its parameter for a clamped percent.
    void Locate(double percent, int& segment, double& t) const;
    glm::vec3 LocalPosition(int segment, double t) const;
    glm::vec3 LocalDerivative(int segment, double t) const;
    // Point-interpolated extras (normal, size, colour): a straight blend between neighbouring points.
    void Extras(double percent, glm::vec3& normal, float& size, glm::vec4& color) const;

    std::vector<SplinePoint> points_;

    mutable std::vector<Segment> segments_;
    mutable bool curveDirty_ = true;
    mutable SplineType builtType_ = SplineType::CatmullRom;
    mutable bool builtClosed_ = false;

    // Cumulative world length at evenly spaced percents.
    mutable std::vector<double> lengths_;
    mutable bool lengthsDirty_ = true;
    mutable glm::mat3 lengthMetric_{1.0f};  // M^T M of the world matrix the table was measured with
};

}  // namespace platform
