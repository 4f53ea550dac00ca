/*
 * Turns touches, or the mouse's left button when there are no touches, into fingers and raises
 * their events. The finger list, the listeners and the memory of the last tap live in the scene's
 * FingerEvents module, which the LeanTouch components of a scene share; the first one to update in
 * a frame does the work, with its own thresholds. UpdateFingers drops the fingers released last
 * frame, turns current state into previous state, reads the input, sorts quick releases into taps
 * and swipes, and raises the events last.
 */
#include "platform/input/finger_gestures.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/input/pointer_over_ui.h"

namespace platform {

FingerEvents& FingerEvents::Of(Scene& scene) {
    if (auto* e = scene.GetModule<FingerEvents>()) return *e;
    return scene.AddModule<FingerEvents>();
}

std::vector<const LeanFinger*> LeanTouch::GetFingers(Scene& scene, bool ignoreStartedOverGui) {
    std::vector<const LeanFinger*> out;
    // The pointers lead into the module's own vector, so don't keep them across frames: the next
    // update may add or remove fingers.
    for (const LeanFinger& f : FingerEvents::Of(scene).fingers)
        if ((f.Set || f.Up()) && !(ignoreStartedOverGui && f.StartedOverGui)) out.push_back(&f);
    return out;
}

void LeanTouch::Update() {
    FingerEvents& events = FingerEvents::Of(scene());
    const int frame = scene().time().frameCount;
    if (events.lastProcessedFrame == frame) return;  // another LeanTouch did this frame
    const bool resumed = events.lastProcessedFrame != frame - 1;
    events.lastProcessedFrame = frame;
    if (resumed) {
        // After a pause (component disabled) the first delta would span the whole gap.
        for (LeanFinger& f : events.fingers)
            f.LastScreenPosition = f.ScreenPosition;
    }
    UpdateFingers(events);
}

void LeanTouch::UpdateFingers(FingerEvents& events) {
    std::vector<LeanFinger>& fingers = events.fingers;
    // A released finger stays for one frame with Set false so that Up() can be seen, and goes
    // here.
    std::erase_if(fingers, [](const LeanFinger& f) { return !f.Set; });
    for (LeanFinger& f : fingers) {
        f.LastSet = f.Set;
        f.LastScreenPosition = f.ScreenPosition;
        // A finger that the input doesn't report again below stays unset and so counts as lifted.
        f.Set = false;
        f.Tap = f.Swipe = false;
    }

    const Input* in = scene().services().input;
    // With referenceHeight 1920, a screen 960 pixels high gives 2, so a 60 pixel drag counts as
    // 120 units.
    const float scaling = in ? referenceHeight / static_cast<float>(std::max(in->screenHeight(), 1)) : 1.0f;
    PointerOverUi* ui = scene().FindModule<PointerOverUi>();
    const float dt = scene().time().unscaledDeltaTime;

    auto find = [&](int64_t index) -> LeanFinger* {
        auto it = std::find_if(fingers.begin(), fingers.end(),
                               [&](const LeanFinger& f) { return f.Index == index; });
        return it == fingers.end() ? nullptr : &*it;
    };
    auto add = [&](int64_t index, glm::vec2 position) -> LeanFinger& {
        LeanFinger f;
        f.Index = index;
        f.StartScreenPosition = f.LastScreenPosition = f.ScreenPosition = position;
        f.StartedOverGui = ui && ui->IsPointerOverUI(position);
        fingers.push_back(f);
        // The reference holds until the next add, which may move the vector's storage.
        return fingers.back();
    };

    if (in && in->touchCount() > 0) {
        for (const Touch& t : in->touches()) {
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            LeanFinger* f = find(t.fingerId);
            if (!f) {
                if (ended) continue;  // its start was missed: nothing to report
                f = &add(t.fingerId, t.position);
            }
            f->ScreenPosition = t.position;
            f->Set = !ended;
        }
    } else if (in) {
        const bool held = in->GetMouseButton(0);
        LeanFinger* f = find(LeanFinger::kMouseIndex);
        // A click within one frame still shows as a press for this frame.
        if (!f && (held || in->GetMouseButtonDown(0))) f = &add(LeanFinger::kMouseIndex, in->mousePosition());
        if (f) {
            f->ScreenPosition = in->mousePosition();
            // LastSet is false here just for a finger added this frame, so a click shorter than a
            // frame is down now and up in the next one.
            f->Set = held || (!f->LastSet && in->GetMouseButtonDown(0));
        }
    }

    const double now = scene().time().unscaledTime;
    for (LeanFinger& f : fingers) {
        f.ScalingFactor = scaling;
        // The press frame has age 0, and the release frame's time is included.
        if (f.LastSet) f.Age += dt;
        if (f.Up() && f.Age <= tapThreshold) {
            if (glm::length(f.SwipeScaledDelta()) < swipeThreshold) {
                f.Tap = true;
                // Taps chain when their releases are at most twice tapThreshold apart, 0.4 seconds
                // by default, and close together. The count then goes 1, 2, 3; otherwise it starts
                // again at 1.
                const bool again =
                    now - events.lastTapTime <= tapThreshold * 2.0 &&
                    glm::length((f.ScreenPosition - events.lastTapPosition) * scaling) < swipeThreshold;
                f.TapCount = again ? events.lastTapCount + 1 : 1;
                events.lastTapCount = f.TapCount;
                events.lastTapTime = now;
                events.lastTapPosition = f.ScreenPosition;
            } else {
                f.Swipe = true;
            }
        }
    }

    // Raise from copies: listeners may start or stop things that touch the finger list.
    const std::vector<LeanFinger> snapshot = fingers;
    // On a release frame a tap or swipe is raised before the update and the up event, so an up
    // listener runs after the gesture is known.
    for (const LeanFinger& f : snapshot) {
        if (f.Tap) events.onFingerTap.Invoke(f);
        if (f.Swipe) events.onFingerSwipe.Invoke(f);
        if (f.Down()) events.onFingerDown.Invoke(f);
        events.onFingerUpdate.Invoke(f);
        if (f.Up()) events.onFingerUp.Invoke(f);
    }
}

}  // namespace platform
