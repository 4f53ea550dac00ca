/*
 * Builds what the player sees after winning a level: a win card, a tally that takes the summary's
 * place, a bonus wheel and confetti jets. It finds the player and the game data in the scene, so
 * both must exist beforehand, then hands the finished parts to WinPanel, SpinWheel, the player and
 * GameData. Listeners carry control from there: the next button finishes the level and moves the
 * player's panel on, the player's tally event asks WinPanel for the wheel, and claim or decline
 * goes to SpinWheel. One sector table drives the wheel's picture, colliders and labels, which
 * keeps them aligned.
 */
#include "content/end_screens.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "content/palette.h"
#include "content/template_parts.h"
#include "content/ui_builder.h"
#include "core/core.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "core/names.h"
#include "economy/handle.h"
#include "economy/spin_wheel.h"
#include "economy/win_panel.h"
#include "platform/core/scene.h"
#include "platform/fx/particle_system.h"
#include "platform/io/settings_store.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/texture.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/safe_area.h"
#include "player/player_controller_sm.h"

namespace content {
namespace {

using Corvane::Tools::States::PlayerControllerSM;
namespace Controls = Corvane::Core::Controls;
// Anchors are fractions of the parent with y pointing up, so an offset from kTop has to be
// negative to move down into the parent.
constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};

// One slice of the wheel. The number of entries sets the slice angle for the painting, the
// colliders and the labels alike: eight entries give 45 degrees each.
struct Sector {
    const char* name;  // the pointer reads the multiplier from it
    glm::vec4 color;
};
// Counter-clockwise from the top, as the wheel turns.
const std::array<Sector, 8> kSectors = {{{"2x", Palette::BlockGreen},
                                         {"3x", Palette::StairGate},
                                         {"1.5x", Palette::SkyTop},
                                         {"5x", Palette::Enemy},
                                         {"2x", Palette::BlockPurple},
                                         {"4x", Opaque(Palette::GateNegative)},
                                         {"1.5x", Palette::Button},
                                         {"3x", Palette::BlockYellow}}};

constexpr float kWheelSize = 760.0f;
// In the same units as kWheelSize. The 512 pixel face is stretched to 760 units, so its white rim
// begins at about 228 * 760 / 512 = 338; the sector bars, 60 deep around 300, end at 330 and stay
// within the colours.
constexpr float kPointerRadius = 300.0f;  // where the pointer reads the sectors, from the hub

// The wheel face: coloured sectors with white seams, a white rim and a dark outer ring.
void PaintWheelFace(platform::Texture& tex) {
    const int kSize = tex.width();
    // The centre falls between the two middle pixels: for 512 pixels c is 255.5 and r is 254,
    // which leaves a small margin for the faded edge.
    const float c = (kSize - 1) * 0.5f;
    const float r = kSize * 0.5f - 2.0f;
    const float step = 360.0f / static_cast<float>(kSectors.size());
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) - c, dy = static_cast<float>(y) - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Pixels beyond the fade keep the texture's initial value.
            if (d > r + 1.0f) continue;
            // Degrees counter-clockwise from the top.
            float a = glm::degrees(std::atan2(-dx, dy));
            // atan2 answers in -180..180; moving the negative half up gives one continuous 0..360
            // turn.
            if (a < 0.0f) a += 360.0f;
            // Half a step is added so that sector 0 is centred on the top instead of starting
            // there. With 45 degree steps, a = 350 becomes 372.5, wraps to 12.5 and lands in
            // sector 0.
            const float local = std::fmod(a + step * 0.5f, 360.0f);
            // The modulo keeps the index inside the table should the division round up to the
            // sector count.
            const auto index = static_cast<size_t>(local / step) % kSectors.size();
            // Degrees to the nearer of the sector's two borders; for local = 12.5 that is
            // min(12.5, 32.5) = 12.5.
            const float edge = std::min(local - step * static_cast<float>(index),
                                        step * static_cast<float>(index + 1) - local);
            glm::vec4 color = kSectors[index].color;
            // Degrees times radians(1) times the distance is an arc length in pixels, so seams
            // keep the same width from hub to rim: 2.5 pixels on each side of a border. Half a
            // degree at d = 200 is about 1.7 pixels, hence seam.
            if (edge * glm::radians(1.0f) * d < 2.5f) color = Palette::TextLight;  // seams
            // The order matters: the rim paints over the seams, and the outer ring below paints
            // over the rim's last pixels.
            if (d > r - 26.0f) color = Palette::TextLight;                         // rim
            if (d > r - 10.0f) color = Palette::TextOutline;                       // outer ring
            // Fades over the last pixel instead of cutting hard: for r = 254, alpha is 1 up to d =
            // 254 and 0 at d = 255.
            color.a = std::clamp(r + 1.0f - d, 0.0f, 1.0f);
            tex.SetPixel(x, y, color);
        }
}

// The pointer above the wheel: a downward triangle with an outline.
void PaintPointer(platform::Texture& tex) {
    // Has to match the size PointerShape asks for; the 63.5 and 127 below come from it too.
    constexpr int kSize = 128;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distance inside a triangle with its tip at the bottom centre.
            const float u = (static_cast<float>(x) - 63.5f) / 63.5f;
            const float v = static_cast<float>(y) / 127.0f;
            // Zero on the slanted sides, growing inwards and upwards. Row 0 is the bottom, where
            // only the tip at u = 0 comes near it; in the top row the shape spans the full width.
            const float inside = v - std::abs(u);
            if (inside < 0.0f) continue;
            // The outline follows the two slanted sides; the flat top has none apart from its
            // corners. Alpha climbs to 1 by inside = 1/60, about two rows, which smooths the edge.
            const glm::vec4 color = inside < 0.12f ? Palette::TextOutline : Palette::TextLight;
            tex.SetPixel(x, y, {color.r, color.g, color.b, std::clamp(inside * 60.0f, 0.0f, 1.0f)});
        }
}

// Both are made once for every build of the game scene, and painted when first drawn: a headless
// run never shows them.
std::shared_ptr<platform::Texture> WheelFace() {
    static const std::shared_ptr<platform::Texture> face =
        platform::Texture::Deferred(512, 512, glm::vec4(0.0f), PaintWheelFace);
    return face;
}

std::shared_ptr<platform::Texture> PointerShape() {
    static const std::shared_ptr<platform::Texture> pointer =
        platform::Texture::Deferred(128, 128, glm::vec4(0.0f), PaintPointer);
    return pointer;
}

// Hangs the jets under the player, 5 units ahead along its z, so they move with it. The root is
// returned inactive, and whoever holds it has to switch it on.
platform::GameObject& Confetti(platform::Scene& scene, PlayerControllerSM& player) {
    platform::GameObject& root = scene.CreateGameObject("Confetti", &player.transform());
    root.transform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    const std::array<std::pair<glm::vec4, glm::vec4>, 3> colors = {
        {{Palette::BlockGreen, Palette::BlockYellow},
         {Palette::Enemy, Palette::SkyTop},
         {Palette::BlockPurple, Palette::StairGate}}};
    int i = 0;
    // Each position takes the colour pair at the same index, so adding a jet needs another pair in
    // the array.
    for (float x : {-3.2f, 0.0f, 3.2f}) {
        platform::GameObject& jet = scene.CreateGameObject(fmt::format("Jet {}", i + 1), &root.transform());
        jet.transform().SetLocalPosition({x, 0.5f, 0.0f});
        auto& ps = jet.AddComponent<platform::ParticleSystem>();
        ps.looping = true;
        ps.duration = 1.0f;
        ps.rateOverTime = 45.0f;
        ps.bursts = {{0.0f, 40}};
        ps.startSpeed = {7.0f, 12.0f};
        ps.startLifetime = {1.4f, 2.2f};
        ps.startSize = {0.14f, 0.26f};
        ps.angularVelocity = {-360.0f, 360.0f};
        ps.coneAngle = 28.0f;
        // Leans the outer jets towards the middle: at x = -3.2 the axis is (0.256, 1, 0) before
        // normalising, about 14 degrees to the right. The middle jet points straight up.
        ps.axis = glm::normalize(glm::vec3(-x * 0.08f, 1.0f, 0.0f));
        ps.gravityModifier = 0.55f;
        ps.drag = 0.6f;
        ps.startColor = colors[static_cast<size_t>(i)].first;
        ps.startColorB = colors[static_cast<size_t>(i)].second;
        ps.colorOverLifeEnd = glm::vec4(1.0f, 1.0f, 1.0f, 0.6f);
        // Plain white, so the particles show their start colours unchanged.
        ps.texture = platform::Texture::SolidColor(glm::vec4(1.0f));
        ++i;
    }
    root.SetActive(false);
    return root;
}

// One line of the tally: a caption on the left, the counted number on the right.
platform::Text& TallyRow(platform::Transform& parent, const char* name, float y, const char* caption,
                         const glm::vec4& color) {
    // The caption's 420 and the value's 320 fit side by side in the row's 760, so the two boxes
    // cannot overlap.
    platform::GameObject& row = Ui::Element(parent, name, {kCenter, {0, y}, {760, 96}});
    Ui::Label(row.transform(), "Caption", {{0.0f, 0.5f}, {0, 0}, {420, 96}, {0.0f, 0.5f}}, caption, 54,
              platform::TextAnchor::MiddleLeft);
    platform::Text& value =
        Ui::Label(row.transform(), "Value", {{1.0f, 0.5f}, {0, 0}, {320, 96}, {1.0f, 0.5f}}, "0", 64,
                  platform::TextAnchor::MiddleRight);
    value.color = color;
    return value;
}

}  // namespace

// Works on a scene that already holds the player. Everything is created active, wired, and
// switched off at the end; panelGame is passed on to the player as given.
void BuildEndScreens(platform::Scene& scene, platform::GameObject* panelGame) {
    PlayerControllerSM* player = nullptr;
    Corvane::Core::GameData* data = nullptr;
    // The first match among the roots wins, and the search for each one stops once it is found.
    for (platform::GameObject* go : scene.RootObjects()) {
        if (!player) player = go->GetComponentInChildren<PlayerControllerSM>(true);
        if (!data) data = go->GetComponentInChildren<Corvane::Core::GameData>(true);
    }
    // Without a player there is nothing to fill the tally or to open these screens, so none are
    // built. Missing game data is tolerated: only the confetti is left out.
    if (!player) return;

    platform::Canvas& canvas = Ui::MakeCanvas(scene, "EndScreens", 20);
    platform::Transform& root = canvas.transform();
    platform::GameObject& end = Ui::Element(root, "EndUpgradeCanvas", {kCenter, {0, 0}, {1080, 1920}});
    end.GetComponent<platform::RectTransform>()->Stretch();
    auto& win = end.AddComponent<Corvane::WinPanel>();
    platform::Image& dim = Ui::Panel(end.transform(), "Dim", {kCenter, {0, 0}, {1080, 1920}},
                                     glm::vec4(0.05f, 0.07f, 0.1f, 0.62f), 0);
    dim.rectTransform().Stretch();

    // --- the win card ---
    platform::GameObject& winCard = Ui::Element(end.transform(), "WinCard", {kCenter, {0, 0}, {1080, 1920}});
    winCard.GetComponent<platform::RectTransform>()->Stretch();
    winCard.AddComponent<platform::SafeArea>();  // the dim fills the screen, the card keeps clear of a notch
    win.card = winCard;
    // Portrait: one column, the slot over the summary. Landscape: a wide card, the slot on the
    // left, the summary (then the tally) on the right, the next control inside the card.
    platform::Image& card =
        Ui::Panel(winCard.transform(), "Card", {kCenter, {0, 60}, {920, 1120}}, Palette::Panel, 64);
    // A second placement for the landscape layout; the one given at creation serves portrait. An
    // element moved in one usually needs checking in the other.
    Ui::Landscape(card, {kCenter, {0, -30}, {1760, 880}});
    platform::Transform& c = card.transform();
    platform::Image& ribbon = Ui::Panel(c, "Ribbon", {kTop, {0, 40}, {860, 210}}, Palette::Button, 56);
    Ui::Landscape(ribbon, {kTop, {0, -10}, {860, 210}});
    win.levelText = Ui::Label(ribbon.transform(), "LevelText", {kCenter, {0, 48}, {800, 80}}, "LEVEL 1", 60);
    Ui::Label(ribbon.transform(), "Complete", {kCenter, {0, -36}, {840, 110}}, "COMPLETE!", 96);
    // Column centres measured from the middle of the 1760 wide landscape card. The 760 wide slot
    // caption covers -800 to -40 and the 800 wide summary covers 20 to 820, so both stay apart and
    // inside the card's 880 half width.
    constexpr float kLeftColumn = -420.0f, kRightColumn = 420.0f;
    Ui::Landscape(Ui::Label(c, "SlotCaption", {kTop, {0, -260}, {800, 70}}, "SLOT REACHED", 48),
                  {kTop, {kLeftColumn, -210}, {760, 70}});
    platform::Text& slot = Ui::Label(c, "SlotText", {kTop, {0, -400}, {700, 230}}, "1", 230);
    Ui::Landscape(slot, {kTop, {kLeftColumn, -350}, {700, 230}});
    slot.color = Palette::Money;
    slot.outlineColor = Palette::MoneyOutline;
    win.slotText = slot;
    win.bestText = Ui::Label(c, "BestText", {kTop, {0, -560}, {700, 70}}, "BEST 1", 52);
    Ui::Landscape(*win.bestText, {kTop, {kLeftColumn, -510}, {700, 70}});
    platform::Image& badge = Ui::Panel(c, "NewBest", {kTop, {270, -470}, {300, 90}}, Palette::Enemy, 45);
    Ui::Landscape(badge, {kTop, {kLeftColumn + 250, -420}, {300, 90}});
    // Decoration is kept out of hit testing so that it does not catch presses meant for the
    // controls.
    badge.raycastTarget = false;
    badge.transform().SetLocalEulerAngles({0.0f, 0.0f, -12.0f});
    Ui::Label(badge.transform(), "Label", {kCenter, {0, 2}, {300, 90}}, "NEW BEST!", 44);
    win.newBestBadge = badge.gameObject();

    // Under the slot: what the level earned and the weapon the runner grows towards, until the
    // tally takes their place.
    const Ui::Place lowerHalf{kTop, {0, -810}, {800, 340}};
    // The summary and the tally use this same pair of places, which lets one replace the other
    // without a shift in layout.
    const Ui::Place rightHalf{kTop, {kRightColumn, -400}, {800, 340}};
    platform::GameObject& summary = Ui::Element(c, "Summary", lowerHalf);
    Ui::Landscape(summary, rightHalf);
    win.summary = summary;
    platform::Transform& st = summary.transform();
    platform::Image& earnedRow =
        Ui::Panel(st, "EarnedRow", {kTop, {0, -70}, {800, 120}}, glm::vec4(1.0f, 1.0f, 1.0f, 0.08f), 60);
    earnedRow.raycastTarget = false;
    Ui::Icon(earnedRow.transform(), "Coin", {{0.0f, 0.5f}, {70, 0}, {84, 84}}, platform::UiIcon::Coin);
    Ui::Label(earnedRow.transform(), "Caption", {{0.0f, 0.5f}, {130, 0}, {360, 90}, {0.0f, 0.5f}}, "EARNED",
              50, platform::TextAnchor::MiddleLeft);
    platform::Text& earned =
        Ui::Label(earnedRow.transform(), "EarnedText", {{1.0f, 0.5f}, {-40, 2}, {330, 100}, {1.0f, 0.5f}},
                  "+0", 70, platform::TextAnchor::MiddleRight);
    earned.color = Palette::Money;
    earned.outlineColor = Palette::MoneyOutline;
    win.earnedText = earned;
    platform::Image& weaponRow =
        Ui::Panel(st, "NextWeaponRow", {kTop, {0, -250}, {800, 180}}, glm::vec4(1.0f, 1.0f, 1.0f, 0.08f), 48);
    weaponRow.raycastTarget = false;
    platform::Transform& wr = weaponRow.transform();
    platform::Image& iconBack =
        Ui::Panel(wr, "IconBack", {{0.0f, 0.5f}, {100, 0}, {140, 140}}, Palette::Panel, 70);
    iconBack.raycastTarget = false;
    win.nextWeaponIcon =
        Ui::Icon(iconBack.transform(), "Icon", {kCenter, {0, 0}, {116, 116}}, platform::UiIcon::Lock);
    win.nextWeaponCaption = Ui::Label(wr, "Caption", {{0.0f, 0.5f}, {195, 38}, {580, 60}, {0.0f, 0.5f}},
                                      "NEXT WEAPON", 40, platform::TextAnchor::MiddleLeft);
    platform::Text& weaponName =
        Ui::Label(wr, "NextWeaponName", {{0.0f, 0.5f}, {195, -30}, {580, 80}, {0.0f, 0.5f}}, "", 58,
                  platform::TextAnchor::MiddleLeft);
    weaponName.color = Palette::Money;
    weaponName.outlineColor = Palette::MoneyOutline;
    // Weapon names differ in length: a long one shrinks to fit the 580 wide box, and a short one
    // stops at the designed size of 58.
    weaponName.bestFit = true;
    weaponName.maxSize = 58.0f;
    win.nextWeaponName = weaponName;
    // Sits on the caption's line but is anchored to the right edge. The two boxes overlap, so it
    // is their opposite alignment and short texts that keep them apart.
    win.nextWeaponHeight =
        Ui::Label(wr, "NextWeaponHeight", {{1.0f, 0.5f}, {-36, 38}, {300, 60}, {1.0f, 0.5f}}, "", 40,
                  platform::TextAnchor::MiddleRight);

    // The tally, in the same place, counting up once the next control is pressed.
    platform::GameObject& tally = Ui::Element(c, "TallyPanel", lowerHalf);
    Ui::Landscape(tally, rightHalf);
    win.tally = tally;
    platform::Transform& tt = tally.transform();
    // The counting texts go to the player, not to WinPanel. The panel around them is known to
    // both, as win.tally and as the player's secCanvas.
    player->totalStairText = TallyRow(tt, "StairsRow", 110, "STAIRS", Palette::Stair);
    player->earnedMoneyText = TallyRow(tt, "MoneyRow", 10, "MONEY", Palette::Money);
    Ui::Panel(tt, "Divider", {kCenter, {0, -50}, {760, 6}}, glm::vec4(1.0f, 1.0f, 1.0f, 0.35f), 3)
        .raycastTarget = false;
    player->totalText = TallyRow(tt, "TotalRow", -110, "TOTAL", Palette::TextLight);
    // Starts hidden because it lies exactly over the summary, which stays on.
    tally.SetActive(false);
    player->secCanvas = tally;

    platform::Button& next = Ui::TextButton(c, Controls::NextButton, {{0.5f, 0.0f}, {0, -70}, {560, 160}},
                                            "NEXT", 84, Palette::Button);
    // In portrait the button hangs over the card's lower edge, from 10 above it to 150 below. In
    // landscape it lies inside, 40 to 200 above the edge.
    Ui::Landscape(next, {{0.5f, 0.0f}, {0, 120}, {560, 160}});
    // The listener keeps a Ref, not the raw pointer, and tests it on each press, since the player
    // may be gone by then.
    platform::Ref<PlayerControllerSM> playerRef(player);
    next.onClick.AddPersistentListener(next, [playerRef] {
        // The level advance and the stair bonus are one commit: killed between them, the bonus
        // would be lost, or paid again when the level is played once more.
        platform::SettingsStore::Batch levelWon(playerRef ? playerRef->scene().services().settings : nullptr);
        // Both calls have to run while levelWon is in scope, as the batch lasts until the end of
        // this lambda. Without a level manager the panel still moves on.
        if (auto* levels = Corvane::Core::CORE::LevelManager.get()) levels->FinishGame();
        if (playerRef) playerRef->MoveNextPanel();
    });

    // --- the bonus wheel ---
    platform::GameObject& bonus = Ui::Element(end.transform(), "BonusWheel", {kCenter, {0, 0}, {1080, 1920}});
    bonus.GetComponent<platform::RectTransform>()->Stretch();
    bonus.AddComponent<platform::SafeArea>();
    platform::Transform& b = bonus.transform();
    auto& spin = bonus.AddComponent<Corvane::Tools::SpinWheel::SpinWheel>();
    win.wheelPanel = bonus;
    // Portrait: a column from the title down to the decline. Landscape: the wheel on the left,
    // the words and the controls in a column on the right.
    constexpr float kWheelX = -430.0f, kWheelY = -20.0f, kSideX = 450.0f;
    platform::Text& title = Ui::Label(b, "Title", {kCenter, {0, 700}, {1000, 190}}, "BONUS!", 170);
    Ui::Landscape(title, {kCenter, {kSideX, 330}, {800, 190}});
    title.color = Palette::Money;
    title.outlineColor = Palette::MoneyOutline;
    Ui::Landscape(
        Ui::Label(b, "Subtitle", {kCenter, {0, 570}, {1000, 70}}, "Multiply this level's earnings", 48),
        {kCenter, {kSideX, 200}, {800, 70}});

    // The face, the hub and the pointer are placed separately around one centre, (0, 130) in
    // portrait and (kWheelX, kWheelY) in landscape, and have to move together. Only the sectors
    // and their labels are children of the wheel and turn with it.
    platform::Image& wheel =
        Ui::Panel(b, "Wheel", {kCenter, {0, 130}, {kWheelSize, kWheelSize}}, glm::vec4(1.0f), 0);
    Ui::Landscape(wheel, {kCenter, {kWheelX, kWheelY}, {kWheelSize, kWheelSize}});
    wheel.sprite = WheelFace();
    wheel.raycastTarget = false;
    const float step = 360.0f / static_cast<float>(kSectors.size());
    for (size_t i = 0; i < kSectors.size(); ++i) {
        // Angles run counter-clockwise from the top, as in PaintWheelFace. Sector 2 is at 90
        // degrees, which puts it at (-300, 0), left of the hub, where the face shows its colour.
        const float angle = step * static_cast<float>(i);
        const float a = glm::radians(angle);
        // A sector reads where the pointer is: a bar across it at the pointer's radius.
        platform::GameObject& sector =
            Ui::Element(wheel.transform(), kSectors[i].name,
                        {kCenter, {-std::sin(a) * kPointerRadius, std::cos(a) * kPointerRadius}, {10, 10}});
        sector.transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        auto& box = sector.AddComponent<platform::BoxCollider2D>();
        box.SetIsTrigger(true);
        // The width at which neighbouring bars meet at the pointer's radius: 2 * 300 * tan(22.5
        // degrees) is about 248.5. A narrower bar would leave gaps where the pointer reads no
        // sector.
        box.SetSize({2.0f * kPointerRadius * std::tan(glm::radians(step * 0.5f)), 60.0f});
        platform::GameObject& labelAnchor =
            Ui::Element(wheel.transform(), std::string("Label ") + kSectors[i].name,
                        {kCenter, {-std::sin(a) * 235.0f, std::cos(a) * 235.0f}, {220, 100}});
        // Turned with its sector, so the label under the pointer reads upright.
        labelAnchor.transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
        Ui::Label(labelAnchor.transform(), "Text", {kCenter, {0, 0}, {220, 100}}, kSectors[i].name, 76)
            .raycastTarget = false;
    }
    platform::Image& hub = Ui::Panel(b, "Hub", {kCenter, {0, 130}, {170, 170}}, Palette::TextLight, 85);
    Ui::Landscape(hub, {kCenter, {kWheelX, kWheelY}, {170, 170}});
    hub.raycastTarget = false;
    Ui::Icon(hub.transform(), "Coin", {kCenter, {0, 0}, {130, 130}}, platform::UiIcon::Coin);
    platform::Image& pointer =
        Ui::Panel(b, "Handle", {kCenter, {0, 130 + kPointerRadius + 60}, {110, 120}}, glm::vec4(1.0f), 0);
    Ui::Landscape(pointer, {kCenter, {kWheelX, kWheelY + kPointerRadius + 60}, {110, 120}});
    pointer.sprite = PointerShape();
    pointer.raycastTarget = false;
    auto& handle = pointer.gameObject().AddComponent<Corvane::Tools::SpinWheel::Handle>();
    auto& tip = pointer.gameObject().AddComponent<platform::CircleCollider2D>();
    tip.SetRadius(8.0f);
    // Puts the sensing circle on the drawn tip. The pointer's centre is kPointerRadius + 60 above
    // the hub and its height is 120, so going down 60 lands exactly on the radius where the sector
    // bars lie.
    tip.SetOffset({0.0f, -60.0f});
    // The sector boxes get no body of their own, so the pointer supplies the one in each contact
    // pair.
    pointer.gameObject().AddComponent<platform::Rigidbody2D>();

    platform::Image& prize = Ui::Panel(b, "Prize", {kCenter, {0, -340}, {520, 130}}, Palette::Panel, 65);
    Ui::Landscape(prize, {kCenter, {kSideX, 50}, {520, 130}});
    prize.raycastTarget = false;
    Ui::Icon(prize.transform(), "Coin", {{0.0f, 0.5f}, {75, 0}, {96, 96}}, platform::UiIcon::Coin);
    platform::Text& prizeText =
        Ui::Label(prize.transform(), "PrizeText", {kCenter, {40, 2}, {380, 120}}, "+0", 84);
    prizeText.color = Palette::Money;
    prizeText.outlineColor = Palette::MoneyOutline;
    platform::Button& claim = Ui::TextButton(b, Controls::ClaimButton, {kCenter, {0, -530}, {640, 180}},
                                             "Claim 1x", 84, Palette::Button);
    // The fully transparent background leaves just the words, which makes declining look quieter
    // than claiming.
    platform::Button& decline = Ui::TextButton(b, Controls::NoThanksButton, {kCenter, {0, -700}, {420, 100}},
                                               "No thanks", 50, glm::vec4(0.0f));
    Ui::Landscape(claim, {kCenter, {kSideX, -150}, {640, 180}});
    Ui::Landscape(decline, {kCenter, {kSideX, -320}, {420, 100}});
    spin.wheel = wheel.rectTransform();
    spin.handle = handle;
    spin.moneyText = prizeText;
    // The claim button's caption doubles as SpinWheel's info text. It is looked up by the child
    // name "Label"; if there is no such child, infoText stays unset.
    if (platform::Transform* label = claim.transform().Find("Label"))
        spin.infoText = label->gameObject().GetComponent<platform::Text>();
    platform::Ref<Corvane::Tools::SpinWheel::SpinWheel> spinRef(spin);
    claim.onClick.AddPersistentListener(claim, [spinRef] {
        if (spinRef) spinRef->ButtonHandler();
    });
    decline.onClick.AddPersistentListener(decline, [spinRef] {
        if (spinRef) spinRef->RefuseOffer();
    });
    // Switched off separately from the root, so that activating the root shows the win card
    // without the wheel.
    bonus.SetActive(false);
    end.SetActive(false);

    platform::Ref<Corvane::WinPanel> winRef(win);
    // Links the tally to the wheel: the player reports that counting is done, and WinPanel decides
    // when to show the bonus.
    player->OnTallyFinished.AddPersistentListener(win, [winRef] {
        if (winRef) winRef->ShowWheelLater();
    });
    player->endUpgradeCanvas = end;
    player->panelGame = panelGame;
    // The jets are created only when there is game data to hold them, since they start inactive
    // and this reference is how they are reached.
    if (data) data->confettiCamera = Confetti(scene, *player);
}

}  // namespace content
