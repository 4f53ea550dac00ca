#pragma once
// The HUD's service: the level and money texts, the panel under which floating money texts
// appear, the upgrade group, and the settings panel with its three option toggles.
#include <string>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

namespace platform {
class Text;
class RectTransform;
class Toggle;
class GameObject;
}  // namespace platform

namespace Corvane::Core {

class UIManager : public platform::Behaviour {
  public:
    platform::Ref<platform::Text> levelText;
    platform::Ref<platform::Text> moneyText;
    platform::Ref<platform::RectTransform> panelGame;
    platform::Ref<platform::GameObject> fpsPanel;
    platform::Ref<platform::GameObject> upgradeGroup;
    platform::Ref<platform::Toggle> soundToggle;
    platform::Ref<platform::Toggle> vibrationToggle;
    platform::Ref<platform::Toggle> fpsToggle;
    // A panel across the screen that says why the level could not be played, and its text.
    platform::Ref<platform::GameObject> errorPanel;
    platform::Ref<platform::Text> errorText;
    // The banner that names a new weapon as the runner's gun evolves, and its name's text.
    platform::Ref<platform::GameObject> weaponBanner;
    platform::Ref<platform::Text> weaponBannerText;
    // The weapon bar and its two places: under the top row while the screen is taller than wide,
    // in the top row's middle while it is wider (a phone held sideways has room there and little
    // height to spare).
    platform::Ref<platform::RectTransform> weaponBar;
    glm::vec2 weaponBarTall{0.0f, 0.0f};
    glm::vec2 weaponBarWide{0.0f, 0.0f};

    // Slides the option toggles open (true) or shut (false).
    void ToggleSettings(bool toggle);
    // Reloads the game scene, which restarts the level from the stored progress.
    void ResetGame();

    void SetMoneyText(int money);
    void SetLevelText(const std::string& text);
    // Shows `message` on the error panel (a level that can't be used says so on screen).
    void ShowError(const std::string& message);
    // Shows the banner with `name`, popping in, for a moment.
    void ShowWeaponBanner(const std::string& name);
    bool settingsOpen() const { return settingsOpen_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // Puts the HUD's elements where the screen's shape wants them (any size of that shape).
    void LayOut(glm::vec2 screenShape);

  private:
    glm::vec2 ScreenShape() const;

    bool settingsOpen_ = false;
};

}  // namespace Corvane::Core
