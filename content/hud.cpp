#include "content/hud.h"

#include "content/palette.h"
#include "content/shop.h"
#include "content/ui_builder.h"
#include "core/core.h"
#include "core/fps_display.h"
#include "core/game_data.h"
#include "core/pause_menu.h"
#include "core/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/safe_area.h"

namespace content {
namespace {

using Ui::Place;
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr glm::vec2 kTopRight{1.0f, 1.0f};
constexpr glm::vec2 kTopCenter{0.5f, 1.0f};
constexpr glm::vec2 kBottomCenter{0.5f, 0.0f};

// Option toggles reach the game data through these bindings, as authored lists would.
void BindOption(platform::Toggle& toggle, Corvane::Core::UIManager& owner,
                void (Corvane::Core::GameData::*setter)(bool)) {
    toggle.onValueChanged.AddPersistentListener(owner, [setter](bool on) {
        if (Corvane::Core::GameData* data = Corvane::Core::CORE::Data.get()) (data->*setter)(on);
    });
}

}  // namespace

Hud BuildHud(platform::Scene& scene) {
    Hud hud;
    platform::Canvas& canvas = Ui::MakeCanvas(scene, "HUD", 10);
    platform::Transform& root = canvas.transform();
    auto& ui = canvas.gameObject().AddComponent<Corvane::Core::UIManager>();
    hud.ui = ui;

    // Floating money texts live under this full-screen panel.
    platform::GameObject& panelGame = Ui::Element(root, "PanelGame", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    panelGame.GetComponent<platform::RectTransform>()->Stretch();
    ui.panelGame = panelGame.GetComponent<platform::RectTransform>();

    // Level, top centre.
    platform::Image& levelPill =
        Ui::Panel(root, "LevelPill", {kTopCenter, {0, -110}, {330, 116}}, Palette::Panel, 58);
    levelPill.raycastTarget = false;
    ui.levelText =
        &Ui::Label(levelPill.transform(), "LevelText", {{0.5f, 0.5f}, {0, 2}, {330, 116}}, "Level 1", 60);

    // Why the level can't be played, over the track; hidden until there is something to say.
    platform::Image& errorPanel =
        Ui::Panel(root, "ErrorPanel", {{0.5f, 0.5f}, {0, 40}, {980, 330}}, Palette::Panel, 40);
    platform::Text& errorTitle = Ui::Label(errorPanel.transform(), "ErrorTitle",
                                           {{0.5f, 1.0f}, {0, -70}, {900, 90}}, "LEVEL NOT PLAYABLE", 58);
    errorTitle.color = Palette::GateNegative;
    platform::Text& errorText =
        Ui::Label(errorPanel.transform(), "ErrorText", {{0.5f, 0.5f}, {0, -45}, {900, 200}}, "", 34,
                  platform::TextAnchor::UpperCenter);
    errorText.bestFit = true;
    errorText.maxSize = 34.0f;
    ui.errorPanel = errorPanel.gameObject();
    ui.errorText = errorText;
    errorPanel.gameObject().SetActive(false);

    // A new weapon, named over the track for a moment as the gun evolves: hung from the top, under
    // the top bar, so that it stays on screen whichever way the phone is held.
    platform::Image& banner = Ui::Panel(
        root, "WeaponBanner", {{0.5f, 1.0f}, {0, -330}, {860, 230}, {0.5f, 1.0f}}, Palette::Panel, 46);
    banner.raycastTarget = false;
    Ui::Label(banner.transform(), "WeaponBannerTitle", {{0.5f, 1.0f}, {0, -52}, {800, 70}}, "NEW WEAPON", 46);
    platform::Text& bannerName =
        Ui::Label(banner.transform(), "WeaponBannerName", {{0.5f, 0.5f}, {0, -30}, {820, 120}}, "", 96);
    bannerName.color = Palette::Money;
    ui.weaponBanner = banner.gameObject();
    ui.weaponBannerText = bannerName;
    banner.gameObject().SetActive(false);

    // Money, top right: coin and purse.
    platform::Image& moneyPill =
        Ui::Panel(root, "MoneyPill", {kTopRight, {-36, -110}, {290, 116}, {1.0f, 0.5f}}, Palette::Panel, 58);
    moneyPill.raycastTarget = false;
    Ui::Icon(moneyPill.transform(), "Coin", {{0.0f, 0.5f}, {62, 0}, {92, 92}}, platform::UiIcon::Coin);
    platform::Text& money =
        Ui::Label(moneyPill.transform(), "MoneyText", {{0.0f, 0.5f}, {120, 2}, {190, 100}, {0.0f, 0.5f}}, "0",
                  64, platform::TextAnchor::MiddleLeft);
    money.color = Palette::Money;
    money.outlineColor = Palette::MoneyOutline;
    ui.moneyText = money;

    // Settings, on the left: the three option toggles sit behind the gear while closed and open
    // downwards. On a portrait screen the column starts beside the weapon bar, so that the open
    // toggles fall below it; on a landscape one the bar is far off and the gear takes the corner.
    // The column stands in the screen's safe area, clear of a notch on that side.
    platform::GameObject& settingsArea = Ui::Element(root, "SettingsArea", {});
    settingsArea.AddComponent<platform::SafeArea>();
    platform::GameObject& settings =
        Ui::Element(settingsArea.transform(), "Settings", {kTopLeft, {0, -140}, {400, 800}, {0.0f, 1.0f}});
    Ui::Landscape(settings, {kTopLeft, {0, 0}, {400, 800}, {0.0f, 1.0f}});
    platform::Transform& st = settings.transform();
    platform::GameObject& fpsPanel =
        Ui::Panel(st, "FPSPanel", {kTopLeft, {150, -300}, {220, 110}}, Palette::Panel, 24).gameObject();
    auto& fps = fpsPanel.AddComponent<Corvane::Core::FPSDisplay>();
    fps.fpsText = &Ui::Label(fpsPanel.transform(), "FPSText", {{0.5f, 0.5f}, {0, 0}, {220, 110}}, "", 30);
    ui.fpsPanel = fpsPanel;
    fpsPanel.SetActive(false);  // shown at start when the option is on
    const glm::vec4 toggleColor = Palette::Button;
    ui.soundToggle = Ui::IconToggle(st, "SoundToggle", {kTopLeft, {95, -80}, {110, 110}},
                                    platform::UiIcon::SoundOn, platform::UiIcon::SoundOff, toggleColor);
    ui.vibrationToggle =
        Ui::IconToggle(st, "VibrationToggle", {kTopLeft, {95, -80}, {110, 110}}, platform::UiIcon::Vibration,
                       platform::UiIcon::VibrationOff, toggleColor);
    ui.fpsToggle = Ui::IconToggle(st, "FPSToggle", {kTopLeft, {95, -80}, {110, 110}}, platform::UiIcon::Check,
                                  platform::UiIcon::Close, toggleColor);
    BindOption(*ui.soundToggle, ui, &Corvane::Core::GameData::SetSound);
    BindOption(*ui.vibrationToggle, ui, &Corvane::Core::GameData::SetVibration);
    BindOption(*ui.fpsToggle, ui, &Corvane::Core::GameData::SetFPS);
    platform::Ref<platform::GameObject> fpsRef(fpsPanel);
    ui.fpsToggle->onValueChanged.AddPersistentListener(ui, [fpsRef](bool on) {
        if (fpsRef) fpsRef->SetActive(on);
    });
    platform::Button& gear = Ui::IconButton(st, "SettingsButton", {kTopLeft, {95, -80}, {120, 120}},
                                            platform::UiIcon::Gear, Palette::Panel);
    platform::Ref<Corvane::Core::UIManager> uiRef(ui);
    gear.onClick.AddPersistentListener(ui, [uiRef] { uiRef->ToggleSettings(!uiRef->settingsOpen()); });

    // Start screen: the title, the play control and the upgrade group's place.
    platform::GameObject& start = Ui::Element(root, "StartScreen", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    start.GetComponent<platform::RectTransform>()->Stretch();
    start.AddComponent<platform::SafeArea>();
    hud.startScreen = start;
    // The title stands right of the settings column, and the shop above the runner (portrait) or
    // in the two bottom corners beside it (landscape), so that a purchase is seen on the runner.
    platform::Text& title =
        Ui::Label(start.transform(), "Title", {kTopCenter, {0, -580}, {600, 160}}, "RUNSHOT", 120);
    Ui::Landscape(title, {kTopCenter, {0, -420}, {600, 160}});
    platform::Button& play =
        Ui::TextButton(start.transform(), "PlayButton", {kBottomCenter, {0, 100}, {560, 150}}, "TAP TO PLAY",
                       76, Palette::Button);
    hud.startButton = play;
    platform::GameObject& upgrades =
        Ui::Element(start.transform(), "UpgradeGroup", {kTopCenter, {0, -960}, {1000, 330}});
    Ui::LandscapeRect(upgrades, {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0, 40}, {0, 320}});
    ui.upgradeGroup = upgrades;
    BuildShop(upgrades.transform());

    // The desktop's pause panel (Escape, or the window losing the focus), over everything.
    auto& pause = canvas.gameObject().AddComponent<Corvane::Core::PauseMenu>();
    platform::GameObject& shade = Ui::Panel(root, "PausePanel", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}},
                                            glm::vec4(0.0f, 0.0f, 0.0f, 0.55f), 0.0f)
                                      .gameObject();
    shade.GetComponent<platform::RectTransform>()->Stretch();
    platform::Image& card =
        Ui::Panel(shade.transform(), "PauseCard", {{0.5f, 0.5f}, {0, 60}, {760, 760}}, Palette::Panel, 48);
    platform::Transform& pc = card.transform();
    Ui::Label(pc, "PauseTitle", {kTopCenter, {0, -110}, {700, 130}}, "PAUSED", 110);
    pause.soundToggle =
        Ui::IconToggle(pc, "PauseSoundToggle", {{0.5f, 0.5f}, {-110, 60}, {150, 150}},
                       platform::UiIcon::SoundOn, platform::UiIcon::SoundOff, Palette::Button);
    pause.vibrationToggle =
        Ui::IconToggle(pc, "PauseVibrationToggle", {{0.5f, 0.5f}, {110, 60}, {150, 150}},
                       platform::UiIcon::Vibration, platform::UiIcon::VibrationOff, Palette::Button);
    BindOption(*pause.soundToggle, ui, &Corvane::Core::GameData::SetSound);
    BindOption(*pause.vibrationToggle, ui, &Corvane::Core::GameData::SetVibration);
    platform::Button& resume = Ui::TextButton(pc, "ResumeButton", {{0.5f, 0.0f}, {0, 250}, {520, 130}},
                                              "RESUME", 66, Palette::Button);
    platform::Button& quit = Ui::TextButton(pc, "QuitButton", {{0.5f, 0.0f}, {0, 90}, {520, 110}}, "QUIT", 54,
                                            Palette::ButtonDisabled);
    platform::Ref<Corvane::Core::PauseMenu> pauseRef(pause);
    resume.onClick.AddPersistentListener(pause, [pauseRef] { pauseRef->Resume(); });
    quit.onClick.AddPersistentListener(pause, [pauseRef] { pauseRef->RequestQuit(); });
    pause.panel = shade;
    shade.SetActive(false);  // until a pause: not even the first picture shows it
    pause.resumeButton = resume;

    // Swipe hint over the track, for the first level until the first drag.
    platform::GameObject& hint = Ui::Element(root, "SwipeHint", {{0.5f, 0.0f}, {0, 820}, {700, 300}});
    Ui::Label(hint.transform(), "HintText", {{0.5f, 0.0f}, {0, 20}, {700, 90}}, "DRAG TO STEER", 56);
    platform::Image& hand =
        Ui::Panel(hint.transform(), "Hand", {{0.5f, 0.5f}, {0, 40}, {90, 90}}, Palette::TextLight, 45);
    hand.raycastTarget = false;
    hint.SetActive(false);
    hud.swipeHint = hint;
    return hud;
}

}  // namespace content
