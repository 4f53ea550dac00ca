#pragma once
// Moves its object along a SplinePath at a speed in world units per second of game time.
//
// The follower keeps a percent on the path; each Update it goes followSpeed x deltaTime units of
// arc length (backwards when the product with `direction` is negative) and puts its object at the
// sample there. At an end: Default stops, Loop wraps to the other end, PingPong turns round
// (flipping `direction`) and keeps the distance that overshot. The end events are raised each time
// an end is reached. The path's object should not be the follower's object or one of its children,
// or the path would move with what follows it.
#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"
#include "platform/core/object.h"
#include "platform/motion/spline_path.h"

namespace platform {

enum class SplineWrapMode { Default = 0, Loop = 1, PingPong = 2 };

class SplineFollower : public Behaviour {
  public:
    SplineFollower() = default;

    Ref<SplinePath> spline;
    // World units per second along the path; negative goes backwards.
    float followSpeed = 1.0f;
    SplineWrapMode wrapMode = SplineWrapMode::Default;
    // Multiplies followSpeed; PingPong flips it at each end.
    SplineDirection direction = SplineDirection::Forward;
    // Off: the object stays where it is until SetPercent/SetDistance moves it.
    bool follow = true;
    // Where Start puts the follower, unless SetPercent or SetDistance came first.
    double startPercent = 0.0;

    // What is applied to the object at each move.
    bool applyPosition = true;
    bool applyPositionX = true, applyPositionY = true, applyPositionZ = true;
    // Faces the way it travels, up along the path's normal.
    bool applyRotation = true;
    // In the sample's frame: x along its right, y along its normal, z along the path.
    glm::vec3 offset{0.0f};

    // The path at the follower's place, as of the last move.
    SplineSample result;

    EventList<> onEndReached;
    EventList<> onBeginningReached;

    // Moves the follower there now (and its object, when it has a path).
    void SetPercent(double percent);
    double GetPercent() const { return percent_; }
    void SetDistance(double distance);
    double GetDistance() const;
    // Advances by `distance` units as a frame's motion does, wrap mode and events included.
    void Move(double distance);

    void Start() override;
    void Update() override;

  private:
    void Apply();

    double percent_ = 0.0;
    bool placed_ = false;  // SetPercent/SetDistance ran before Start
};

}  // namespace platform
