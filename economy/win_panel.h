#pragma once
// The win panel of the end screens: says which level was won, the slot the run reached and the
// best slot so far, what the level earned and the weapon the runner's height leads to next; once
// the tally shows, it takes the place of that summary, and once it has counted up, the panel makes
// way for the bonus wheel.
#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Image;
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
    platform::Ref<platform::GameObject> summary;  // earned money and the next weapon
    platform::Ref<platform::GameObject> tally;    // shown in the summary's place
    platform::Ref<platform::Text> earnedText;
    platform::Ref<platform::Image> nextWeaponIcon;
    platform::Ref<platform::Text> nextWeaponCaption;
    platform::Ref<platform::Text> nextWeaponName;
    platform::Ref<platform::Text> nextWeaponHeight;
    float wheelDelay = 0.8f;  // seconds the counted total stays on screen

    // Shows the wheel `wheelDelay` seconds from now.
    void ShowWheelLater();

    void OnEnable() override;
    void Update() override;

  private:
    void ShowNextWeapon();
};

}  // namespace Corvane
