/*
 * Keeps seven surroundings as constant rows and turns a level index into one of them. A row holds
 * only plain values: tones, fog distances, a cloud flag and style choices. The meshes come in when
 * LookOf copies a row into a scenery look and asks for the shapes its styles name. Row order
 * matters, because the level index counts through the rows.
 */
#include "content/level_themes.h"

#include <array>

#include "content/palette.h"

namespace content {
namespace {

namespace P = Palette;

// Clear days see far; dusk, night and snow close in.
const std::array<LevelTheme, 7> kThemes = {{
    {"meadow", P::SkyTop, P::SkyBottom, 60.0f, 170.0f, P::Land, P::Hill, P::HillFar, P::Cloud, true,
     DistantStyle::Hills, PillarStyle::Rounded, P::PillarBody, P::PillarTop},
    {"dusk", P::Dusk::SkyTop, P::Dusk::SkyBottom, 50.0f, 150.0f, P::Dusk::Land, P::Dusk::Near, P::Dusk::Far,
     P::Dusk::Cloud, true, DistantStyle::Hills, PillarStyle::Tower, P::Dusk::PillarBody,
     P::Dusk::PillarCrown},
    {"canyon", P::Canyon::SkyTop, P::Canyon::SkyBottom, 70.0f, 190.0f, P::Canyon::Land, P::Canyon::Near,
     P::Canyon::Far, P::Canyon::Cloud, false, DistantStyle::Mesas, PillarStyle::Tower, P::Canyon::PillarBody,
     P::Canyon::PillarCrown},
    {"snow", P::Snow::SkyTop, P::Snow::SkyBottom, 45.0f, 145.0f, P::Snow::Land, P::Snow::Near, P::Snow::Far,
     P::Snow::Cloud, true, DistantStyle::Peaks, PillarStyle::Crystal, P::Snow::PillarBody,
     P::Snow::PillarCrown},
    {"lagoon", P::Lagoon::SkyTop, P::Lagoon::SkyBottom, 65.0f, 180.0f, P::Lagoon::Land, P::Lagoon::Near,
     P::Lagoon::Far, P::Lagoon::Cloud, true, DistantStyle::Hills, PillarStyle::Palm, P::Lagoon::PillarBody,
     P::Lagoon::PillarCrown},
    {"night", P::Night::SkyTop, P::Night::SkyBottom, 45.0f, 150.0f, P::Night::Land, P::Night::Near,
     P::Night::Far, P::Night::Cloud, false, DistantStyle::Peaks, PillarStyle::Rounded, P::Night::PillarBody,
     P::Night::PillarCrown},
    {"candy", P::Candy::SkyTop, P::Candy::SkyBottom, 55.0f, 165.0f, P::Candy::Land, P::Candy::Near,
     P::Candy::Far, P::Candy::Cloud, true, DistantStyle::Hills, PillarStyle::Palm, P::Candy::PillarBody,
     P::Candy::PillarCrown},
}};

}  // namespace

std::span<const LevelTheme> LevelThemes() {
    // The span views the static table without copying it, so it stays valid after the call.
    return kThemes;
}

const LevelTheme& ThemeOfLevel(int levelIndex) {
    // Tested before the cast, which would turn a negative index into a huge one: with a 64-bit
    // size_t, -1 would land on row 1, dusk.
    if (levelIndex < 0) return kThemes[0];
    // Wraps after the last row: index 6 is candy, 7 % 7 = 0 is the meadow again and 9 % 7 = 2 is
    // the canyon.
    return kThemes[static_cast<size_t>(levelIndex) % kThemes.size()];
}

Quenmark::CORE::SceneryLook LookOf(const LevelTheme& theme) {
    Quenmark::CORE::SceneryLook look;
    look.skyTop = theme.skyTop;
    look.skyBottom = theme.skyBottom;
    look.fogStart = theme.fogStart;
    look.fogEnd = theme.fogEnd;
    look.land = theme.land;
    look.distantNear = theme.distantNear;
    look.distantFar = theme.distantFar;
    look.cloud = theme.cloud;
    look.clouds = theme.clouds;
    look.distant = DistantMesh(theme.distant);
    // Pillar tones are handed to the mesh call, whereas the distant mesh gets only its style and
    // its two tones travel as fields of the look.
    look.pillar = PillarMesh(theme.pillar, theme.pillarBody, theme.pillarCrown);
    return look;
}

}  // namespace content
