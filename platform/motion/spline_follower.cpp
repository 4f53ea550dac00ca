/*
 * Carries an object along a curve by arc length. The place is stored as a percent; Move turns it
 * into a distance, steps and wraps it there, then converts back, because equal percent steps can
 * cover unequal lengths. With a path set, Start, SetPercent, SetDistance and Move all finish
 * through Apply, which samples the path and writes the transform. Only Move raises the end events.
 */
#include "platform/motion/spline_follower.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

namespace platform {

namespace {
SplineDirection Flipped(SplineDirection d) {
    return d == SplineDirection::Forward ? SplineDirection::Backward : SplineDirection::Forward;
}
double Sign(SplineDirection d) {
    return d == SplineDirection::Forward ? 1.0 : -1.0;
}
}  // namespace

void SplineFollower::Start() {
    if (!placed_) percent_ = std::clamp(startPercent, 0.0, 1.0);
    Apply();
}

void SplineFollower::Update() {
    if (!follow || !spline) return;
    Move(static_cast<double>(followSpeed) * scene().time().deltaTime);
}

void SplineFollower::SetPercent(double percent) {
    percent_ = std::clamp(percent, 0.0, 1.0);
    placed_ = true;
    Apply();
}

void SplineFollower::SetDistance(double distance) {
    percent_ = spline ? spline->DistanceToPercent(distance) : 0.0;
    placed_ = true;
    Apply();
}

double SplineFollower::GetDistance() const {
    return spline ? spline->PercentToDistance(percent_) : 0.0;
}

void SplineFollower::Move(double distance) {
    if (!spline) return;
    const double length = spline->CalculateLength();
    // With no length there is nothing to wrap against, and std::fmod by zero gives NaN; the object
    // is still placed, without events.
    if (length <= 0.0) {
        Apply();
        return;
    }
    double d = spline->PercentToDistance(percent_);
    double step = distance * Sign(direction);
    bool reachedEnd = false;
    bool reachedBeginning = false;

    switch (wrapMode) {
        case SplineWrapMode::Default: {
            const double next = std::clamp(d + step, 0.0, length);
            // Testing d as well keeps a follower resting at the end from raising the event each
            // frame: with length 10, a step of 1 from 9.5 raises it, the next from 10 does not.
            reachedEnd = step > 0.0 && next >= length && d < length;
            reachedBeginning = step < 0.0 && next <= 0.0 && d > 0.0;
            d = next;
            break;
        }
        case SplineWrapMode::Loop: {
            d += step;
            if (d >= length) {
                reachedEnd = true;
                d = std::fmod(d, length);
            } else if (d < 0.0) {
                reachedBeginning = true;
                d = std::fmod(d, length) + length;
                // A remainder of zero plus length is length itself, so with length 10, -10 becomes
                // 10 and then 0.
                if (d >= length) d = 0.0;
            }
            break;
        }
        case SplineWrapMode::PingPong: {
            // A whole out-and-back changes neither place nor heading.
            step = std::fmod(step, 2.0 * length);
            d += step;
            for (int bounce = 0; bounce < 4; ++bounce) {
                // Reflects the overshoot: with length 10, a step of 3 from 9 gives 12, then 8
                // heading back. Landing exactly on an end turns at once, and negating step keeps
                // that end from matching again.
                if (d > length || (d == length && step > 0.0)) {
                    d = 2.0 * length - d;
                    step = -step;
                    direction = Flipped(direction);
                    reachedEnd = true;
                } else if (d < 0.0 || (d == 0.0 && step < 0.0)) {
                    d = -d;
                    step = -step;
                    direction = Flipped(direction);
                    reachedBeginning = true;
                } else {
                    break;
                }
            }
            d = std::clamp(d, 0.0, length);
            break;
        }
    }

    percent_ = spline->DistanceToPercent(d);
    Apply();
    // Raised after the move, so that listeners see the object at the end.
    if (reachedEnd) onEndReached.Invoke();
    if (reachedBeginning) onBeginningReached.Invoke();
}

void SplineFollower::Apply() {
    if (!spline) return;
    result = spline->Evaluate(percent_);
    Transform& t = transform();
    if (applyPosition) {
        const glm::vec3 target = result.position + result.right() * offset.x + result.normal * offset.y +
                                 result.direction * offset.z;
        // Starting from the present position lets a switched-off axis keep its world coordinate.
        glm::vec3 p = t.position();
        if (applyPositionX) p.x = target.x;
        if (applyPositionY) p.y = target.y;
        if (applyPositionZ) p.z = target.z;
        t.SetPosition(p);
    }
    if (applyRotation) {
        // A negative speed and a Backward direction cancel out. PingPong has already flipped
        // direction by now, so the object faces its new way.
        const double travel = (followSpeed < 0.0f ? -1.0 : 1.0) * Sign(direction);
        const glm::vec3 facing = travel < 0.0 ? -result.direction : result.direction;
        t.SetRotation(LookRotation(facing, result.normal));
    }
}

}  // namespace platform
