#include "content/hud.h"

#include "combat/weapons.h"
#include "content/palette.h"
#include "content/shop.h"
#include "content/ui_builder.h"
#include "content/weapon_icons.h"
#include "core/core.h"
#include "core/fps_display.h"
#include "core/game_data.h"
#include "core/level_progress_bar.h"
#include "core/pause_menu.h"
#include "core/ui_manager.h"
#include "platform/core/scene.h"
#include "platform/ui/icons.h"
#include "platform/ui/safe_area.h"
#include "player/player_controller_sm.h"

namespace content {
namespace {

using Ui::Place;
// Anchors are fractions of the parent, with 0,0 at the bottom left and 1,1 at the top right.
// Offsets from a top anchor therefore go down with negative y, and those from a bottom anchor go
// up with positive y.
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

// A pointing hand, white on a dark rim: the finger that shows the drag.
std::shared_ptr<platform::Texture> HandIcon() {
    using namespace platform::IconShape;
    const auto shape = [](glm::vec2 p) {
        const float palm = Box(p - glm::vec2(0.04f, -0.42f), {0.34f, 0.3f}, 0.16f);
        const float finger = Box(p - glm::vec2(-0.12f, 0.22f), {0.11f, 0.42f}, 0.11f);
        const float knuckles = Box(p - glm::vec2(0.16f, -0.1f), {0.22f, 0.14f}, 0.12f);
        const float thumb = Segment(p, {-0.28f, -0.36f}, {-0.56f, -0.06f}, 0.2f);
        return Union(Union(palm, finger), Union(knuckles, thumb));
    };
    static const std::shared_ptr<platform::Texture> icon =
        platform::UiIcons::Draw(shape, 160, Palette::TextLight, Palette::TextOutline, 0.1f);
    return icon;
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

    // The top row: the settings gear on the left (below), the level with its progress beside it,
    // the purse on the right. Each keeps to its own corner so that they never meet on a narrow
    // phone.
    // They keep inside the screen's safe area, as the settings column does.
    platform::GameObject& topBar = Ui::Element(root, "TopBar", {});
    topBar.AddComponent<platform::SafeArea>();
    platform::Transform& top = topBar.transform();
    platform::Image& levelPill =
        Ui::Panel(top, "LevelPill", {kTopLeft, {180, -80}, {320, 128}, {0.0f, 0.5f}}, Palette::Panel, 40);
    levelPill.raycastTarget = false;
    ui.levelText =
        &Ui::Label(levelPill.transform(), "LevelText", {{0.5f, 0.5f}, {0, 20}, {300, 70}}, "Level 1", 54);
    // How far the finish is: a bar filling as the runner nears it, a flag at its end.
    platform::Image& progressBack =
        Ui::Panel(levelPill.transform(), "LevelProgressBack", {{0.5f, 0.5f}, {-18, -34}, {236, 24}},
                  glm::vec4(1.0f, 1.0f, 1.0f, 0.22f), 12);
    progressBack.raycastTarget = false;
    platform::Image& progress = Ui::Panel(progressBack.transform(), "LevelProgressFill",
                                          {{0.5f, 0.5f}, {0, 0}, {236, 24}}, Palette::Money, 12);
    progress.type = platform::Image::Type::Filled;
    progress.fillMethod = platform::Image::FillMethod::Horizontal;
    progress.fillOrigin = platform::Image::OriginLeft;
    progress.fillAmount = 0.0f;
    progress.raycastTarget = false;
    Ui::Icon(levelPill.transform(), "FinishFlag", {{0.5f, 0.5f}, {126, -30}, {58, 58}},
             platform::UiIcon::Flag);
    auto& progressBar = levelPill.gameObject().AddComponent<Corvane::Core::LevelProgressBar>();
    progressBar.fill = progress;

    // The weapon bar: the weapon in hand on the left, the next one on the right, and between them
    // the height climbed towards it. Under the top row on a tall screen, in it on a wide one.
    platform::GameObject& weaponBar = Ui::Element(top, "WeaponBar", {kTopCenter, {40, -250}, {740, 150}});
    platform::Transform& wb = weaponBar.transform();
    ui.weaponBar = weaponBar.GetComponent<platform::RectTransform>();
    ui.weaponBarTall = {40, -250};  // right of the settings column
    ui.weaponBarWide = {0, -92};
    Ui::Panel(wb, "WeaponBarBack", {{0.5f, 0.5f}, {0, 6}, {500, 44}}, Palette::Panel, 22).raycastTarget =
        false;
    platform::Image& fill =
        Ui::Panel(wb, "WeaponBarFill", {{0.5f, 0.5f}, {0, 6}, {488, 32}}, Palette::GatePositive, 16);
    fill.color = glm::vec4(glm::vec3(Palette::GatePositive), 1.0f);
    fill.type = platform::Image::Type::Filled;
    fill.fillMethod = platform::Image::FillMethod::Horizontal;
    fill.fillOrigin = platform::Image::OriginLeft;
    fill.fillAmount = 0.0f;
    fill.raycastTarget = false;
    hud.weaponFill = fill;
    platform::Text& caption =
        Ui::Label(wb, "WeaponBarCaption", {{0.5f, 0.5f}, {0, 58}, {430, 48}}, "HEIGHT TO NEXT WEAPON", 32);
    caption.color = Palette::TextLight;
    platform::Image& current =
        Ui::Panel(wb, "CurrentWeapon", {{0.0f, 0.5f}, {70, 6}, {124, 124}}, Palette::Panel, 62);
    current.raycastTarget = false;
    platform::Image& next =
        Ui::Panel(wb, "NextWeapon", {{1.0f, 0.5f}, {-70, 6}, {124, 124}}, Palette::Panel, 62);
    next.raycastTarget = false;
    // The next weapon's disc wears the bar's green rim: it is the goal.
    Ui::Panel(next.transform(), "NextWeaponRim", {{0.5f, 0.5f}, {0, 0}, {124, 124}},
              glm::vec4(glm::vec3(Palette::GatePositive), 1.0f), 62)
        .raycastTarget = false;
    Ui::Panel(next.transform(), "NextWeaponDisc", {{0.5f, 0.5f}, {0, 0}, {108, 108}},
              glm::vec4(glm::vec3(Palette::Panel), 1.0f), 54)
        .raycastTarget = false;
    platform::Image& currentIcon =
        Ui::Icon(current.transform(), "Icon", {{0.5f, 0.5f}, {0, 0}, {104, 104}}, platform::UiIcon::Lock);
    platform::Image& nextIcon =
        Ui::Icon(next.transform(), "Icon", {{0.5f, 0.5f}, {0, 0}, {104, 104}}, platform::UiIcon::Lock);
    currentIcon.sprite = WeaponIcon(0);
    nextIcon.sprite = WeaponIcon(1);
    hud.currentWeaponIcon = currentIcon;
    hud.nextWeaponIcon = nextIcon;
    // The thresholds under the bar's ends, in feet like the height on the track.
    platform::Text& from = Ui::Label(wb, "CurrentHeight", {{0.5f, 0.5f}, {-262, -48}, {140, 54}}, "0 ", 46,
                                     platform::TextAnchor::MiddleRight);
    platform::Text& to = Ui::Label(wb, "TargetHeight", {{0.5f, 0.5f}, {126, -48}, {140, 54}}, "18 ", 46,
                                   platform::TextAnchor::MiddleRight);
    to.color = Palette::Money;
    to.outlineColor = Palette::MoneyOutline;
    Ui::Label(wb, "CurrentHeightUnit", {{0.5f, 0.5f}, {-154, -46}, {60, 50}}, "FT", 34,
              platform::TextAnchor::MiddleLeft);
    Ui::Label(wb, "TargetHeightUnit", {{0.5f, 0.5f}, {232, -46}, {60, 50}}, "FT", 34,
              platform::TextAnchor::MiddleLeft)
        .color = Palette::Money;
    hud.currentWeaponHeight = from;
    hud.targetWeaponHeight = to;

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
        root, "WeaponBanner", {{0.5f, 1.0f}, {0, -345}, {860, 230}, {0.5f, 1.0f}}, Palette::Panel, 46);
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
        Ui::Panel(top, "MoneyPill", {kTopRight, {-36, -80}, {290, 116}, {1.0f, 0.5f}}, Palette::Panel, 58);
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

    // Start screen: the play control and the upgrade group's place. The game's title belongs to
    // the boot screen: here the track, the first gate and the runner are what the player sees.
    platform::GameObject& start = Ui::Element(root, "StartScreen", {{0.5f, 0.5f}, {0, 0}, {1080, 1920}});
    start.GetComponent<platform::RectTransform>()->Stretch();
    start.AddComponent<platform::SafeArea>();
    hud.startScreen = start;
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

    // Swipe hint over the track, for the first level until the first drag: big words on a dark
    // plate, and a white hand with a dark rim sliding along a rail. Placed by a share of the
    // screen's height, so that it stays clear of the top bar on a phone held sideways.
    platform::GameObject& hint = Ui::Element(root, "SwipeHint", {{0.5f, 0.44f}, {0, 0}, {900, 360}});
    platform::Image& plate =
        Ui::Panel(hint.transform(), "HintPlate", {{0.5f, 1.0f}, {0, -75}, {880, 150}}, Palette::Panel, 75);
    plate.raycastTarget = false;
    platform::Text& hintText =
        Ui::Label(plate.transform(), "HintText", {{0.5f, 0.5f}, {0, 2}, {860, 140}}, "DRAG TO STEER", 100);
    hintText.outlineWidth = 6.0f;
    Ui::Panel(hint.transform(), "HintRail", {{0.5f, 0.0f}, {0, 110}, {560, 22}},
              glm::vec4(glm::vec3(Palette::TextOutline), 0.55f), 11)
        .raycastTarget = false;
    platform::GameObject& hand = Ui::Element(hint.transform(), "Hand", {{0.5f, 0.0f}, {0, 90}, {170, 170}});
    auto& handImage = hand.AddComponent<platform::Image>();
    handImage.sprite = HandIcon();
    handImage.raycastTarget = false;
    hint.SetActive(false);
    hud.swipeHint = hint;
    return hud;
}

void ConnectWeaponBar(platform::Scene& scene, const Hud& hud, Corvane::Core::GameData& data) {
    data.weaponIconList.clear();
    data.iconScale.clear();
    for (int i = 0; i < Corvane::Tools::SP_Guns::kWeaponCount; ++i) {
        data.weaponIconList.push_back(WeaponIcon(i));
        data.iconScale.emplace_back(1.0f);
    }
    data.weaponProgressIcon = hud.weaponFill;
    data.currentWeaponImage = hud.currentWeaponIcon;
    data.targetWeaponImage = hud.nextWeaponIcon;
    // The scene is still being built: nothing is awake yet, so the runner is looked up by hand.
    for (platform::GameObject* root : scene.RootObjects())
        if (auto* player = root->GetComponentInChildren<Corvane::Tools::States::PlayerControllerSM>(true)) {
            player->currentWeaponHeight = hud.currentWeaponHeight;
            player->targetWeaponHeight = hud.targetWeaponHeight;
        }
}

}  // namespace content
