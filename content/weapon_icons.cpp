/*
 * Draws the weapon icons in code instead of loading pictures. Each gun is a function that gives,
 * for one point of the icon square, the distance to its silhouette, built by joining and cutting
 * simple shapes. WeaponIcon clamps the tier, looks in a static cache and, on a miss, hands
 * UiIcons::Draw a callback that goes through Shape to the matching gun function, with the fill
 * from TierColor. The gun functions keep no state, so the cache is the only thing that lasts
 * between calls.
 */
#include "content/weapon_icons.h"

#include <algorithm>
#include <array>

#include "combat/weapons.h"
#include "content/palette.h"
#include "platform/render/texture.h"
#include "platform/ui/icons.h"

namespace content {
namespace {

using glm::vec2;
using namespace platform::IconShape;

// Each gun points right, its grip down, inside the -1..1 square with room for the outline.
float Revolver(vec2 p) {
    // Box takes the offset from its centre, then half sizes: this barrel spans x -0.08 to 0.64 and
    // y 0.12 to 0.28. The drum reaches x 0.08, so the two overlap and join without a seam.
    const float barrel = Box(p - vec2(0.28f, 0.2f), {0.36f, 0.08f}, 0.03f);
    const float drum = Circle(p - vec2(-0.12f, 0.14f), 0.2f);
    const float frame = Box(p - vec2(-0.2f, 0.2f), {0.22f, 0.13f}, 0.05f);
    const float grip = Polygon(p, {{-0.42f, 0.12f}, {-0.2f, 0.1f}, {-0.34f, -0.46f}, {-0.62f, -0.4f}});
    const float hammer = Box(p - vec2(-0.42f, 0.36f), {0.06f, 0.07f}, 0.02f);
    return Union(Union(Union(barrel, drum), Union(frame, grip)), hammer);
}
float Deagle(vec2 p) {
    const float slide = Box(p - vec2(0.02f, 0.22f), {0.62f, 0.17f}, 0.04f);
    const float grip = Polygon(p, {{-0.5f, 0.08f}, {-0.16f, 0.08f}, {-0.26f, -0.56f}, {-0.6f, -0.5f}});
    // A ring made by cutting a smaller box out of a larger one. The hole ends at y 0.04 and the
    // slide starts at 0.05, so the ring's top edge merges into the slide and only the loop below
    // it shows.
    const float guard = Subtract(Box(p - vec2(0.0f, -0.04f), {0.18f, 0.12f}, 0.08f),
                                 Box(p - vec2(0.0f, -0.02f), {0.1f, 0.06f}, 0.04f));
    return Union(Union(slide, grip), guard);
}
float WingPistol(vec2 p) {
    const float body = Box(p - vec2(0.05f, 0.12f), {0.5f, 0.13f}, 0.06f);
    const float grip = Polygon(p, {{-0.4f, 0.0f}, {-0.1f, 0.0f}, {-0.22f, -0.56f}, {-0.52f, -0.5f}});
    // Two swept fins above the body.
    const float wingA = Polygon(p, {{-0.3f, 0.22f}, {0.1f, 0.22f}, {-0.42f, 0.66f}});
    // Both fins start at y 0.22, a little under the body's top at 0.25, so that they grow out of
    // it rather than float above it.
    const float wingB = Polygon(p, {{0.05f, 0.22f}, {0.45f, 0.22f}, {-0.02f, 0.52f}});
    const float muzzle = Circle(p - vec2(0.58f, 0.12f), 0.14f);
    return Union(Union(Union(body, grip), Union(wingA, wingB)), muzzle);
}
float M4A1(vec2 p) {
    const float body = Box(p - vec2(-0.05f, 0.08f), {0.42f, 0.12f}, 0.03f);
    const float barrel = Box(p - vec2(0.62f, 0.12f), {0.3f, 0.04f});
    const float handguard = Box(p - vec2(0.45f, 0.08f), {0.16f, 0.09f}, 0.03f);
    // The hole's lower edge is level with the outer box's, at y 0.21, so the cut leaves an arch
    // open at the bottom: a bar from 0.29 to 0.39 on two legs 0.06 wide.
    const float handle = Subtract(Box(p - vec2(-0.05f, 0.3f), {0.2f, 0.09f}, 0.03f),
                                  Box(p - vec2(-0.05f, 0.25f), {0.14f, 0.04f}));
    const float mag = Polygon(p, {{0.0f, -0.02f}, {0.18f, -0.02f}, {0.22f, -0.48f}, {0.06f, -0.5f}});
    const float grip = Polygon(p, {{-0.3f, -0.02f}, {-0.16f, -0.02f}, {-0.24f, -0.36f}, {-0.4f, -0.34f}});
    // These corners run anticlockwise while the magazine's and the grip's run clockwise, so the
    // drawing relies on Polygon accepting either direction.
    const float stock = Polygon(p, {{-0.45f, 0.16f}, {-0.92f, 0.1f}, {-0.92f, -0.2f}, {-0.45f, -0.02f}});
    return Union(Union(Union(body, barrel), Union(handguard, handle)), Union(Union(mag, grip), stock));
}
float ShotgunMid(vec2 p) {
    const float barrels =
        Union(Box(p - vec2(0.3f, 0.18f), {0.62f, 0.05f}), Box(p - vec2(0.3f, 0.07f), {0.62f, 0.05f}));
    const float pump = Box(p - vec2(0.38f, -0.02f), {0.2f, 0.07f}, 0.04f);
    // The receiver spans y -0.04 to 0.24 and so covers the rear ends of both barrels, which lie
    // 0.01 apart and do not touch each other.
    const float receiver = Box(p - vec2(-0.3f, 0.1f), {0.16f, 0.14f}, 0.04f);
    const float stock = Polygon(p, {{-0.4f, 0.16f}, {-0.95f, 0.02f}, {-0.95f, -0.3f}, {-0.4f, -0.04f}});
    return Union(Union(barrels, pump), Union(receiver, stock));
}
float ShotgunBasic(vec2 p) {
    const float barrel = Box(p - vec2(0.3f, 0.14f), {0.62f, 0.06f});
    const float tube = Box(p - vec2(0.2f, 0.02f), {0.5f, 0.045f}, 0.04f);
    const float receiver = Box(p - vec2(-0.32f, 0.08f), {0.14f, 0.12f}, 0.03f);
    // Five corners instead of four give the stock its bend: it drops gently to x -0.7, then
    // steeply to -0.95.
    const float stock =
        Polygon(p, {{-0.42f, 0.14f}, {-0.7f, 0.0f}, {-0.95f, -0.32f}, {-0.78f, -0.4f}, {-0.42f, -0.04f}});
    return Union(Union(barrel, tube), Union(receiver, stock));
}
float Famas(vec2 p) {
    const float body = Box(p - vec2(-0.12f, 0.02f), {0.62f, 0.14f}, 0.06f);
    const float barrel = Box(p - vec2(0.66f, 0.04f), {0.2f, 0.04f});
    // The long carry handle over the whole body.
    const float handle = Subtract(Box(p - vec2(-0.05f, 0.28f), {0.5f, 0.1f}, 0.05f),
                                  Box(p - vec2(-0.05f, 0.2f), {0.42f, 0.06f}));
    const float grip = Polygon(p, {{0.1f, -0.1f}, {0.26f, -0.1f}, {0.2f, -0.46f}, {0.04f, -0.44f}});
    // Centred at x -0.45, behind the grip, which starts at 0.04; this order is what marks the
    // silhouette as a bullpup.
    const float mag = Box(p - vec2(-0.45f, -0.22f), {0.08f, 0.16f}, 0.02f);
    return Union(Union(Union(body, barrel), handle), Union(grip, mag));
}
float HandBomber(vec2 p) {
    const float tube = Box(p - vec2(0.2f, 0.14f), {0.5f, 0.2f}, 0.08f);
    // Taller than the tube by 0.06 above and below (half height 0.26 against 0.2), which makes the
    // flared mouth.
    const float muzzle = Box(p - vec2(0.72f, 0.14f), {0.08f, 0.26f}, 0.04f);
    const float grip = Polygon(p, {{-0.36f, 0.0f}, {-0.14f, 0.0f}, {-0.26f, -0.5f}, {-0.5f, -0.46f}});
    const float foregrip = Box(p - vec2(0.3f, -0.16f), {0.06f, 0.18f}, 0.04f);
    const float rear = Circle(p - vec2(-0.34f, 0.14f), 0.16f);
    return Union(Union(Union(tube, muzzle), Union(grip, foregrip)), rear);
}
float AK47(vec2 p) {
    const float body = Box(p - vec2(-0.08f, 0.1f), {0.38f, 0.1f}, 0.03f);
    const float barrel = Box(p - vec2(0.6f, 0.14f), {0.34f, 0.035f});
    const float wood = Box(p - vec2(0.4f, 0.08f), {0.14f, 0.07f}, 0.03f);
    const float sight = Box(p - vec2(0.82f, 0.22f), {0.025f, 0.07f});
    // The curved magazine: a bent band of three steps forward.
    const float mag = Polygon(
        p, {{0.02f, 0.02f}, {0.2f, 0.02f}, {0.3f, -0.3f}, {0.44f, -0.52f}, {0.28f, -0.6f}, {0.12f, -0.36f}});
    const float grip = Polygon(p, {{-0.26f, 0.02f}, {-0.12f, 0.02f}, {-0.22f, -0.34f}, {-0.38f, -0.32f}});
    // The front edge, x -0.44, lies inside the body, whose rear end is at -0.46. Moving either one
    // needs the other checked, or the stock comes loose.
    const float stock = Polygon(p, {{-0.44f, 0.18f}, {-0.95f, 0.04f}, {-0.95f, -0.24f}, {-0.44f, 0.0f}});
    return Union(Union(Union(body, barrel), Union(wood, sight)), Union(Union(mag, grip), stock));
}
float UziMid(vec2 p) {
    const float body = Box(p - vec2(0.0f, 0.2f), {0.46f, 0.17f}, 0.04f);
    const float barrel = Box(p - vec2(0.54f, 0.22f), {0.12f, 0.05f});
    // The magazine runs down through the grip.
    const float grip = Box(p - vec2(-0.02f, -0.3f), {0.12f, 0.36f}, 0.04f);
    // The hole is set 0.02 forward of the outer box, leaving 0.08 of wall at the back, where the
    // grip covers part of it, and 0.04 at the front. Its top, y 0.03, is exactly the body's
    // underside.
    const float guard = Subtract(Box(p - vec2(0.2f, -0.04f), {0.14f, 0.1f}, 0.06f),
                                 Box(p - vec2(0.22f, -0.02f), {0.08f, 0.05f}));
    const float stock = Box(p - vec2(-0.56f, 0.22f), {0.12f, 0.04f});
    return Union(Union(Union(body, barrel), Union(grip, guard)), stock);
}
float Ump45(vec2 p) {
    const float body = Box(p - vec2(0.02f, 0.14f), {0.46f, 0.14f}, 0.04f);
    const float barrel = Box(p - vec2(0.58f, 0.16f), {0.14f, 0.045f});
    const float mag = Box(p - vec2(0.16f, -0.26f), {0.09f, 0.28f}, 0.02f);
    const float grip = Polygon(p, {{-0.26f, 0.02f}, {-0.1f, 0.02f}, {-0.2f, -0.38f}, {-0.38f, -0.36f}});
    // A skeleton stock: an open frame behind the body.
    const float stock = Subtract(Box(p - vec2(-0.66f, 0.08f), {0.24f, 0.16f}, 0.04f),
                                 Box(p - vec2(-0.66f, 0.08f), {0.15f, 0.08f}));
    return Union(Union(Union(body, barrel), mag), Union(grip, stock));
}
float Mac10(vec2 p) {
    const float body = Box(p - vec2(0.0f, 0.26f), {0.36f, 0.2f}, 0.03f);
    const float barrel = Box(p - vec2(0.46f, 0.3f), {0.14f, 0.05f});
    // A long, thin magazine hanging from the grip.
    const float grip = Box(p - vec2(-0.08f, -0.34f), {0.1f, 0.46f}, 0.02f);
    // Overlaps the body by only 0.02 (its front is at x -0.34, the body's rear at -0.36), so a
    // small shift would detach it.
    const float strap = Box(p - vec2(-0.42f, 0.34f), {0.08f, 0.05f});
    return Union(Union(body, barrel), Union(grip, strap));
}
float Awm(vec2 p) {
    const float barrel = Box(p - vec2(0.4f, 0.02f), {0.56f, 0.035f});
    const float body = Box(p - vec2(-0.2f, 0.0f), {0.32f, 0.1f}, 0.03f);
    const float scope = Union(Box(p - vec2(-0.1f, 0.26f), {0.26f, 0.07f}, 0.05f),
                              Union(Box(p - vec2(-0.42f, 0.26f), {0.07f, 0.1f}, 0.03f),
                                    Box(p - vec2(0.2f, 0.26f), {0.07f, 0.1f}, 0.03f)));
    // Bridges the gap between the body's top at y 0.1 and the scope tube's underside at 0.19;
    // without it the scope would hang in the air.
    const float mount = Box(p - vec2(-0.1f, 0.14f), {0.04f, 0.06f});
    const float stock =
        Polygon(p, {{-0.5f, 0.08f}, {-0.96f, 0.06f}, {-0.96f, -0.3f}, {-0.78f, -0.3f}, {-0.5f, -0.1f}});
    // Both legs start from the same point just under the barrel and spread to x 0.4 and 0.62,
    // which gives the bipod.
    const float legs = Union(Segment(p, {0.5f, -0.02f}, {0.4f, -0.36f}, 0.05f),
                             Segment(p, {0.5f, -0.02f}, {0.62f, -0.36f}, 0.05f));
    return Union(Union(Union(barrel, body), Union(scope, mount)), Union(stock, legs));
}
float RocketLauncher(vec2 p) {
    const float tube = Box(p - vec2(-0.05f, 0.14f), {0.62f, 0.17f}, 0.05f);
    // The rocket's base at x 0.56 sits just inside the tube's front end at 0.57, so only the
    // pointed tip sticks out.
    const float rocket = Polygon(p, {{0.56f, 0.3f}, {0.98f, 0.14f}, {0.56f, -0.02f}});
    const float bell = Polygon(p, {{-0.6f, 0.3f}, {-0.98f, 0.42f}, {-0.98f, -0.14f}, {-0.6f, -0.02f}});
    const float grip = Box(p - vec2(-0.05f, -0.22f), {0.07f, 0.22f}, 0.03f);
    const float sight = Box(p - vec2(0.1f, 0.38f), {0.12f, 0.08f}, 0.03f);
    return Union(Union(Union(tube, rocket), bell), Union(grip, sight));
}

// Picks the gun by casting the tier to the enum, so the enum's values decide which icon a tier
// gets, not the order of the cases.
float Shape(int tier, vec2 p) {
    switch (static_cast<Corvane::Tools::SP_Guns::Weapons>(tier)) {
        case Corvane::Tools::SP_Guns::Weapons::REVOLVER:
            return Revolver(p);
        case Corvane::Tools::SP_Guns::Weapons::DEAGLE:
            return Deagle(p);
        case Corvane::Tools::SP_Guns::Weapons::WINGPISTOL:
            return WingPistol(p);
        case Corvane::Tools::SP_Guns::Weapons::M4A1:
            return M4A1(p);
        case Corvane::Tools::SP_Guns::Weapons::SHOTGUN_MID:
            return ShotgunMid(p);
        case Corvane::Tools::SP_Guns::Weapons::SHOTGUN_BASIC:
            return ShotgunBasic(p);
        case Corvane::Tools::SP_Guns::Weapons::FAMAS:
            return Famas(p);
        case Corvane::Tools::SP_Guns::Weapons::HANDBOMBER:
            return HandBomber(p);
        case Corvane::Tools::SP_Guns::Weapons::AK_47:
            return AK47(p);
        case Corvane::Tools::SP_Guns::Weapons::UZI_MID:
            return UziMid(p);
        case Corvane::Tools::SP_Guns::Weapons::UMP_45:
            return Ump45(p);
        case Corvane::Tools::SP_Guns::Weapons::MAC10:
            return Mac10(p);
        case Corvane::Tools::SP_Guns::Weapons::AWM:
            return Awm(p);
        case Corvane::Tools::SP_Guns::Weapons::ROCKETLAUNCHER:
            return RocketLauncher(p);
    }
    // Reached only by a value with no case. Such a huge distance puts every point far outside, so
    // the icon comes out empty. Having no default label lets compilers warn when a new weapon
    // lacks its case.
    return 1e9f;
}

glm::vec4 TierColor(int tier) {
    // Dividing by the count less one makes the last tier exactly 1. With 14 weapons, tier 6 gives
    // 0.46 and is almost yellow, tier 7 gives 0.54 and has just turned towards purple; both halves
    // meet at yellow at 0.5.
    const float f = static_cast<float>(tier) / static_cast<float>(Corvane::Tools::SP_Guns::kWeaponCount - 1);
    return f < 0.5f ? glm::mix(Palette::BlockGreen, Palette::BlockYellow, f * 2.0f)
                    : glm::mix(Palette::BlockYellow, Palette::BlockPurple, f * 2.0f - 1.0f);
}

}  // namespace

std::shared_ptr<platform::Texture> WeaponIcon(int tier) {
    constexpr int kSize = 128;
    static std::array<std::shared_ptr<platform::Texture>, Corvane::Tools::SP_Guns::kWeaponCount> icons;
    // Must come before the indexing: a negative tier cast to size_t would land far outside the
    // array.
    tier = std::clamp(tier, 0, Corvane::Tools::SP_Guns::kWeaponCount - 1);
    // A reference, so that the assignment below fills the cache slot itself. The array keeps its
    // own share of each texture, so an icon outlives the callers that drop theirs.
    auto& icon = icons[static_cast<size_t>(tier)];
    if (!icon)
        icon = platform::UiIcons::Draw([tier](vec2 p) { return Shape(tier, p); }, kSize, TierColor(tier),
                                       Palette::TextOutline, 0.08f);
    return icon;
}

}  // namespace content
