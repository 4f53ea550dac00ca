/*
 * Loads the upgrade records and builds one shop card for each, with icons painted in code from
 * distance functions. BuildShop takes its list from the scene's records, so these must be in the
 * scene before it runs. A click on a card calls HandleLevelUp, and the card's OnUpgrade event
 * leads on to ApplyToRunner. A name's position in kUpgrades is the number that ties its record to
 * the runner's matching value.
 */
#include "content/shop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>

#include "content/palette.h"
#include "content/scene_records.h"
#include "content/template_parts.h"
#include "content/ui_builder.h"
#include "core/names.h"
#include "economy/upgrade_button.h"
#include "economy/upgrade_data.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/fx/renderer_flash.h"
#include "platform/io/resources.h"
#include "platform/render/texture.h"
#include "player/player_controller_sm.h"

namespace content {
namespace {

using Corvane::Tools::UpgradeSystem::UpgradeButton;
using Corvane::Tools::UpgradeSystem::UpgradeData;
using Records = std::vector<std::shared_ptr<const UpgradeData>>;

// The upgrades in the order the player controller numbers them (SetUpgradeDatas).
constexpr std::array<const char*, 4> kUpgrades = {"Height", "Range", "Income", "FireRate"};

// --- icons, drawn from signed distances (negative inside) ---

using Shape = std::function<float(glm::vec2)>;

// Outside, the result is the length of the overshoot past the sides: 3 and 4 give 5. Inside, both
// parts of d are negative and the larger one, for the nearest side, counts: the centre of a box
// with half size {10, 4} gives -4.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half) {
    const glm::vec2 d = glm::abs(p - centre) - half;
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f);
}
float Circle(glm::vec2 p, glm::vec2 centre, float r) {
    return glm::length(p - centre) - r;
}
// A triangle pointing up with its base at y0 and its tip at y1.
float Arrowhead(glm::vec2 p, float cx, float halfWidth, float y0, float y1) {
    const float t = std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f);
    const float w = halfWidth * (1.0f - t);
    // The sloping sides are measured along x, so a rim comes out thinner across the slope than its
    // number says.
    return std::max({std::abs(p.x - cx) - w, y0 - p.y, p.y - y1});
}

// Paints `shape` in `color` over what is there, with a dark rim of `rim` pixels around it.
void Paint(platform::Texture& tex, const Shape& shape, const glm::vec4& color, float rim = 6.0f) {
    for (int y = 0; y < tex.height(); ++y)
        for (int x = 0; x < tex.width(); ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float d = shape(p);
            // Both values are coverages over a one-pixel ramp: 1 from half a pixel inside, 0 from
            // half a pixel outside. The second is for the shape grown by the rim, so with rim 6 a
            // pixel at d = 3 has fill 0 and edge 1, pure outline.
            const float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float edge = std::clamp(0.5f - (d - rim), 0.0f, 1.0f);
            if (edge <= 0.0f) continue;
            const glm::vec4 under = tex.GetPixel(x, y);
            glm::vec4 c = glm::mix(Palette::TextOutline, color, fill);
            c.a = 1.0f;
            const float a = edge;
            // Alpha takes the larger value, so a later shape's soft edge never thins what is
            // already opaque.
            tex.SetPixel(x, y, {glm::mix(glm::vec3(under), glm::vec3(c), a), std::max(under.a, a)});
        }
}

// Positions are in pixels of the 128 by 128 canvas, with y upwards. Later shapes cover earlier
// ones, so the order of the Paint calls is the layering. A name other than the three tested gets
// the bullets.
void PaintUpgradeIcon(platform::Texture& canvas, const std::string& name) {
    platform::Texture* tex = &canvas;
    if (name == "Height") {
        // Stairs rising to the right under an up arrow.
        for (int i = 0; i < 4; ++i) {
            // The tops are 38, 54, 70 and 86 over a common foot at 16. The first step is centred
            // at 27 with half height 11, so it spans 16 to 38.
            const float top = 22.0f + 16.0f * static_cast<float>(i + 1);
            Paint(
                *tex,
                [=](glm::vec2 p) {
                    return Box(p, {28.0f + 20.0f * i, (16.0f + top) * 0.5f}, {10.0f, (top - 16.0f) * 0.5f});
                },
                Palette::Stair, 5.0f);
        }
        Paint(
            *tex,
            [](glm::vec2 p) {
                return Box(p, {40.0f, 86.0f}, {6.0f, 20.0f});
            },
            Palette::GatePositive);
        Paint(
            *tex, [](glm::vec2 p) { return Arrowhead(p, 40.0f, 22.0f, 100.0f, 124.0f); },
            Palette::GatePositive);
    } else if (name == "Range") {
        // A target: rings and a cross hair.
        const glm::vec2 c{64.0f, 64.0f};
        // The absolute value turns the circle into a ring, 8 pixels to either side of radius 44:
        // from 36 to 52.
        Paint(
            *tex, [=](glm::vec2 p) { return std::abs(Circle(p, c, 44.0f)) - 8.0f; }, Palette::GateNegative);
        Paint(
            *tex, [=](glm::vec2 p) { return Circle(p, c, 16.0f); }, Palette::GateNegative);
        Paint(
            *tex,
            [=](glm::vec2 p) {
                // The smaller distance joins both bars into one shape, so one rim runs round the
                // cross and none cuts through its middle.
                return std::min(Box(p, c, {58.0f, 4.0f}), Box(p, c, {4.0f, 58.0f}));
            },
            Palette::TextLight, 4.0f);
    } else if (name == "Income") {
        // A stack of coins.
        for (int i = 0; i < 4; ++i)
            Paint(
                *tex,
                [=](glm::vec2 p) {
                    // Taking 4 off the distance rounds the corners and grows the box to half size
                    // {42, 11}. The coins are then 22 high at a step of 20, so neighbours overlap
                    // by 2.
                    return Box(p, {64.0f + (i % 2 ? 4.0f : -4.0f), 26.0f + 20.0f * i}, {38.0f, 7.0f}) - 4.0f;
                },
                i % 2 ? Palette::BlockYellow : Palette::Money, 5.0f);
        Paint(
            *tex,
            [](glm::vec2 p) {
                return Circle(p, {64.0f, 100.0f}, 22.0f);
            },
            Palette::Money, 5.0f);
        Paint(
            *tex,
            [](glm::vec2 p) {
                return Box(p, {64.0f, 100.0f}, {4.0f, 13.0f});
            },
            Palette::MoneyOutline, 0.0f);
    } else {
        // Three bullets side by side.
        for (int i = 0; i < 3; ++i) {
            const float x = 34.0f + 30.0f * static_cast<float>(i);
            Paint(
                *tex,
                [=](glm::vec2 p) {
                    return Box(p, {x, 46.0f}, {10.0f, 26.0f});
                },
                Palette::Money, 5.0f);
            Paint(
                *tex,
                [=](glm::vec2 p) {
                    return std::min(Circle(p, {x, 78.0f}, 10.0f), Box(p, {x, 74.0f}, {10.0f, 4.0f}));
                },
                Palette::StairEdge, 5.0f);
            Paint(
                *tex,
                [=](glm::vec2 p) {
                    return Box(p, {x, 16.0f}, {11.0f, 4.0f});
                },
                Palette::MoneyOutline, 0.0f);
        }
    }
}

// Painted when first drawn: a headless run never shows the shop.
std::shared_ptr<platform::Texture> UpgradeIcon(const std::string& name) {
    // The name is captured by value because the painting runs after this function has returned.
    return platform::Texture::Deferred(128, 128, glm::vec4(0.0f),
                                       [name](platform::Texture& tex) { PaintUpgradeIcon(tex, name); });
}

// Re-reads the bought value on the runner: a purchase shows at once, a height by a rise, and the
// runner flashes green, so that what was bought is seen where it counts.
void ApplyToRunner(int number) {
    auto* player = Corvane::Tools::States::PlayerControllerSM::instance.get();
    if (!player) return;
    player->SetUpgradeDatas(number);
    // Number 0 is Height's place in kUpgrades, so reordering that list means changing this test.
    if (number == 0) player->AdjustPlatform(true);
    if (auto* flash = player->GetComponent<platform::RendererFlash>())
        flash->Flash(Opaque(Palette::GatePositive), 0.4f);
}

constexpr glm::vec2 kCardSize{232.0f, 320.0f};
constexpr float kCardPitch = 248.0f;
constexpr float kCornerInset = 40.0f;  // from the screen's side, landscape

// Portrait: the cards in one row. Landscape: the first half in the left corner, the rest in the
// right one, the runner between them.
void BuildButton(platform::Transform& group, const std::shared_ptr<const UpgradeData>& data, int number,
                 size_t index, size_t count) {
    using Ui::Place;
    const std::string name = std::string(Corvane::Core::Controls::UpgradePrefix) + data->UpgradeName;
    // Centres the row on 0: four cards stand at -372, -124, 124 and 372.
    const float x = kCardPitch * (static_cast<float>(index) - 0.5f * static_cast<float>(count - 1));
    platform::Image& face = Ui::Panel(group, name, {{0.5f, 0.5f}, {x, 0}, kCardSize}, Palette::Panel, 36);
    // Rounds up, so of three cards two go left.
    const size_t leftCount = (count + 1) / 2;
    const bool left = index < leftCount;
    // Each side counts inwards from its own edge: with four cards, indices 0 and 3 lie 156 from
    // it, 1 and 2 lie 404, which keeps the cards in order from left to right.
    const float fromSide =
        kCornerInset + kCardSize.x * 0.5f + kCardPitch * static_cast<float>(left ? index : count - 1 - index);
    Ui::Landscape(face, {{left ? 0.0f : 1.0f, 0.5f}, {left ? fromSide : -fromSide, 0}, kCardSize});
    platform::Transform& f = face.transform();
    auto& button = face.gameObject().AddComponent<platform::Button>();
    auto& upgrade = face.gameObject().AddComponent<UpgradeButton>();
    upgrade.upgradeData = data;
    upgrade.button = button;

    upgrade.NameOfUpgradeText =
        Ui::Label(f, "Name", {{0.5f, 1.0f}, {0, -36}, {224, 56}}, data->UpgradeName, 36);
    upgrade.NameOfUpgradeText->bestFit = true;
    upgrade.NameOfUpgradeText->maxSize = 36.0f;
    upgrade.Icon = Ui::Icon(f, "Icon", {{0.5f, 0.5f}, {0, 22}, {118, 118}}, platform::UiIcon::Lock);
    // Inside the card's corner, over the icon's: a badge hanging out of the card would leave the
    // screen on the last card.
    platform::Image& badge = Ui::Panel(f, "LevelBadge", {{1.0f, 1.0f}, {-8, -70}, {110, 58}, {1.0f, 1.0f}},
                                       Palette::StairGate, 29);
    badge.raycastTarget = false;
    Ui::Label(badge.transform(), "Lv", {{0.0f, 0.5f}, {28, 2}, {44, 50}}, "LV", 28);
    upgrade.LevelText =
        Ui::Label(badge.transform(), "LevelText", {{1.0f, 0.5f}, {-32, 2}, {56, 56}}, "1", 38);

    platform::Image& price =
        Ui::Panel(f, "PriceArea", {{0.5f, 0.0f}, {0, 46}, {204, 74}}, Palette::Button, 37);
    price.raycastTarget = false;
    Ui::Icon(price.transform(), "Coin", {{0.0f, 0.5f}, {36, 0}, {54, 54}}, platform::UiIcon::Coin);
    upgrade.moneyText = Ui::Label(price.transform(), "Price", {{0.5f, 0.5f}, {22, 2}, {140, 70}}, "0", 44);
    upgrade.priceArea = price.gameObject();
    platform::Image& max =
        Ui::Panel(f, "MaxArea", {{0.5f, 0.0f}, {0, 46}, {204, 74}}, Palette::ButtonDisabled, 37);
    max.raycastTarget = false;
    Ui::Label(max.transform(), "Max", {{0.5f, 0.5f}, {0, 2}, {200, 70}}, "MAX", 44);
    // Has the price's place and size, so it starts hidden and only one of the two shows.
    max.gameObject().SetActive(false);
    upgrade.maxArea = max.gameObject();

    platform::Image& gray = Ui::Panel(f, "GrayFilter", {{0.5f, 0.5f}, {0, 0}, {232, 320}},
                                      glm::vec4(0.25f, 0.27f, 0.29f, 0.55f), 36);
    // The filter covers the whole face, which carries the button; as a raycast target it would
    // take the clicks meant for it.
    gray.raycastTarget = false;
    upgrade.grayFilter = gray.gameObject();

    // The listener keeps a Ref that it can test at each click, which a plain C++ reference would
    // not allow.
    platform::Ref<UpgradeButton> ref(upgrade);
    button.onClick.AddPersistentListener(upgrade, [ref] {
        if (ref) ref->HandleLevelUp();
    });
    upgrade.OnUpgrade.AddPersistentListener(upgrade, [number] { ApplyToRunner(number); });
}

}  // namespace

Records ReadUpgradeRecords(const platform::Resources& resources, std::vector<std::string>& faults) {
    Records records;
    for (const char* name : kUpgrades) {
        std::string error;
        std::optional<UpgradeData> data = UpgradeData::Load(resources, std::string("Upgrade") + name, error);
        // A record that fails to load is logged, reported to the caller through faults and
        // skipped, so the list can be shorter than kUpgrades.
        if (!data) {
            platform::Log::Error("upgrade \"{}\" left out of the shop: {}", name, error);
            faults.push_back(error);
            continue;
        }
        data->iconSprite = UpgradeIcon(data->Icon);
        records.push_back(std::make_shared<const UpgradeData>(std::move(*data)));
    }
    return records;
}

void BuildShop(platform::Transform& group) {
    const GameRecords* game = SceneRecords::Of(group.scene());
    if (!game) return;
    const Records& records = game->upgrades;
    for (size_t i = 0; i < records.size(); ++i) {
        // Matched by name, since a skipped record shifts the places: without Range, Income sits at
        // index 1 but keeps number 2. An unknown name gets -1, which never sets off the height
        // rise.
        const auto it = std::find(kUpgrades.begin(), kUpgrades.end(), records[i]->UpgradeName);
        const int number = it == kUpgrades.end() ? -1 : static_cast<int>(it - kUpgrades.begin());
        BuildButton(group, records[i], number, i, records.size());
    }
}

}  // namespace content
