#pragma once
// How a level's surroundings look: the sky and its fog, the land far below the track, the
// distant shapes, the clouds and the pillars beside the track.
#include <glm/glm.hpp>
#include <memory>

namespace platform {
class Mesh;
}

namespace Quenmark::CORE {

struct SceneryLook {
    glm::vec4 skyTop{1.0f};
    // Also the fog's colour and the camera's clear colour, so the far end melts into the sky.
    glm::vec4 skyBottom{1.0f};
    float fogStart = 60.0f;
    float fogEnd = 170.0f;
    glm::vec4 land{1.0f};
    // The distant shapes alternate between a near and a far tone.
    glm::vec4 distantNear{1.0f};
    glm::vec4 distantFar{1.0f};
    glm::vec4 cloud{1.0f};
    bool clouds = true;
    // Shown by every distant shape (a unit shape centred on its origin) and every pillar (its
    // top at its origin, its colours in its vertices); none keeps the current mesh.
    std::shared_ptr<platform::Mesh> distant;
    std::shared_ptr<platform::Mesh> pillar;
};

}  // namespace Quenmark::CORE
