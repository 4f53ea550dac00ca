#pragma once
// The input state of one frame: pointer (mouse), its buttons and wheel, keys and touches.
//
// Coordinates are in pixels with the origin at the bottom-left of the screen, y up — the same
// space as the UI draw list. The backend (or a test, or the automation) injects events between
// frames; BeginFrame(), called after the events are in and before the scene's frame, turns the
// events injected since the previous BeginFrame into this frame's state, Down/Up edges and deltas.
// Queries read only that published state, so nothing injected mid-frame changes what the rest of
// the frame sees.
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace platform {

// Keys the engine and the game look at, independent of any backend's codes.
enum class KeyCode : uint8_t {
    None,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    A,
    D,
    W,
    S,
    R,
    P,
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Backquote,
    LeftShift,
    LeftControl,
    F1,
    F2,
    F3,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count
};

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    glm::vec2 position{0, 0};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0, 0};  // pixels moved since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // --- per-frame queries ---
    glm::vec2 mousePosition() const { return mousePosition_; }
    // Pointer movement since the previous frame, in pixels.
    glm::vec2 mouseDelta() const { return mousePosition_ - previousMousePosition_; }
    // Whether the pointer is known to be over the window (false before the first move).
    bool mousePresent() const { return mousePresent_; }
    // Held now.
    bool GetMouseButton(int button) const;
    // Pressed during this frame (went down since the previous BeginFrame).
    bool GetMouseButtonDown(int button) const;
    // Released during this frame.
    bool GetMouseButtonUp(int button) const;
    // Wheel movement of this frame: y positive away from the user (scroll up).
    glm::vec2 mouseScrollDelta() const { return scrollDelta_; }

    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool anyKey() const;
    bool anyKeyDown() const;

    // Touches of this frame, in the order their fingers went down. A touch that ended this frame
    // is still listed (phase Ended) and is gone from the next frame.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_[static_cast<size_t>(index)]; }

    // Screen size in pixels and the ratio of pixels to the nominal 96-dpi point (1 on a normal
    // desktop monitor, 2 or 3 on phones).
    glm::ivec2 screenSize() const { return screenSize_; }
    int screenWidth() const { return screenSize_.x; }
    int screenHeight() const { return screenSize_.y; }
    float dpiScale() const { return dpiScale_; }
    // Dots per inch (96 × dpiScale).
    float dpi() const { return 96.0f * dpiScale_; }

    // --- injection (backend, tests, automation) ---
    // Rolls the state over to a new frame: edges and deltas of the previous frame are cleared,
    // the events injected since then become this frame's.
    void BeginFrame();
    void PointerMove(glm::vec2 position);
    void PointerButton(int button, bool down);
    // Moves the pointer and presses/releases in one call (the usual test shape).
    void PointerButton(int button, bool down, glm::vec2 position);
    void Scroll(glm::vec2 delta);
    void Key(KeyCode key, bool down);
    void TouchDown(int64_t fingerId, glm::vec2 position);
    void TouchMove(int64_t fingerId, glm::vec2 position);
    void TouchUp(int64_t fingerId, glm::vec2 position);
    void TouchCancel(int64_t fingerId);
    void SetScreenSize(int width, int height, float dpiScale = 1.0f);
    // Forgets everything held (window lost focus).
    void Reset();

  private:
    struct PendingTouch {
        int64_t fingerId;
        glm::vec2 position;
        glm::vec2 lastPosition;  // at the previous frame
        bool down;               // went down since the last BeginFrame
        bool moved;
        bool ended;
        bool canceled;
    };

    glm::vec2 mousePosition_{0, 0};
    glm::vec2 previousMousePosition_{0, 0};
    glm::vec2 pendingMousePosition_{0, 0};
    bool pendingMousePresent_ = false;
    bool mousePresent_ = false;
    std::array<bool, kMouseButtons> buttonHeld_{};
    std::array<bool, kMouseButtons> buttonDown_{};  // this frame
    std::array<bool, kMouseButtons> buttonUp_{};
    std::array<bool, kMouseButtons> pendingDown_{};  // since the last BeginFrame
    std::array<bool, kMouseButtons> pendingUp_{};
    std::array<bool, kMouseButtons> pendingHeld_{};
    glm::vec2 scrollDelta_{0, 0};
    glm::vec2 pendingScroll_{0, 0};

    static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
    std::array<bool, kKeys> keyHeld_{};
    std::array<bool, kKeys> keyDown_{};
    std::array<bool, kKeys> keyUp_{};
    std::array<bool, kKeys> pendingKeyHeld_{};
    std::array<bool, kKeys> pendingKeyDown_{};
    std::array<bool, kKeys> pendingKeyUp_{};

    std::vector<Touch> touches_;
    std::vector<PendingTouch> pendingTouches_;

    glm::ivec2 screenSize_{1080, 1920};
    float dpiScale_ = 1.0f;
};

}  // namespace platform
