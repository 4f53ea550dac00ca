/*
 * Builds the scenery's meshes by placing primitives and merging them into one mesh with a colour
 * per part. Pillars are built anew for each call because their colours are arguments, while
 * distant shapes and the cloud are made once, kept in function statics and handed out by
 * reference. Users of those share one mesh, so an edit to it would show everywhere.
 */
#include "content/scenery_meshes.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/mesh.h"

namespace content {
namespace {

constexpr float kPillarHeight = 12.0f;

// Scales the part about its own centre first and moves it afterwards, so offsets are in final
// units: a puff placed at x = -1.5 stays there whatever its scale.
glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
}

}  // namespace

std::shared_ptr<platform::Mesh> PillarMesh(PillarStyle style, const glm::vec4& body, const glm::vec4& crown) {
    const glm::vec3 one(1.0f);
    // The column is centred on its own origin, so dropping it by half its height, 6, makes it span
    // y = -12 to 0.
    const glm::vec3 columnAt(0.0f, -kPillarHeight * 0.5f, 0.0f);
    std::shared_ptr<platform::Mesh> m;
    // The switch alone fills m, which is used right after it; a new style needs its own case here.
    switch (style) {
        case PillarStyle::Rounded:
            // The dome's radius, 0.5 * 1.06 = 0.53, matches the collar below it, so the two meet
            // without a step. It rises 0.225 above the origin.
            m = platform::Mesh::Merge({
                {platform::Mesh::Cylinder(0.5f, kPillarHeight, 20), Place(columnAt, one), body},
                {platform::Mesh::Cylinder(0.53f, 0.45f, 20), Place({0.0f, -0.2f, 0.0f}, one), crown},
                {platform::Mesh::Sphere(0.5f, 20, 12), Place({0.0f, 0.0f, 0.0f}, {1.06f, 0.45f, 1.06f}),
                 crown},
            });
            break;
        case PillarStyle::Tower:
            // The cap spans y = -0.3 to 0.1 and the smaller block 0.025 to 0.275; the overlap
            // leaves no gap between them.
            m = platform::Mesh::Merge({
                {platform::Mesh::RoundedCube({0.85f, kPillarHeight, 0.85f}, 0.08f), Place(columnAt, one),
                 body},
                {platform::Mesh::RoundedCube({1.0f, 0.4f, 1.0f}, 0.1f), Place({0.0f, -0.1f, 0.0f}, one),
                 crown},
                {platform::Mesh::RoundedCube({0.5f, 0.25f, 0.5f}, 0.08f), Place({0.0f, 0.15f, 0.0f}, one),
                 crown},
            });
            break;
        case PillarStyle::Crystal:
            // Column and tip both have six sides so that their edges line up.
            m = platform::Mesh::Merge({
                {platform::Mesh::Cylinder(0.5f, kPillarHeight, 6), Place(columnAt, one), body},
                {platform::Mesh::Cone(0.52f, 0.9f, 6), Place({0.0f, -0.15f, 0.0f}, one), crown},
            });
            break;
        case PillarStyle::Palm:
            // The crown is 0.5 * 1.4 * 2 = 1.4 across, wider than the other styles at equal scale.
            m = platform::Mesh::Merge({
                {platform::Mesh::Cylinder(0.22f, kPillarHeight, 12), Place(columnAt, one), body},
                {platform::Mesh::Sphere(0.5f, 20, 10), Place({0.0f, -0.1f, 0.0f}, {1.4f, 0.4f, 1.4f}), crown},
                {platform::Mesh::Sphere(0.5f, 16, 8), Place({0.0f, 0.05f, 0.0f}, {0.7f, 0.3f, 0.7f}), crown},
            });
            break;
    }
    m->name = "Pillar";
    return m;
}

const std::shared_ptr<platform::Mesh>& DistantMesh(DistantStyle style) {
    // The first call for any style builds both mesas and peaks. At equal scale a peak stands 2.2
    // times as high as a mesa.
    static const std::shared_ptr<platform::Mesh> mesas = [] {
        auto m = platform::Mesh::Cylinder(0.5f, 1.0f, 10);
        m->name = "Mesa";
        return m;
    }();
    static const std::shared_ptr<platform::Mesh> peaks = [] {
        auto m = platform::Mesh::Cone(0.5f, 2.2f, 8);
        m->name = "Peak";
        return m;
    }();
    switch (style) {
        case DistantStyle::Mesas:
            return mesas;
        case DistantStyle::Peaks:
            return peaks;
        case DistantStyle::Hills:
            break;
    }
    // Hills use the built-in sphere, flattened by the scale of the object that shows it.
    return platform::Mesh::Builtin(platform::PrimitiveType::Sphere);
}

const std::shared_ptr<platform::Mesh>& CloudMesh() {
    static const std::shared_ptr<platform::Mesh> mesh = [] {
        // One sphere serves all four puffs; their union runs from x = -2.6 to 2.8.
        std::shared_ptr<const platform::Mesh> puff = platform::Mesh::Sphere(0.5f, 16, 10);
        const glm::vec4 white(1.0f);
        auto m = platform::Mesh::Merge({
            {puff, Place({0.0f, 0.0f, 0.0f}, {3.2f, 1.6f, 2.4f}), white},
            {puff, Place({-1.5f, -0.2f, 0.3f}, {2.2f, 1.2f, 1.8f}), white},
            {puff, Place({1.6f, -0.25f, -0.2f}, {2.4f, 1.1f, 1.9f}), white},
            {puff, Place({0.4f, 0.5f, 0.2f}, {1.8f, 1.3f, 1.5f}), white},
        });
        m->name = "Cloud";
        return m;
    }();
    return mesh;
}

}  // namespace content
