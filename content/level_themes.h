#pragma once
// The looks of the levels' surroundings, chosen by level index so that neighbouring levels never
// look alike: sky and fog, land, distant shapes, clouds and the pillars' style and tones.
#include <glm/glm.hpp>
#include <span>

#include "content/scenery_meshes.h"
#include "scenery/scenery_look.h"

namespace content {

struct LevelTheme {
    const char* name;
    glm::vec4 skyTop, skyBottom;
    float fogStart, fogEnd;
    glm::vec4 land, distantNear, distantFar, cloud;
    bool clouds;
    DistantStyle distant;
    PillarStyle pillar;
    glm::vec4 pillarBody, pillarCrown;
};

// Every theme, the meadow first.
std::span<const LevelTheme> LevelThemes();
// The theme of the level at `levelIndex` (the themes in turn; the meadow for no level, below 0).
const LevelTheme& ThemeOfLevel(int levelIndex);
// The scenery's look for `theme`, with its meshes.
Quenmark::CORE::SceneryLook LookOf(const LevelTheme& theme);

}  // namespace content
