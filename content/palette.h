#pragma once
// The game's one palette: every authored colour comes from here.
#include <glm/glm.hpp>

namespace content::Palette {

constexpr glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

inline constexpr glm::vec4 SkyTop = Hex(0x6EC6FF);
inline constexpr glm::vec4 SkyBottom = Hex(0xFFD9E8);
inline constexpr glm::vec4 Track = Hex(0xF4EDE4);
inline constexpr glm::vec4 SideRail = Hex(0xC9B8A8);
inline constexpr glm::vec4 Conveyor = Hex(0x5B6573);
inline constexpr glm::vec4 ConveyorChevron = Hex(0xFFC93C);
inline constexpr glm::vec4 GatePositive = Hex(0x2ED573, 0.55f);
inline constexpr glm::vec4 GateNegative = Hex(0xFF4757, 0.55f);
inline constexpr glm::vec4 GateLocked = Hex(0x9AA5B1, 0.55f);
inline constexpr glm::vec4 StairGate = Hex(0xFF9F1C);
inline constexpr glm::vec4 Stair = Hex(0xFFB347);
inline constexpr glm::vec4 StairEdge = Hex(0xE07B00);
inline constexpr glm::vec4 BlockGreen = Hex(0x3DDC84);
inline constexpr glm::vec4 BlockYellow = Hex(0xFFD23F);
inline constexpr glm::vec4 BlockPurple = Hex(0xA66CFF);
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
inline constexpr glm::vec4 Button = Hex(0x00B894);
inline constexpr glm::vec4 ButtonDisabled = Hex(0x636E72);
inline constexpr glm::vec4 TextLight = Hex(0xFFFFFF);
inline constexpr glm::vec4 TextOutline = Hex(0x1E272E);

// Scenery below and beside the raised track: soft, light tones so the track stays the brightest
// thing on screen.
inline constexpr glm::vec4 PillarBody = Hex(0xFFE1D0);
inline constexpr glm::vec4 PillarTop = Hex(0x9FE2B4);
inline constexpr glm::vec4 Hill = Hex(0xB2E0AC);
inline constexpr glm::vec4 HillFar = Hex(0xC6E6D6);
inline constexpr glm::vec4 Cloud = Hex(0xFFFFFF);

}  // namespace content::Palette
