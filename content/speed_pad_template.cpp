#include "content/speed_pad_template.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "content/palette.h"
#include "content/template_parts.h"
#include "core/names.h"
#include "gates/speed_modifier.h"
#include "level/level_template_catalog.h"
#include "platform/core/game_object.h"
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

// Along the run; across, the pad covers the track.
constexpr float kPadLength = 4.0f;

// A pad across the track, z −2 … 2; its arrows scroll on the "Scrolling" shader.
void BuildSpeedModifier(platform::GameObject& root) {
    auto& pad = root.AddComponent<Corvane::SpeedModifier>();
    auto& trigger = root.AddComponent<platform::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0.0f, 0.75f, 0.0f});
    trigger.SetSize({6.6f, 1.5f, kPadLength});
    platform::GameObject& strip = Child(root.transform(), "Pad", {0.0f, 0.02f, 0.0f});
    auto& r = Renderer(strip, platform::SharedMeshes::Cube({6.4f, 0.04f, kPadLength}), glm::vec4(1.0f));
    platform::Material& m = r.material();
    m.shader = "Scrolling";
    // Every pad shows the same arrows: drawn once, not once per pad of a long level.
    static const std::shared_ptr<platform::Texture> kArrows =
        platform::Texture::Arrows(Palette::TextLight, Palette::Hex(0xD8DEE4), 2);
    m.mainTexture = kArrows;
    m.mainTextureScale = {3.0f, 2.0f};
    // A faster pad (Multiplier > 0) shows _Negative_Color: green arrows; a slower one red.
    m.SetColor("_Negative_Color", Opaque(Palette::GatePositive));
    m.SetColor("_Positive_Color", Opaque(Palette::GateNegative));
    pad.ModifierRenderer = r;
}

}  // namespace

void AddSpeedPadTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    catalog.Add(
        {.name = Corvane::Core::Templates::SpeedModifier,
         .build = BuildSpeedModifier,
         .effect = fmt::format("A pad across the track, {:g} units along the run: the runner's speed "
                               "changes while it is on the pad and returns to the base speed after it.",
                               kPadLength),
         .parameters = Corvane::SpeedModifier::ParameterDescriptions()});
}

}  // namespace content
