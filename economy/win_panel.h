#pragma once
// The win panel of the end screens: says which level was won, the slot the run reached and the
// best slot so far, and, once the tally has counted up, makes way for the bonus wheel.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

namespace Corvane {

class WinPanel : public platform::Behaviour {
  public:
    // --- authored ---
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::Text> slotText;
    platform::Ref<platform::Text> bestText;
    platform::Ref<platform::GameObject> newBestBadge;  // shown when the run set a new best
    platform::Ref<platform::GameObject> card;          // the panel itself, hidden for the wheel
    platform::Ref<platform::GameObject> wheelPanel;
    float wheelDelay = 0.8f;  // seconds the counted total stays on screen

    // Shows the wheel `wheelDelay` seconds from now.
    void ShowWheelLater();

    void OnEnable() override;
};

}  // namespace Corvane
