/*
 * Collects input events as they arrive and publishes them as a steady per-frame state.
 * PointerMove, PointerButton, Scroll, Key and the touch methods write to pending fields;
 * BeginFrame copies these into the published fields that the getters read, so answers don't change
 * between two BeginFrame calls. Held state carries over from frame to frame, while down and up
 * edges and the scroll are cleared once published. BeginFrame has to run once per frame, before
 * the getters are used, since a second call would replace the edges before they are seen.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {
namespace {

bool ValidButton(int button) {
    return button >= 0 && button < Input::kMouseButtons;
}
size_t KeyIndex(KeyCode key) {
    return static_cast<size_t>(key);
}
// None and the Count marker stand for no key: events for them are dropped and queries answer
// false.
bool ValidKey(KeyCode key) {
    return key != KeyCode::None && key < KeyCode::Count;
}

}  // namespace

// A button number out of range reads as not pressed instead of indexing outside the array.
bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && buttonHeld_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && buttonDown_[static_cast<size_t>(button)];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && buttonUp_[static_cast<size_t>(button)];
}

bool Input::GetKey(KeyCode key) const {
    return ValidKey(key) && keyHeld_[KeyIndex(key)];
}
bool Input::GetKeyDown(KeyCode key) const {
    return ValidKey(key) && keyDown_[KeyIndex(key)];
}
bool Input::GetKeyUp(KeyCode key) const {
    return ValidKey(key) && keyUp_[KeyIndex(key)];
}
// Mouse buttons count as keys here; touches don't.
bool Input::anyKey() const {
    return std::any_of(keyHeld_.begin(), keyHeld_.end(), [](bool b) { return b; }) ||
           std::any_of(buttonHeld_.begin(), buttonHeld_.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() const {
    return std::any_of(keyDown_.begin(), keyDown_.end(), [](bool b) { return b; }) ||
           std::any_of(buttonDown_.begin(), buttonDown_.end(), [](bool b) { return b; });
}

void Input::BeginFrame() {
    previousMousePosition_ = mousePosition_;
    mousePosition_ = pendingMousePosition_;
    mousePresent_ = pendingMousePresent_;
    // Without a pointer, the previous position is set to the current one so that no movement shows
    // between them.
    if (!mousePresent_) previousMousePosition_ = mousePosition_;

    // A press and release between two frames shows as both edges in one frame, and the button as
    // not held (the release came last).
    buttonDown_ = pendingDown_;
    buttonUp_ = pendingUp_;
    // The pending held state is copied but not cleared like the edges, because a button kept down
    // sends no new press. PointerButton also compares against it to spot repeats.
    buttonHeld_ = pendingHeld_;
    pendingDown_ = {};
    pendingUp_ = {};

    keyDown_ = pendingKeyDown_;
    keyUp_ = pendingKeyUp_;
    keyHeld_ = pendingKeyHeld_;
    pendingKeyDown_ = {};
    pendingKeyUp_ = {};

    scrollDelta_ = pendingScroll_;
    pendingScroll_ = {0, 0};

    // Touches: publish one entry per finger. A finger that went down and up between two frames is
    // published as Began now and as Ended at the next frame, so every touch has a Began frame.
    touches_.clear();
    for (PendingTouch& p : pendingTouches_) {
        Touch t;
        t.fingerId = p.fingerId;
        t.position = p.position;
        if (p.down) {
            t.phase = TouchPhase::Began;
            t.deltaPosition = {0, 0};
            // Cleared so that the next frame moves on from Began to a later phase.
            p.down = false;
            if (p.ended || p.canceled) {
                // Keep the end for the next frame.
                p.lastPosition = p.position;
                p.moved = false;
                touches_.push_back(t);
                continue;
            }
        } else if (p.canceled) {
            // An entry is either canceled or ended, not both: TouchUp skips canceled entries, and
            // TouchCancel and Reset skip ended ones.
            t.phase = TouchPhase::Canceled;
            t.deltaPosition = p.position - p.lastPosition;
        } else if (p.ended) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = p.position - p.lastPosition;
        } else {
            // Several moves between two frames add up to one delta: x going from 10 to 14 to 20
            // gives 10. A finger that moved and came back to the same place reads as Stationary.
            t.deltaPosition = p.position - p.lastPosition;
            t.phase =
                (p.moved && t.deltaPosition != glm::vec2(0, 0)) ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        p.lastPosition = p.position;
        p.moved = false;
        touches_.push_back(t);
    }
    // Fingers whose end has just been published are forgotten.
    std::erase_if(pendingTouches_, [this](const PendingTouch& p) {
        // A touch that ended before its Began frame also has down cleared by now, so the flags
        // alone can't tell whether its end went out. Looking through the published phases keeps it
        // for one more frame.
        if (!(p.ended || p.canceled) || p.down) return false;
        return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
            return t.fingerId == p.fingerId &&
                   (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
        });
    });
}

void Input::PointerMove(glm::vec2 position) {
    pendingMousePosition_ = position;
    pendingMousePresent_ = true;
}

void Input::PointerButton(int button, bool down) {
    if (!ValidButton(button)) return;
    const auto i = static_cast<size_t>(button);
    if (down == pendingHeld_[i]) return;  // repeated event
    // Press, release and press again between two frames leaves both edges set and the button held.
    pendingHeld_[i] = down;
    (down ? pendingDown_ : pendingUp_)[i] = true;
}

void Input::PointerButton(int button, bool down, glm::vec2 position) {
    PointerMove(position);
    PointerButton(button, down);
}

void Input::Scroll(glm::vec2 delta) {
    // Scroll events add up until the next BeginFrame: (0, 1) and then (0, 2) publish as (0, 3).
    pendingScroll_ += delta;
}

void Input::Key(KeyCode key, bool down) {
    if (!ValidKey(key)) return;
    const size_t i = KeyIndex(key);
    if (down == pendingKeyHeld_[i]) return;  // auto-repeat
    pendingKeyHeld_[i] = down;
    (down ? pendingKeyDown_ : pendingKeyUp_)[i] = true;
}

void Input::TouchDown(int64_t fingerId, glm::vec2 position) {
    auto it = std::find_if(pendingTouches_.begin(), pendingTouches_.end(),
                           [&](const PendingTouch& t) { return t.fingerId == fingerId; });
    if (it != pendingTouches_.end()) {
        if (!(it->ended || it->canceled)) {
            // A second down for a finger we think is down: treat it as a move.
            TouchMove(fingerId, position);
            return;
        }
        // The same id reused before its end was published: publish the end first.
        pendingTouches_.erase(it);
    }
    pendingTouches_.push_back({fingerId, position, position, true, false, false, false});
}

void Input::TouchMove(int64_t fingerId, glm::vec2 position) {
    auto it = std::find_if(pendingTouches_.begin(), pendingTouches_.end(),
                           [&](const PendingTouch& t) { return t.fingerId == fingerId; });
    // Moves after the end are ignored, so the end is published at the position where the finger
    // lifted.
    if (it == pendingTouches_.end() || it->ended || it->canceled) return;
    it->position = position;
    it->moved = true;
}

void Input::TouchUp(int64_t fingerId, glm::vec2 position) {
    auto it = std::find_if(pendingTouches_.begin(), pendingTouches_.end(),
                           [&](const PendingTouch& t) { return t.fingerId == fingerId; });
    if (it == pendingTouches_.end() || it->ended || it->canceled) return;
    // The lift may bring a new position; if Began is already out, the difference shows in the
    // Ended frame's delta.
    it->position = position;
    it->ended = true;
}

void Input::TouchCancel(int64_t fingerId) {
    auto it = std::find_if(pendingTouches_.begin(), pendingTouches_.end(),
                           [&](const PendingTouch& t) { return t.fingerId == fingerId; });
    // A cancel brings no position, so the last known one stands.
    if (it == pendingTouches_.end() || it->ended) return;
    it->canceled = true;
}

void Input::SetScreenSize(int width, int height, float dpiScale) {
    // At least 1 by 1, so that code dividing by the size doesn't divide by zero.
    screenSize_ = {std::max(width, 1), std::max(height, 1)};
    // A NaN scale fails the comparison too and becomes 1.
    dpiScale_ = dpiScale > 0.0f ? dpiScale : 1.0f;
}

void Input::Reset() {
    // Releases go through PointerButton and Key so that they leave an up edge, visible after the
    // next BeginFrame. Clearing the held flags directly would lose it.
    for (size_t i = 0; i < pendingHeld_.size(); ++i)
        if (pendingHeld_[i]) PointerButton(static_cast<int>(i), false);
    for (size_t i = 0; i < pendingKeyHeld_.size(); ++i)
        if (pendingKeyHeld_[i]) Key(static_cast<KeyCode>(i), false);
    // A finger whose Began isn't published yet still gets it in the next frame, and Canceled in
    // the one after.
    for (PendingTouch& p : pendingTouches_)
        if (!p.ended) p.canceled = true;
}

}  // namespace platform
