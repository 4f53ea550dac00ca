#include "content/level_map.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "gates/obstacle_controller.h"
#include "level/level_editor.h"
#include "level/level_object_marker.h"
#include "level/level_template_catalog.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer_component.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/canvas.h"

namespace content {
namespace {

constexpr float kHalfWidth = 6.0f;  // track ±3.3, the conveyor at -4.25, a margin
constexpr float kMargin = 4.0f;
constexpr float kPixelsPerMetre = 40.0f;
constexpr float kGridHeight = 0.06f;  // above the track, under most things on it
constexpr float kRoomHeight = 0.03f;  // under the grid

platform::GameObject& Line(platform::Transform& parent, const glm::vec3& centre, const glm::vec3& size,
                           const glm::vec4& color) {
    platform::GameObject& line = Block(parent, "GridLine", centre, size, color);
    line.GetComponent<platform::MeshRenderer>()->material().shader = "Unlit";
    return line;
}

// The room an obstacle's record declares, shaded on the track round it: the map shows moving parts
// where they start, and this where they reach.
void ShadeRoom(platform::Transform& grid, int index, const platform::Transform& object,
               const Corvane::Tools::LevelEditor::LevelFootprint& room) {
    platform::GameObject& shade = grid.scene().CreateGameObject(fmt::format("MapRoom {}", index), &grid);
    const glm::vec3 p = object.position();
    shade.transform().SetPosition({p.x, p.y + kRoomHeight, p.z});
    const glm::vec3 scale = glm::abs(object.lossyScale());
    shade.transform().SetLocalScale({scale.x, 1.0f, scale.z});
    auto mesh = room.round
                    ? platform::SharedMeshes::Cylinder(room.halfWidth, 0.01f, 48)
                    : platform::SharedMeshes::Cube({2.0f * room.reach(), 0.01f, 2.0f * room.halfDepth});
    shade.AddComponent<platform::MeshRenderer>(
        std::move(mesh),
        platform::Material("Transparent", glm::vec4(glm::vec3(Palette::GateNegative), 0.3f)));
}

}  // namespace

LevelMapView PrepareLevelMap(platform::Scene& scene, int maxHeight) {
    LevelMapView view;
    // The stretch to show: the start, every level object and a margin.
    float zMin = 0.0f, zMax = 10.0f;
    if (auto* editor = scene.FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true))
        if (platform::Transform* parent = editor->levelParent.get())
            for (auto* r : parent->gameObject().GetComponentsInChildren<platform::RendererComponent>()) {
                zMin = std::min(zMin, r->bounds().min().z);
                zMax = std::max(zMax, r->bounds().max().z);
            }
    zMin = std::floor(zMin - kMargin);
    zMax = std::ceil(zMax + kMargin);
    const float length = zMax - zMin;
    const float ppm = std::min(kPixelsPerMetre, static_cast<float>(std::max(maxHeight, 64)) / length);
    view.size = {static_cast<int>(std::lround(2.0f * kHalfWidth * ppm)),
                 static_cast<int>(std::lround(length * ppm))};
    view.zMin = zMin;
    view.zMax = zMax;

    for (auto* canvas : scene.FindObjectsOfType<platform::Canvas>())
        canvas->gameObject().SetActive(false);
    platform::Camera* camera = platform::Camera::main(scene);
    if (!camera) return view;
    if (auto* brain = camera->GetComponent<platform::CameraBrain>()) brain->SetEnabled(false);
    // Seen from high above, fog would hide everything; a plain ground colour reads better than sky.
    platform::RenderSettings::Of(scene).fog = false;
    camera->clearFlags = platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = Palette::Hex(0xCFE9C6);
    camera->orthographic = true;
    camera->orthographicSize = length * 0.5f;
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 400.0f;
    camera->transform().SetPositionAndRotation({0.0f, 200.0f, (zMin + zMax) * 0.5f},
                                               platform::EulerToQuat({90.0f, 0.0f, 0.0f}));

    // The grid: a faint line every metre, a stronger one every 5, labelled with its z.
    platform::GameObject& grid = scene.CreateGameObject("MapGrid");
    platform::Transform& g = grid.transform();
    const glm::vec4 faint(0.0f, 0.0f, 0.0f, 1.0f);
    const glm::vec4 strong = Palette::TextOutline;
    const float thin = std::max(0.02f, 1.0f / ppm), bold = std::max(0.06f, 2.5f / ppm);
    for (int z = static_cast<int>(zMin); z <= static_cast<int>(zMax); ++z) {
        const bool major = z % 5 == 0;
        Line(g, {0.0f, kGridHeight, static_cast<float>(z)}, {2.0f * kHalfWidth, 0.01f, major ? bold : thin},
             major ? strong : glm::mix(faint, Palette::Track, 0.6f));
        if (!major) continue;
        platform::GameObject& label = scene.CreateGameObject(fmt::format("MapZ {}", z), &g);
        label.transform().SetLocalPosition(
            {-kHalfWidth + 0.9f, kGridHeight + 0.05f, static_cast<float>(z) + 0.45f});
        label.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
        auto& text = label.AddComponent<platform::TextMesh>(fmt::format("{}", z), 0.6f, Palette::TextLight);
        text.outlineWidth = 0.06f;
    }
    // Each level object's index and template beside it, so that even a coin seen edge-on is found,
    // and an obstacle's room under it.
    if (auto* editor = scene.FindObjectOfType<Corvane::Tools::LevelEditor::LevelEditor>(true))
        if (platform::Transform* parent = editor->levelParent.get())
            for (platform::Transform* child : parent->children()) {
                auto* marker =
                    child->gameObject().GetComponent<Corvane::Tools::LevelEditor::LevelObjectMarker>();
                if (!marker) continue;
                if (editor->catalog && child->gameObject().GetComponent<Corvane::ObstacleController>())
                    if (const auto* record = editor->catalog->Find(child->gameObject().name());
                        record && record->footprint.declared())
                        ShadeRoom(g, marker->index, *child, record->footprint);
                platform::GameObject& label =
                    scene.CreateGameObject(fmt::format("MapLabel {}", marker->index), &g);
                const glm::vec3 p = child->position();
                label.transform().SetPosition({p.x, p.y + 6.0f, p.z - 0.9f});
                label.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
                auto& text = label.AddComponent<platform::TextMesh>(
                    fmt::format("{} {}", marker->index, child->gameObject().name()), 0.26f,
                    Palette::TextLight);
                text.outlineWidth = 0.035f;
            }
    for (int x = -static_cast<int>(kHalfWidth); x <= static_cast<int>(kHalfWidth); ++x)
        Line(g, {static_cast<float>(x), kGridHeight, (zMin + zMax) * 0.5f}, {thin, 0.01f, length},
             glm::mix(faint, Palette::Track, 0.6f));
    return view;
}

}  // namespace content
