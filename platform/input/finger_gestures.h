#pragma once
// Finger gestures over Input: each touch (or, without touches, the mouse's left button) is a
// finger with its screen positions, movement and age, and the scene's finger events are raised
// from an enabled LeanTouch component's Update:
//
//   LeanTouch::OnFingerUpdate(scene()).AddListener([this](const LeanFinger& f) {
//       x += f.ScreenDelta().x * scene().time().deltaTime * sensitivity;
//   });
//
// Per frame, for every finger in order: OnFingerTap (released quickly without travelling),
// OnFingerDown (the frame it touched), OnFingerUpdate (every frame it is down, moving or not, and
// its release frame), OnFingerUp (the frame it lifted). With no enabled LeanTouch in the scene no
// event is raised: disabling the component stops steering.
//
// ScaledDelta is resolution independent: the pixel movement × (referenceHeight / screen height),
// with referenceHeight 1920 — a drag over the same fraction of the screen's height reads the same
// on any screen (a full-height drag is 1920 on every phone and window size).
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/event_list.h"
#include "platform/core/scene.h"

namespace platform {

struct LeanFinger {
    static constexpr int kMouseIndex = -1;

    // The touch's finger id, or kMouseIndex for the mouse.
    int64_t Index = 0;
    // Seconds since it went down (real time).
    float Age = 0.0f;
    // Down now / at the previous frame.
    bool Set = false;
    bool LastSet = false;
    // Released this frame after a short press without travelling (see LeanTouch's thresholds).
    bool Tap = false;
    // Taps in a row at about the same place (2: a double tap).
    int TapCount = 0;
    // Released this frame after travelling at least the swipe threshold quickly.
    bool Swipe = false;
    // Went down over a UI element that takes ray-casts.
    bool StartedOverGui = false;

    glm::vec2 StartScreenPosition{0, 0};
    glm::vec2 LastScreenPosition{0, 0};
    glm::vec2 ScreenPosition{0, 0};
    // Pixels → resolution-independent units for this frame's screen.
    float ScalingFactor = 1.0f;

    bool Down() const { return Set && !LastSet; }
    bool Up() const { return !Set && LastSet; }
    // Pixels moved since the previous frame.
    glm::vec2 ScreenDelta() const { return ScreenPosition - LastScreenPosition; }
    glm::vec2 ScaledDelta() const { return ScreenDelta() * ScalingFactor; }
    // Pixels moved since it went down.
    glm::vec2 SwipeScreenDelta() const { return ScreenPosition - StartScreenPosition; }
    glm::vec2 SwipeScaledDelta() const { return SwipeScreenDelta() * ScalingFactor; }
};

// The scene's finger state and event lists (one per scene, created on first use).
class FingerEvents : public SceneModule {
  public:
    static FingerEvents& Of(Scene& scene);

    EventList<const LeanFinger&> onFingerDown;
    EventList<const LeanFinger&> onFingerUpdate;
    EventList<const LeanFinger&> onFingerUp;
    EventList<const LeanFinger&> onFingerTap;
    EventList<const LeanFinger&> onFingerSwipe;

    std::vector<LeanFinger> fingers;
    int lastProcessedFrame = -1;
    double lastTapTime = -1e9;
    glm::vec2 lastTapPosition{0, 0};
    int lastTapCount = 0;

    void Shutdown(Scene&) override { fingers.clear(); }
};

class LeanTouch : public Behaviour {
  public:
    // A press no longer than this (seconds) that travels less than swipeThreshold is a tap.
    float tapThreshold = 0.2f;
    // Scaled units a quick press must travel to count as a swipe instead of a tap.
    float swipeThreshold = 100.0f;
    // The screen height ScaledDelta is normalised to.
    float referenceHeight = 1920.0f;

    static EventList<const LeanFinger&>& OnFingerDown(Scene& scene) {
        return FingerEvents::Of(scene).onFingerDown;
    }
    static EventList<const LeanFinger&>& OnFingerUpdate(Scene& scene) {
        return FingerEvents::Of(scene).onFingerUpdate;
    }
    static EventList<const LeanFinger&>& OnFingerUp(Scene& scene) {
        return FingerEvents::Of(scene).onFingerUp;
    }
    static EventList<const LeanFinger&>& OnFingerTap(Scene& scene) {
        return FingerEvents::Of(scene).onFingerTap;
    }
    static EventList<const LeanFinger&>& OnFingerSwipe(Scene& scene) {
        return FingerEvents::Of(scene).onFingerSwipe;
    }

    // The fingers down this frame (and those released this frame), optionally without the ones
    // that went down over the UI.
    static std::vector<const LeanFinger*> GetFingers(Scene& scene, bool ignoreStartedOverGui = false);

    // Reads the Input and raises the events; only the first enabled LeanTouch of a frame does so.
    void Update() override;

  private:
    void UpdateFingers(FingerEvents& events);
};

}  // namespace platform
