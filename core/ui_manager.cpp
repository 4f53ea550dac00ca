/*
 * Drives the HUD: Awake registers it as CORE::UI, Start copies the stored values into the toggles
 * and texts, and LateUpdate places the weapon bar again each frame so that it follows a change of
 * the screen's shape. Slides and the weapon banner outlast the call that starts them, as tweens
 * and a delayed call. Elements that aren't set are skipped, so a HUD may leave some out.
 */
#include "core/ui_manager.h"

#include <fmt/format.h>

#include "core/core.h"
#include "core/game_data.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/motion/ease.h"
#include "platform/motion/tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/system.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace Corvane::Core {
namespace {

constexpr float kSlideSeconds = 0.3f;

// Opening overshoots the target and settles back; closing first pulls away from it, then slides
// in.
void Slide(platform::RectTransform* rect, glm::vec2 to, bool opening) {
    if (!rect) return;
    platform::Tweens::Vector2(
        *rect, [rect] { return rect->anchoredPosition; },
        [rect](const glm::vec2& p) { rect->anchoredPosition = p; }, to, kSlideSeconds)
        .SetEase(opening ? platform::Ease::OutBack : platform::Ease::InBack);
}

platform::RectTransform* RectOf(platform::Component* c) {
    return c ? c->GetComponent<platform::RectTransform>() : nullptr;
}

}  // namespace

void UIManager::Awake() {
    CORE::UI = this;
    // ShowWeaponBanner schedules and cancels this action by the same string, so the name has to
    // match in all three places.
    RegisterInvokable("HideWeaponBanner", [this] {
        if (weaponBanner) weaponBanner->SetActive(false);
    });
}

void UIManager::Start() {
    GameData* data = CORE::Data.get();
    if (!data) return;
    if (soundToggle) soundToggle->SetIsOn(data->Sound());
    if (vibrationToggle) vibrationToggle->SetIsOn(data->Vibration());
    if (fpsToggle) fpsToggle->SetIsOn(data->FPS());
    if (fpsPanel) fpsPanel->SetActive(data->FPS());
    SetMoneyText(data->Money());
    LayOut(ScreenShape());
    // With a last level of 0 the upgrades are hidden; from 1 on the group keeps the state it
    // already has.
    if (data->LastLevel() <= 0 && upgradeGroup) upgradeGroup->SetActive(false);
}

void UIManager::LateUpdate() {
    LayOut(ScreenShape());
}

// Takes the UI system's size if both sides are positive, else the canvas size, else a portrait
// 1080 by 1920, which leads LayOut to the tall placement.
glm::vec2 UIManager::ScreenShape() const {
    // The screen the UI is laid out for this frame; the canvas keeps its shape.
    if (const platform::UiSystem* ui = scene().GetModule<platform::UiSystem>())
        if (ui->screenSize().x > 0 && ui->screenSize().y > 0) return glm::vec2(ui->screenSize());
    if (const platform::Canvas* canvas = GetComponent<platform::Canvas>()) return canvas->size();
    return {1080.0f, 1920.0f};
}

void UIManager::LayOut(glm::vec2 screenShape) {
    // Only the comparison of the sides matters: 1920 by 1080 gives the wide place, while a square
    // screen counts as tall.
    if (platform::RectTransform* bar = weaponBar.get())
        bar->anchoredPosition = screenShape.x > screenShape.y ? weaponBarWide : weaponBarTall;
}

// Shut, the three toggles lie stacked at (95, -80) and fan out from there. The FPS panel isn't
// hidden; it moves down from -300 to -600 to make room for them.
void UIManager::ToggleSettings(bool toggle) {
    settingsOpen_ = toggle;
    Slide(RectOf(soundToggle.get()), toggle ? glm::vec2(160, -210) : glm::vec2(95, -80), toggle);
    Slide(RectOf(vibrationToggle.get()), toggle ? glm::vec2(95, -325) : glm::vec2(95, -80), toggle);
    Slide(RectOf(fpsToggle.get()), toggle ? glm::vec2(160, -440) : glm::vec2(95, -80), toggle);
    platform::RectTransform* fps = fpsPanel ? fpsPanel->GetComponent<platform::RectTransform>() : nullptr;
    Slide(fps, toggle ? glm::vec2(150, -600) : glm::vec2(150, -300), toggle);
}

void UIManager::ResetGame() {
    if (platform::SceneManager* scenes = scene().services().scenes) scenes->LoadScene(1);
}

void UIManager::SetMoneyText(int money) {
    if (moneyText) moneyText->SetText(fmt::format("{}", money));
}

void UIManager::ShowError(const std::string& message) {
    if (errorText) errorText->SetText(message);
    if (errorPanel) errorPanel->SetActive(true);
}

void UIManager::ShowWeaponBanner(const std::string& name) {
    platform::GameObject* banner = weaponBanner.get();
    if (!banner) return;
    if (weaponBannerText) weaponBannerText->SetText(name);
    banner->SetActive(true);
    platform::Transform& t = banner->transform();
    // A banner shown again during its punch would otherwise start from a half-scaled size, so the
    // running tween is stopped and the scale reset before the new punch.
    platform::Tweens::Kill(t);
    t.SetLocalScale(glm::vec3(1.0f));
    platform::Tweens::PunchScale(t, glm::vec3(0.35f), 0.4f, 8, 1.0f);
    // Drops the hide still pending from an earlier banner. Shown at 0 s and again at 1 s, the
    // banner then hides at 2.6 s, not at 1.6 s.
    CancelInvoke("HideWeaponBanner");
    Invoke("HideWeaponBanner", 1.6f);
}

void UIManager::SetLevelText(const std::string& text) {
    if (levelText) levelText->SetText(text);
}

}  // namespace Corvane::Core
