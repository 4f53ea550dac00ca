/*
 * Lays out the scenery along the track and hands it to a SceneryDresser. BuildScenery first makes
 * sure the pillar template is registered, then adds the sky, the pillar generators and the hills
 * and clouds, storing each in the dresser's lists as it is made. Positions come from fixed tables
 * and a running index, without randomness, so each run gives the same layout.
 */
#include "content/scenery_templates.h"

#include <algorithm>
#include <array>
#include <memory>

#include "content/palette.h"
#include "content/scenery_meshes.h"
#include "core/names.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/shared_meshes.h"
#include "scenery/background_manager.h"
#include "scenery/pillar_generator.h"
#include "scenery/scenery_dresser.h"

namespace content {
namespace {

// Covers the longest level with some land to spare past the finish.
constexpr float kSceneryLength = 460.0f;
// Starts behind z = 0 so the view backwards is filled too; with the length above, the scenery ends
// at z = 440.
constexpr float kSceneryStart = -20.0f;

// The meadow's pillar, shared by every pillar the template makes.
const std::shared_ptr<platform::Mesh>& MeadowPillarMesh() {
    // Built on first use and kept, so later pillars reuse it instead of merging the parts again.
    static const std::shared_ptr<platform::Mesh> mesh =
        PillarMesh(PillarStyle::Rounded, Palette::PillarBody, Palette::PillarTop);
    return mesh;
}

// Like Block, but for a mesh of the caller's choice, and it returns the renderer because the
// dresser's lists of hills take renderers.
platform::MeshRenderer& Shape(platform::Transform& parent, const char* name,
                              const std::shared_ptr<platform::Mesh>& mesh, const glm::vec3& at,
                              const glm::vec3& scale, const glm::vec4& color) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(at);
    go.transform().SetLocalScale(scale);
    auto& r = go.AddComponent<platform::MeshRenderer>();
    r.mesh = mesh;
    r.material().color = color;
    return r;
}

// Runs on the root object of each pillar made from the template; position and scale are left to
// whoever makes it.
void BuildPillar(platform::GameObject& root) {
    auto& r = root.AddComponent<platform::MeshRenderer>();
    r.mesh = MeadowPillarMesh();
    r.material().color = glm::vec4(1.0f);  // the vertex colours carry the two tones
}

// Full colour near the ground, easing to a deeper sky as the camera climbs high.
float SkyStrength(float h) {
    if (h <= 0.3f) return 1.0f;
    // Falls in a straight line from 1 at h = 0.3 to 0.7 at h = 2, where the floor takes over; h =
    // 1.15 gives 0.85.
    return std::max(0.7f, 1.0f - (h - 0.3f) * (0.3f / 1.7f));
}

Quenmark::CORE::BackgroundManager& BuildBackground(platform::Scene& scene) {
    platform::GameObject& go = scene.CreateGameObject("Background");
    auto& background = go.AddComponent<Quenmark::CORE::BackgroundManager>();
    // Uses the skybox held by the scene's render settings, so that one must be in place before
    // this runs.
    background.skybox = platform::RenderSettings::Of(scene).skybox;
    background.topColor = Palette::SkyTop;
    background.bottomColor = Palette::SkyBottom;
    background.skySpaceBlend = SkyStrength;
    return background;
}

// Small clusters of pillars either side of the track, staggered so the sides never mirror.
void BuildPillars(platform::Scene& scene, Quenmark::CORE::SceneryDresser& dresser) {
    platform::GameObject& pillars = scene.CreateGameObject("Pillars");
    constexpr std::array<float, 4> kOut = {10.5f, 13.0f, 11.5f, 14.5f};
    constexpr float kEvery = 21.0f;
    int index = 0;
    // With a step of 21 this makes 22 rows, the last at z = 421, each with one generator per side.
    for (float z = kSceneryStart; z < kSceneryStart + kSceneryLength; z += kEvery, ++index) {
        for (float side : {-1.0f, 1.0f}) {
            // The right side reads the table two entries ahead: row 0 stands 10.5 out on the left
            // and 11.5 on the right, row 1 13 and 14.5.
            const float out = kOut[(index + (side > 0.0f ? 2 : 0)) % kOut.size()];
            // Right-hand clusters sit half a step further on, so the first pair is at z = -20 and
            // -9.5.
            const float along = z + (side > 0.0f ? kEvery * 0.5f : 0.0f);
            platform::GameObject& g = scene.CreateGameObject("PillarGenerator", &pillars.transform());
            // Crowns between the track surface and the land, however deep a pillar sinks.
            g.transform().SetLocalPosition({side * out, -0.4f, along});
            auto& generator = g.AddComponent<Corvane::PillarGenerator>();
            // The generator gets only the template's name, which is why BuildScenery checks the
            // registration before it calls this.
            generator.Pillar = Corvane::Core::Templates::Pillar;
            generator.bounds = {2.0f, 0.0f, 5.0f};
            dresser.pillars.emplace_back(generator);
        }
    }
}

// Rolling hills far out and clouds drifting below the track, both fading into the fog.
void BuildDistantShapes(platform::Scene& scene, Quenmark::CORE::SceneryDresser& dresser) {
    platform::GameObject& distant = scene.CreateGameObject("Distant");
    platform::Transform& t = distant.transform();
    const std::shared_ptr<platform::Mesh>& hill = platform::Mesh::Builtin(platform::PrimitiveType::Sphere);
    constexpr std::array<float, 3> kHillOut = {38.0f, 46.0f, 42.0f};
    constexpr std::array<float, 3> kHillSize = {26.0f, 34.0f, 30.0f};
    int index = 0;
    // Goes 60 units beyond the pillars, so hills still stand behind the end of the track.
    for (float z = kSceneryStart; z < kSceneryStart + kSceneryLength + 60.0f; z += 45.0f, ++index) {
        for (float side : {-1.0f, 1.0f}) {
            // The right side is one entry ahead of the left, so the two hills of a row differ in
            // size and distance.
            const size_t k = static_cast<size_t>(index + (side > 0.0f ? 1 : 0)) % kHillOut.size();
            const float size = kHillSize[k];
            platform::MeshRenderer& shape =
                Shape(t, "Hill", hill, {side * kHillOut[k], -6.0f, z + (side > 0.0f ? 20.0f : 0.0f)},
                      {size, size * 0.38f, size * 1.3f}, k == 1 ? Palette::HillFar : Palette::Hill);
            (k == 1 ? dresser.distantFar : dresser.distantNear).emplace_back(shape);
        }
    }
    index = 0;
    for (float z = kSceneryStart + 8.0f; z < kSceneryStart + kSceneryLength; z += 17.0f, ++index) {
        // Clouds alternate sides while their distance cycles through 8.5, 12.5 and 16.5, so the
        // pattern repeats after six. Height follows the side: -3.2 on the left, -4 on the right.
        const float side = index % 2 == 0 ? -1.0f : 1.0f;
        const float out = 8.5f + static_cast<float>(index % 3) * 4.0f;
        platform::MeshRenderer& cloud =
            Shape(t, "Cloud", CloudMesh(), {side * out, -3.2f - static_cast<float>(index % 2) * 0.8f, z},
                  glm::vec3(1.2f), Palette::Cloud);
        dresser.clouds.emplace_back(cloud.gameObject());
    }
}

}  // namespace

void RegisterSceneryTemplates(platform::TemplateLibrary& templates) {
    templates.Register(Corvane::Core::Templates::Pillar, BuildPillar);
}

Quenmark::CORE::SceneryDresser& BuildScenery(platform::Scene& scene) {
    // Registers only when the scene has a library that lacks the pillar, so an earlier
    // registration under that name is kept.
    if (platform::TemplateLibrary* templates = scene.services().templates;
        templates && !templates->Has(Corvane::Core::Templates::Pillar))
        RegisterSceneryTemplates(*templates);
    auto& dresser = scene.CreateGameObject("SceneryDresser").AddComponent<Quenmark::CORE::SceneryDresser>();
    dresser.background = BuildBackground(scene);
    BuildPillars(scene, dresser);
    BuildDistantShapes(scene, dresser);
    return dresser;
}

}  // namespace content
