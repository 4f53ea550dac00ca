/*
 * Builds the money a runner can pick up and the two effects that go with it, a floating amount and
 * a burst of sparks. AddMoneyTemplate offers the pick-up to the level catalog, while
 * RegisterMoneyTemplates registers the two effects by name for creation during play. The pick-up
 * keeps its colliders and body on parts that stay still and moves only a child holding the visible
 * coin, so the animation doesn't shift the area that collects it.
 */
#include "content/money_templates.h"

#include <memory>
#include <string>

#include "content/palette.h"
#include "content/template_parts.h"
#include "content/ui_builder.h"
#include "core/names.h"
#include "level/level_template_catalog.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/tweens.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/rect_transform.h"

namespace content {
namespace {

namespace Tags = Corvane::Core::Tags;
namespace Templates = Corvane::Core::Templates;

// The pick-up's reach: running within it collects the money.
constexpr float kPickUpRadius = 0.6f;

// The dollar pick-up: a spinning gold coin over a trigger tagged "Money". Its body is held still
// where it is placed; a dropped one is let go and falls onto the track, resting on a small solid
// ball at its feet.
void BuildMoney(platform::GameObject& root) {
    root.SetTag(Tags::Money);
    auto& trigger = root.AddComponent<platform::SphereCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetRadius(kPickUpRadius);
    // The sphere covers y 0.2 to 1.4, around the height where the coin hangs.
    trigger.SetCenter({0.0f, 0.8f, 0.0f});
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    // Solid, unlike the trigger above, which would let a dropped pick-up sink through the track.
    // The ball's lowest point is the root's origin, so the root comes to rest at floor level.
    auto& rest = Child(root.transform(), "Rest", glm::vec3(0.0f)).AddComponent<platform::SphereCollider>();
    rest.SetRadius(0.3f);
    rest.SetCenter({0.0f, 0.3f, 0.0f});
    platform::GameObject& spin = Child(root.transform(), "Spin", {0.0f, 0.8f, 0.0f});
    platform::GameObject& coin = Part(spin.transform(), "Coin", platform::SharedMeshes::Cylinder(0.42f, 0.1f),
                                      glm::vec3(0.0f), Palette::Money);
    // The cylinder's axis points up; this turn stands the coin on edge with its faces towards -z
    // and +z.
    coin.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    for (float side : {-1.0f, 1.0f}) {
        // The coin is 0.1 thick, so 0.06 puts each sign 0.01 off its face. The back one is turned
        // half round to read correctly from behind.
        platform::GameObject& mark =
            Child(spin.transform(), side < 0 ? "DollarFront" : "DollarBack", {0.0f, 0.0f, 0.06f * side});
        if (side > 0) mark.transform().SetLocalRotation(platform::EulerToQuat({0.0f, 180.0f, 0.0f}));
        auto& text = mark.AddComponent<platform::TextMesh>("$", 0.55f, Palette::MoneyOutline);
        (void)text;
    }
    // A full turn ends at the rotation it began with, so the mode must let it run the whole 360
    // degrees. Linear easing keeps the speed even where one loop meets the next.
    platform::Tweens::LocalRotate(spin.transform(), {0.0f, 360.0f, 0.0f}, 1.2f,
                                  platform::RotateMode::FastBeyond360)
        .SetEase(platform::Ease::Linear)
        .SetLoops(-1)
        .SetLooksOnly();
    // Rises from 0.8 to 1.0 and returns, 1.2 s in all, the same time as one turn.
    platform::Tweens::LocalMoveY(spin.transform(), 1.0f, 0.6f)
        .SetEase(platform::Ease::InOutSine)
        .SetLoops(-1, platform::LoopType::Yoyo)
        .SetLooksOnly();
}

// The floating "+N$" of a pick-up, with a coin (child 0) beside it.
void BuildMoneyText(platform::GameObject& root) {
    auto& rect = root.AddComponent<platform::RectTransform>();
    rect.SetAnchors({0.5f, 0.5f});
    rect.sizeDelta = {260.0f, 90.0f};
    auto& text = root.AddComponent<platform::Text>();
    text.SetText("+0$");
    text.fontSize = 72.0f;
    text.color = Palette::Money;
    text.outline = true;
    text.outlineColor = Palette::MoneyOutline;
    text.outlineWidth = 5.0f;
    // Must remain the first child added here, as the coin is expected at index 0.
    Ui::Icon(root.transform(), "Coin", {{0.0f, 0.5f}, {-30.0f, 0.0f}, {70.0f, 70.0f}},
             platform::UiIcon::Coin);
}

// Gold sparks where money was picked up.
void BuildDollarBlast(platform::GameObject& root) {
    auto& ps = root.AddComponent<platform::ParticleSystem>();
    // All 18 sparks leave at once and live 0.7 s at most.
    ps.bursts = {{0.0f, 18}};
    ps.startSpeed = {2.5f, 5.0f};
    ps.startLifetime = {0.35f, 0.7f};
    ps.startSize = {0.15f, 0.3f};
    ps.coneAngle = 70.0f;
    ps.gravityModifier = 0.8f;
    ps.startColor = Palette::Money;
    ps.startColorB = Palette::BlockYellow;
    ps.sizeOverLifeEnd = 0.3f;
}

}  // namespace

// The footprint uses the same radius as the trigger, so the space reserved in a level matches the
// reach that collects.
void AddMoneyTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    catalog.Add({.name = Templates::Money,
                 .build = BuildMoney,
                 .footprint = {.halfWidth = kPickUpRadius, .halfDepth = kPickUpRadius},
                 .effect =
                     "A spinning dollar to pick up: running through it adds money to the purse (more with "
                     "the Income upgrade and with height).",
                 .pickUp = true});
}

// DollarBlast also serves the finish capsules, which name it as their burst effect.
void RegisterMoneyTemplates(platform::TemplateLibrary& templates) {
    templates.Register(Templates::MoneyText, BuildMoneyText);
    templates.Register(Templates::DollarBlast, BuildDollarBlast);
}

}  // namespace content
