#pragma once
// Turns a built game scene into a map of its level on one page: the track is cut into columns of
// about 60 m laid side by side (the start at the bottom of the first, +z up each column), each
// seen straight down by its own orthographic camera. Beside the track a gutter lists every level
// object (index, template and its key value) joined to it by a leader; a metre grid with z labels
// every 5 m, the lanes and capacities of each stair machine, a line from each stair gate to its
// machine, and the slides, paths and turning room of what moves are drawn over the track. The
// finish is a marker, not its whole row; the UI and the runner's own texts are hidden. Nothing is
// played; moving parts stay where they start.
#include <glm/vec2.hpp>

namespace platform {
class Scene;
}

namespace content {

struct LevelMapView {
    glm::ivec2 size{0, 0};  // pixels of the page to render
    float zMin = 0.0f;      // the stretch of track shown, over all columns
    float zMax = 0.0f;
    int columns = 0;
    float columnLength = 0.0f;    // metres of track per column
    float pixelsPerMetre = 0.0f;  // the same in every column
    float labelPixels = 0.0f;     // em height of the smallest label, pixels
};

LevelMapView PrepareLevelMap(platform::Scene& scene);

}  // namespace content
