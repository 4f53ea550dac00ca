#pragma once
// The desktop's pause: Escape (or the window losing the focus) stops the run's clock and shows the
// pause panel (resume, sound, vibration, quit); Escape again presses its resume control. Enter and
// Space press the screen's main control — resume while paused, else the start control, the win
// panel's next control or the wheel's claim — through the same button a tap would press.
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Button;
class GameObject;
class Toggle;
}  // namespace platform

namespace Corvane::Core {

class PauseMenu : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> panel;
    platform::Ref<platform::Button> resumeButton;
    platform::Ref<platform::Toggle> soundToggle;
    platform::Ref<platform::Toggle> vibrationToggle;

    bool paused() const { return paused_; }
    void Pause();
    void Resume();
    // The quit control was pressed: the program ends after this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void Start() override;
    void Update() override;

  private:
    void PressMainControl();

    bool paused_ = false;
    bool quitRequested_ = false;
    float timeScaleBefore_ = 1.0f;
};

}  // namespace Corvane::Core
