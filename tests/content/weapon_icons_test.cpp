#include "content/weapon_icons.h"

#include <gtest/gtest.h>

#include <vector>

#include "combat/weapons.h"
#include "platform/render/texture.h"

namespace {

using Corvane::Tools::SP_Guns::kWeaponCount;

// Which pixels the icon covers.
std::vector<bool> Silhouette(const platform::Texture& icon) {
    std::vector<bool> inked;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            inked.push_back(icon.GetPixel(x, y).w > 0.5f);
    return inked;
}

// Each weapon of the evolution reads as its own gun in the weapon bar: no two silhouettes are
// near copies (the bar at tier 0 showed the same pistol at both ends).
TEST(WeaponIcons, EachWeaponHasItsOwnSilhouette) {
    std::vector<std::vector<bool>> shapes;
    for (int tier = 0; tier < kWeaponCount; ++tier) {
        const auto icon = content::WeaponIcon(tier);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon, content::WeaponIcon(tier)) << "shared";
        shapes.push_back(Silhouette(*icon));
        size_t inked = 0;
        for (bool b : shapes.back())
            inked += b;
        const size_t area = shapes.back().size();
        EXPECT_GT(inked, area / 10) << "tier " << tier << ": a visible gun";
        EXPECT_LT(inked, area * 7 / 10) << "tier " << tier << ": not a block";
    }
    for (int a = 0; a < kWeaponCount; ++a)
        for (int b = a + 1; b < kWeaponCount; ++b) {
            size_t differ = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i)
                differ += shapes[a][i] != shapes[b][i];
            EXPECT_GT(differ, shapes[a].size() / 25) << "tiers " << a << " and " << b << " look alike";
        }
    // Out of range is the nearest weapon.
    EXPECT_EQ(content::WeaponIcon(-1), content::WeaponIcon(0));
    EXPECT_EQ(content::WeaponIcon(kWeaponCount), content::WeaponIcon(kWeaponCount - 1));
}

}  // namespace
