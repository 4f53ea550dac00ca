#include "content/level_templates.h"

#include <fmt/format.h>

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "core/names.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace content {
namespace {

constexpr int kFinishSlots = 27;
constexpr float kSlotLength = 4.0f;

// The finish area: its trigger spans the track at the origin, child 0 is the camera that takes
// over at the finish, and the row of slots runs along +z.
void BuildFinish(platform::GameObject& root) {
    platform::Scene& scene = root.scene();
    root.SetTag(Corvane::Core::Tags::Finish);
    platform::Transform& t = root.transform();

    platform::GameObject& view = scene.CreateGameObject("FinishCamera", &t);
    auto& vcam = view.AddComponent<platform::VirtualCamera>();
    vcam.priority = 30;
    vcam.followOffset = {0.0f, 11.0f, -12.0f};
    view.transform().SetLocalPosition({0.0f, 11.0f, -12.0f});
    view.transform().LookAt(t.TransformPoint({0.0f, 0.0f, 14.0f}));
    view.SetActive(false);

    auto& trigger = root.AddComponent<platform::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0.0f, 1.5f, 0.5f});
    trigger.SetSize({6.6f, 3.0f, 1.0f});

    // A checkered line and an arch mark the start of the row.
    platform::GameObject& line =
        Block(t, "FinishLine", {0.0f, 0.01f, 0.0f}, {6.6f, 0.04f, 1.2f}, Palette::TextLight);
    auto& lineRenderer = *line.GetComponent<platform::MeshRenderer>();
    lineRenderer.material().mainTexture =
        platform::Texture::Checker(Palette::TextLight, Palette::TextOutline, 8);
    lineRenderer.material().mainTextureScale = {6.0f, 1.0f};
    Block(t, "ArchLeft", {-3.5f, 2.0f, 0.0f}, {0.45f, 4.0f, 0.45f}, Palette::Button);
    Block(t, "ArchRight", {3.5f, 2.0f, 0.0f}, {0.45f, 4.0f, 0.45f}, Palette::Button);
    Block(t, "ArchTop", {0.0f, 4.1f, 0.0f}, {7.45f, 0.5f, 0.45f}, Palette::Button);
    platform::GameObject& label = scene.CreateGameObject("FinishText", &t);
    label.transform().SetLocalPosition({0.0f, 4.1f, -0.3f});
    auto& text = label.AddComponent<platform::TextMesh>("FINISH", 0.42f, Palette::TextLight);
    text.outlineWidth = 0.04f;

    // The row of slots, each a tile with its multiplier; tiles warm up towards the end.
    platform::GameObject& row = scene.CreateGameObject("FinishRow", &t);
    for (int i = 0; i < kFinishSlots; ++i) {
        const float z = 1.2f + kSlotLength * (static_cast<float>(i) + 0.5f);
        const float f = static_cast<float>(i) / static_cast<float>(kFinishSlots - 1);
        const glm::vec4 color = glm::mix(Palette::BlockGreen, Palette::BlockPurple, f);
        Block(row.transform(), fmt::format("Slot {}", i + 1), {0.0f, 0.02f, z},
              {6.4f, 0.05f, kSlotLength - 0.25f}, color);
        platform::GameObject& number =
            scene.CreateGameObject(fmt::format("SlotText {}", i + 1), &row.transform());
        number.transform().SetLocalPosition({0.0f, 0.08f, z});
        number.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
        auto& slotText = number.AddComponent<platform::TextMesh>(fmt::format("x{:.1f}", 1.0f + 0.1f * i),
                                                                 1.1f, Palette::TextLight);
        slotText.outlineWidth = 0.06f;
    }
}

}  // namespace

void RegisterLevelTemplates(platform::TemplateLibrary& templates) {
    templates.Register("Finish", BuildFinish);
}

}  // namespace content
