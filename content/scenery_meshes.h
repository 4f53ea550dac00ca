#pragma once
// The shapes of the scenery, each in the styles the levels' looks choose from. Pillars have their
// top at the origin, are 1 across before scaling and carry their two tones in their vertices;
// distant shapes are unit shapes centred on the origin, coloured by their material.
#include <glm/glm.hpp>
#include <memory>

namespace platform {
class Mesh;
}

namespace content {

enum class PillarStyle {
    Rounded,  // a soft column with a grassy dome
    Tower,    // a square tower with a flat cap
    Crystal,  // a six-sided column with a pointed ice tip
    Palm,     // a slim trunk under a wide, flat crown
};

enum class DistantStyle {
    Hills,  // rolling domes
    Mesas,  // flat-topped buttes
    Peaks,  // pointed mountains
};

std::shared_ptr<platform::Mesh> PillarMesh(PillarStyle style, const glm::vec4& body, const glm::vec4& crown);
const std::shared_ptr<platform::Mesh>& DistantMesh(DistantStyle style);
// A puffy cloud from a few overlapping spheres, white in its vertices.
const std::shared_ptr<platform::Mesh>& CloudMesh();

}  // namespace content
