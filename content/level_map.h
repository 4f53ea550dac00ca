#pragma once
// Turns a built game scene into a map of its level: the main camera looks straight down on the
// whole track (orthographic, +z up the picture), the UI is hidden, and a metre grid with z
// labels every 5 m is laid over the track. Nothing is played; moving parts stay where they start.
#include <glm/vec2.hpp>

namespace platform {
class Scene;
}

namespace content {

struct LevelMapView {
    glm::ivec2 size{0, 0};  // pixels of the picture to render
    float zMin = 0.0f;      // the stretch of track shown
    float zMax = 0.0f;
};

// `maxHeight` caps the picture's height in pixels; a long level gets fewer pixels per metre.
LevelMapView PrepareLevelMap(platform::Scene& scene, int maxHeight = 8192);

}  // namespace content
