/*
 * Turns 24-bit hex numbers into float RGBA constants that track, gates, enemies, UI and scenery
 * share by name. The tones directly in Palette serve the general game and the meadow; each nested
 * namespace repeats the same eight scenery names for one other surrounding. The theme table picks
 * its rows from these sets by qualified name, so a tone missing from a nested set fails to compile
 * instead of falling back to the meadow's. Several tones have more than one user, so a change can
 * show in unrelated places.
 */
#pragma once
// The game's one palette: every authored colour comes from here.
#include <glm/glm.hpp>

namespace content::Palette {

// Shifts and masks out one byte per channel and scales 0 to 255 onto 0 to 1. For 0x6EC6FF the
// bytes are 110, 198 and 255, giving about 0.43, 0.78 and 1.0. Bits above the low 24 are ignored,
// so opacity has to come through `alpha`.
constexpr glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline constexpr glm::vec4 SkyTop = Hex(0x6EC6FF);
inline constexpr glm::vec4 SkyBottom = Hex(0xFFD9E8);
// Also the tone of the runner's head, so the two change together.
inline constexpr glm::vec4 Track = Hex(0xF4EDE4);
inline constexpr glm::vec4 SideRail = Hex(0xC9B8A8);
inline constexpr glm::vec4 Conveyor = Hex(0x5B6573);
inline constexpr glm::vec4 ConveyorChevron = Hex(0xFFC93C);
// The gate tones carry alpha 0.55. Users that need a solid colour, such as the speed pads and the
// weapon bar's fill, replace the alpha with 1 and keep the rest.
inline constexpr glm::vec4 GatePositive = Hex(0x2ED573, 0.55f);
inline constexpr glm::vec4 GateNegative = Hex(0xFF4757, 0.55f);
// Made opaque, this is also the steel of the obstacles' saws, as the negative tone is their hazard
// colour.
inline constexpr glm::vec4 GateLocked = Hex(0x9AA5B1, 0.55f);
inline constexpr glm::vec4 StairGate = Hex(0xFF9F1C);
inline constexpr glm::vec4 Stair = Hex(0xFFB347);
inline constexpr glm::vec4 StairEdge = Hex(0xE07B00);
// Weapon icons blend from this green through the yellow to the purple as the tier grows: tier / 13
// below 0.5 mixes the first pair, from 0.5 on the second.
inline constexpr glm::vec4 BlockGreen = Hex(0x3DDC84);
inline constexpr glm::vec4 BlockYellow = Hex(0xFFD23F);
inline constexpr glm::vec4 BlockPurple = Hex(0xA66CFF);
// Equal to the conveyor chevrons' tone but a separate constant, so recolouring one leaves the
// other alone.
inline constexpr glm::vec4 Money = Hex(0xFFC93C);
inline constexpr glm::vec4 MoneyOutline = Hex(0x8A5A00);
inline constexpr glm::vec4 Enemy = Hex(0xE84393);
// The enemies' other tones: a lighter head and horns, a darker brute, the darkest legs and outline.
inline constexpr glm::vec4 EnemyLight = Hex(0xF78FBF);
inline constexpr glm::vec4 EnemyDark = Hex(0xC2306F);
inline constexpr glm::vec4 EnemyDeep = Hex(0x7A1646);
inline constexpr glm::vec4 HitFlash = Hex(0xFFFFFF);
inline constexpr glm::vec4 Dead = Hex(0x505050);
inline constexpr glm::vec4 Panel = Hex(0x1E272E, 0.85f);
// Also the runner's shirt and sleeves.
inline constexpr glm::vec4 Button = Hex(0x00B894);
inline constexpr glm::vec4 ButtonDisabled = Hex(0x636E72);
inline constexpr glm::vec4 TextLight = Hex(0xFFFFFF);
// The panel's tone at full opacity; the runner's legs, the saws' slots and the weapon icons' rims
// use it too.
inline constexpr glm::vec4 TextOutline = Hex(0x1E272E);

// Scenery below and beside the raised track: soft, light tones so the track stays the brightest
// thing on screen.
inline constexpr glm::vec4 PillarBody = Hex(0xFFE1D0);
// Fills the role that PillarCrown has in the nested sets, as Hill and HillFar do for Near and Far.
inline constexpr glm::vec4 PillarTop = Hex(0x9FE2B4);
inline constexpr glm::vec4 Hill = Hex(0xB2E0AC);
inline constexpr glm::vec4 HillFar = Hex(0xC6E6D6);
inline constexpr glm::vec4 Cloud = Hex(0xFFFFFF);
inline constexpr glm::vec4 Land = Hex(0xCFE9C6);

// The levels' other surroundings, one set each (the meadow is the tones above). The far sky
// colour is also the fog, so the track's far end melts into it.
namespace Dusk {
inline constexpr glm::vec4 SkyTop = Hex(0x6A5ACD);
inline constexpr glm::vec4 SkyBottom = Hex(0xFFC2A1);
inline constexpr glm::vec4 Land = Hex(0xE9B9A6);
inline constexpr glm::vec4 Near = Hex(0xC98FB5);
inline constexpr glm::vec4 Far = Hex(0xDDAFC4);
inline constexpr glm::vec4 Cloud = Hex(0xFFD9E3);
inline constexpr glm::vec4 PillarBody = Hex(0xFFE3D3);
inline constexpr glm::vec4 PillarCrown = Hex(0xFF8FA3);
}  // namespace Dusk
namespace Canyon {
inline constexpr glm::vec4 SkyTop = Hex(0x62C4F0);
inline constexpr glm::vec4 SkyBottom = Hex(0xFFE8C2);
inline constexpr glm::vec4 Land = Hex(0xF1CF94);
inline constexpr glm::vec4 Near = Hex(0xE39A5E);
inline constexpr glm::vec4 Far = Hex(0xEDB985);
// The canyon's theme row switches clouds off, yet this tone is still copied into the look.
inline constexpr glm::vec4 Cloud = Hex(0xFFFFFF);
inline constexpr glm::vec4 PillarBody = Hex(0xF3C58C);
inline constexpr glm::vec4 PillarCrown = Hex(0xD7773F);
}  // namespace Canyon
namespace Snow {
inline constexpr glm::vec4 SkyTop = Hex(0x8FD3FF);
inline constexpr glm::vec4 SkyBottom = Hex(0xEAF6FF);
inline constexpr glm::vec4 Land = Hex(0xF5FAFF);
inline constexpr glm::vec4 Near = Hex(0xCFE6F7);
// Darker than Near in every channel, the reverse of the other sets, where the far tone is the
// lighter one.
inline constexpr glm::vec4 Far = Hex(0xB9DAF2);
inline constexpr glm::vec4 Cloud = Hex(0xFFFFFF);
inline constexpr glm::vec4 PillarBody = Hex(0xE4F2FF);
inline constexpr glm::vec4 PillarCrown = Hex(0x6EC1F5);
}  // namespace Snow
namespace Night {
inline constexpr glm::vec4 SkyTop = Hex(0x1B2457);
inline constexpr glm::vec4 SkyBottom = Hex(0x56609E);
// Land, Near, Far and SkyBottom brighten in that order in every channel, so shapes step towards
// the fog tone with distance.
inline constexpr glm::vec4 Land = Hex(0x323C6E);
inline constexpr glm::vec4 Near = Hex(0x414E88);
inline constexpr glm::vec4 Far = Hex(0x4B5994);
inline constexpr glm::vec4 Cloud = Hex(0x7C88C4);
inline constexpr glm::vec4 PillarBody = Hex(0x5A6AA8);
inline constexpr glm::vec4 PillarCrown = Hex(0xFFD36E);
}  // namespace Night
namespace Lagoon {
inline constexpr glm::vec4 SkyTop = Hex(0x3FC1EC);
inline constexpr glm::vec4 SkyBottom = Hex(0xCBF5EE);
inline constexpr glm::vec4 Land = Hex(0x5CCFCB);
inline constexpr glm::vec4 Near = Hex(0x7ACF8C);
inline constexpr glm::vec4 Far = Hex(0x96DDA2);
inline constexpr glm::vec4 Cloud = Hex(0xFFFFFF);
inline constexpr glm::vec4 PillarBody = Hex(0xC8976A);
// Lagoon and candy both use the palm pillar style, so the body and crown tones are what set their
// pillars apart.
inline constexpr glm::vec4 PillarCrown = Hex(0x45C465);
}  // namespace Lagoon
namespace Candy {
inline constexpr glm::vec4 SkyTop = Hex(0xFF9ACB);
inline constexpr glm::vec4 SkyBottom = Hex(0xFFF2CC);
inline constexpr glm::vec4 Land = Hex(0xFFD4E9);
inline constexpr glm::vec4 Near = Hex(0xC6A4FF);
inline constexpr glm::vec4 Far = Hex(0xDAC4FF);
inline constexpr glm::vec4 Cloud = Hex(0xFFFFFF);
inline constexpr glm::vec4 PillarBody = Hex(0xFFFFFF);
inline constexpr glm::vec4 PillarCrown = Hex(0xFF6FB1);
}  // namespace Candy

}  // namespace content::Palette
