#include "content/obstacle_templates.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "content/template_parts.h"
#include "core/names.h"
#include "gates/obstacle_controller.h"
#include "level/level_template_catalog.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/texture.h"

namespace content {
namespace {

namespace Tags = Corvane::Core::Tags;
namespace Templates = Corvane::Core::Templates;
using Corvane::ObstacleController;
using Corvane::Tools::LevelEditor::LevelTemplateCatalog;

// Half the turning bar: the circle it sweeps round its post.
constexpr float kBarReach = 2.6f;
constexpr float kSawRadius = 0.9f;
constexpr float kLineSawRadius = 0.8f;
// The flat saw on the turning post, and its height.
constexpr float kWideSawRadius = 1.3f;
constexpr float kWideSawHeight = 1.1f;
// The low wall, standing on the track with its origin at the middle of its foot.
constexpr glm::vec3 kWallSize{2.0f, 0.6f, 0.4f};
constexpr float kWallStripe = 0.12f;

// What every obstacle does to the runner (the player's Move state).
constexpr const char* kTouch =
    " Touching it pushes the runner back 2.5 units; the second touch removes the part touched.";

const glm::vec4 kHazard = Opaque(Palette::GateNegative);
const glm::vec4 kSteel = Opaque(Palette::GateLocked);

platform::GameObject& ObstaclePart(platform::Transform& parent, const std::string& name,
                                   std::shared_ptr<platform::Mesh> mesh, const glm::vec3& position,
                                   const glm::vec4& color) {
    platform::GameObject& go = Part(parent, name, std::move(mesh), position, color);
    go.SetTag(Tags::Obstacle);
    return go;
}

void TriggerBox(platform::GameObject& go, const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f)) {
    auto& c = go.AddComponent<platform::BoxCollider>();
    c.SetIsTrigger(true);
    c.SetSize(size);
    c.SetCenter(center);
}

void TriggerSphere(platform::GameObject& go, float radius) {
    auto& c = go.AddComponent<platform::SphereCollider>();
    c.SetIsTrigger(true);
    c.SetRadius(radius);
}

// Warning marks, seen from the runner's camera well before the hazard: yellow and dark stripes on
// what the runner must not touch, and a red shade on the track wherever a moving part sweeps.
const glm::vec4 kWarningYellow = Palette::Money;
const glm::vec4 kWarningDark = Palette::TextOutline;

// A flat part lying on the track, drawn over it.
platform::GameObject& TrackMark(platform::Transform& parent, const std::string& name, const glm::vec2& size,
                                const glm::vec3& position, const glm::vec4& color) {
    platform::GameObject& mark = Child(parent, name, position);
    mark.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    Renderer(mark, platform::SharedMeshes::Quad(size), color).material().shader = "Transparent";
    return mark;
}

// The circle a turning part sweeps round the origin, shaded red with a darker rim.
void SweepCircle(platform::Transform& parent, float radius) {
    platform::GameObject& mark = TrackMark(parent, "SweepMark", glm::vec2(2.0f * radius), {0.0f, 0.03f, 0.0f},
                                           glm::vec4(glm::vec3(Palette::GateNegative), 0.3f));
    mark.GetComponent<platform::MeshRenderer>()->material().mainTexture =
        platform::Texture::Circle(glm::vec4(1.0f), 64, 0.25f);
}

// Yellow and dark stripes across a flat part, `count` of each along its length.
void Striped(platform::GameObject& part, int count) {
    auto* renderer = part.GetComponent<platform::MeshRenderer>();
    renderer->material().color = glm::vec4(1.0f);
    renderer->material().mainTexture = platform::Texture::Stripes(kWarningYellow, kWarningDark, 2);
    renderer->material().mainTextureScale = {static_cast<float>(count), 1.0f};
}

// A post in the middle of the track with a bar sweeping round it.
void BuildObstacleCylinder(platform::GameObject& root) {
    auto& obstacle = root.AddComponent<Corvane::ObstacleController>();
    obstacle.Data.Type = Corvane::ObstacleType::SYLINDIR;
    platform::GameObject& cylinder = Child(root.transform(), "Cylinder", glm::vec3(0.0f));
    platform::Transform& c = cylinder.transform();
    platform::GameObject& post =
        ObstaclePart(c, "Post", platform::SharedMeshes::Cylinder(0.3f, 1.4f), {0.0f, 0.7f, 0.0f}, kSteel);
    TriggerBox(post, {0.6f, 1.4f, 0.6f});
    platform::GameObject& bar =
        ObstaclePart(c, "Bar", platform::SharedMeshes::RoundedCube({2.0f * kBarReach, 0.35f, 0.35f}, 0.15f),
                     {0.0f, 0.6f, 0.0f}, kHazard);
    TriggerBox(bar, {2.0f * kBarReach, 0.35f, 0.35f});
    obstacle.cylindirTR = c;
    SweepCircle(root.transform(), kBarReach);
}

platform::GameObject& Saw(platform::Transform& parent, const glm::vec3& position, float radius) {
    // A red blade on a steel hub: a hazard's colour, whichever way it turns to the camera.
    platform::GameObject& saw = ObstaclePart(
        parent, "Saw", platform::SharedMeshes::SawDisc(14, radius, radius * 0.8f, 0.1f), position, kHazard);
    TriggerSphere(saw, radius * 0.9f);
    Part(saw.transform(), "Hub", platform::SharedMeshes::Cylinder(radius * 0.25f, 0.14f), glm::vec3(0.0f),
         kSteel)
        .transform()
        .SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    return saw;
}

// A saw standing in a slot, spinning.
void BuildObstacleSaw(platform::GameObject& root) {
    auto& obstacle = root.AddComponent<Corvane::ObstacleController>();
    obstacle.Data.Type = Corvane::ObstacleType::SAW;
    // A striped plate round the slot: from the runner's camera the blade is seen edge-on.
    Striped(TrackMark(root.transform(), "WarningPlate", {1.2f, 2.2f}, {0.0f, 0.03f, 0.0f}, glm::vec4(1.0f)),
            5);
    Block(root.transform(), "Slot", {0.0f, 0.04f, 0.0f}, {0.4f, 0.04f, 1.6f}, Palette::TextOutline);
    platform::GameObject& saw = Saw(root.transform(), {0.0f, 0.4f, 0.0f}, kSawRadius);
    saw.transform().SetLocalRotation(platform::EulerToQuat({0.0f, 90.0f, 0.0f}));
    obstacle.sawTR = saw.transform();
}

// A saw half sunk in a rail across the track, sliding from side to side.
void BuildObstacleSawLine(platform::GameObject& root) {
    auto& obstacle = root.AddComponent<Corvane::ObstacleController>();
    obstacle.Data.Type = Corvane::ObstacleType::SAWLINE;
    const float sweep = ObstacleController::kSlideReach + kLineSawRadius;
    TrackMark(root.transform(), "SweepMark", {2.0f * sweep, 2.0f * kLineSawRadius}, {0.0f, 0.03f, 0.0f},
              glm::vec4(glm::vec3(Palette::GateNegative), 0.25f));
    platform::GameObject& rail =
        Block(root.transform(), "Rail", {0.0f, 0.04f, 0.0f}, {5.0f, 0.05f, 0.3f}, Palette::TextOutline);
    Striped(rail, 10);
    platform::GameObject& saw =
        Saw(root.transform(), {-ObstacleController::kSlideReach, 0.0f, 0.0f}, kLineSawRadius);
    obstacle.sawTR = saw.transform();
}

// A turning post carrying a wide saw.
void BuildObstacleSawOnCylinder(platform::GameObject& root) {
    auto& obstacle = root.AddComponent<Corvane::ObstacleController>();
    obstacle.Data.Type = Corvane::ObstacleType::SAWONCYLINDIR;
    platform::GameObject& cylinder = Child(root.transform(), "Cylinder", glm::vec3(0.0f));
    platform::GameObject& post =
        ObstaclePart(cylinder.transform(), "Post", platform::SharedMeshes::Cylinder(0.35f, 1.6f),
                     {0.0f, 0.8f, 0.0f}, kHazard);
    TriggerBox(post, {0.7f, 1.6f, 0.7f});
    // The wide blade lies flat, sweeping round the post.
    platform::GameObject& saw = Saw(cylinder.transform(), {0.0f, kWideSawHeight, 0.0f}, kWideSawRadius);
    saw.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    obstacle.sawTR = saw.transform();
    obstacle.cylindirTR = cylinder.transform();
    SweepCircle(root.transform(), kWideSawRadius);
}

// A low wall across part of the track, with a hazard stripe along its top. The controller counts
// the runner's touches; it is handed no part to turn or slide, so the wall stands still.
void BuildObstacleLowWall(platform::GameObject& root) {
    root.AddComponent<ObstacleController>();
    const float bodyHeight = kWallSize.y - kWallStripe;
    platform::GameObject& wall =
        ObstaclePart(root.transform(), "Wall",
                     platform::SharedMeshes::RoundedCube({kWallSize.x, bodyHeight, kWallSize.z}, 0.06f),
                     {0.0f, bodyHeight * 0.5f, 0.0f}, kSteel);
    TriggerBox(wall, kWallSize, {0.0f, (kWallSize.y - bodyHeight) * 0.5f, 0.0f});
    Part(wall.transform(), "Stripe",
         platform::SharedMeshes::RoundedCube({kWallSize.x, kWallStripe, kWallSize.z}, 0.04f),
         {0.0f, (bodyHeight + kWallStripe) * 0.5f, 0.0f}, kHazard);
}

}  // namespace

void AddObstacleTemplates(LevelTemplateCatalog& catalog) {
    const float spin = ObstacleController::kSpinSeconds;
    const float slide = ObstacleController::kSlideReach;
    catalog.Add(
        {.name = Templates::ObstacleCylinder,
         .build = BuildObstacleCylinder,
         .footprint = {.halfWidth = kBarReach, .halfDepth = kBarReach, .round = true},
         .effect = fmt::format("A post with a {:g}-long bar turning round it once every {:g} s: the bar "
                               "sweeps a circle {:g} across (x and z {:g} … {:g} around the origin).{}",
                               2.0f * kBarReach, spin, 2.0f * kBarReach, -kBarReach, kBarReach, kTouch)});
    catalog.Add(
        {.name = Templates::ObstacleSaw,
         .build = BuildObstacleSaw,
         .footprint = {.halfWidth = kSawRadius, .halfDepth = kSawRadius},
         .effect = fmt::format("A spinning saw blade (radius {:g}) standing in a slot at the origin.{}",
                               kSawRadius, kTouch)});
    catalog.Add({.name = Templates::ObstacleSawLine,
                 .build = BuildObstacleSawLine,
                 .footprint = {.halfWidth = kLineSawRadius, .halfDepth = kLineSawRadius, .slide = slide},
                 .effect = fmt::format(
                     "A saw blade (radius {:g}) sliding along a rail from x {:g} to {:g} and back every "
                     "{:g} s: it sweeps x {:g} … {:g}.{}",
                     kLineSawRadius, -slide, slide, 2.0f * ObstacleController::kSlideSeconds,
                     -(slide + kLineSawRadius), slide + kLineSawRadius, kTouch)});
    catalog.Add(
        {.name = Templates::ObstacleSawOnCylinder,
         .build = BuildObstacleSawOnCylinder,
         .footprint = {.halfWidth = kWideSawRadius, .halfDepth = kWideSawRadius, .round = true},
         .effect = fmt::format("A turning post carrying a wide saw (radius {:g}) at height {:g}: it sweeps "
                               "a circle {:g} across around the origin.{}",
                               kWideSawRadius, kWideSawHeight, 2.0f * kWideSawRadius, kTouch)});
    catalog.Add(
        {.name = Templates::ObstacleLowWall,
         .build = BuildObstacleLowWall,
         .footprint = {.halfWidth = kWallSize.x * 0.5f, .halfDepth = kWallSize.z * 0.5f},
         .effect = fmt::format("A low wall {:g} wide and {:g} tall standing on the track: nothing of it "
                               "moves, and the runner cannot pass over it, only round it.{}",
                               kWallSize.x, kWallSize.y, kTouch)});
}

}  // namespace content
