/*
 * Builds the finish of a level out of simple meshes, text and colliders. AddFinishTemplate puts
 * the finish area in the level catalog with BuildFinish as its builder, and
 * RegisterFinishSlotTemplate registers BuildFinishSlot under its own name, so the row can be
 * filled slot by slot. A slot makes its capsules through Capsule, which in turn fills itself
 * through CapsuleMoney. The builders add the game components and hand them references to the parts
 * just made, so a part has to exist before the component field that points to it is set.
 */
#include "content/level_templates.h"

#include <fmt/format.h>

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "content/template_parts.h"
#include "core/names.h"
#include "economy/finish_capsule.h"
#include "economy/finish_slot.h"
#include "economy/finish_slot_multiplier.h"
#include "level/level_template_catalog.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace content {
namespace {

namespace Layers = Corvane::Core::Layers;
namespace Tags = Corvane::Core::Tags;

// Capsules across a slot, each covering a third of the track.
constexpr float kCapsuleX[] = {-2.2f, 0.0f, 2.2f};
// The tile is made 0.3 shorter than this, 4.7, so slots placed 5 apart show a gap between their
// tiles. kRowLength writes the 5 out again, so the two must change together: 5 × 27 + 6 = 141.
constexpr float kSlotDepth = 5.0f;
// The row's length: 27 slots of 5 and a margin.
constexpr float kRowLength = 5.0f * Corvane::FinishSlotMultiplier::kSlotCount + 6.0f;

// A stack of coins that drops out of a burst capsule and can be picked up where it lands.
platform::GameObject& CapsuleMoney(platform::Transform& parent) {
    platform::GameObject& money = Child(parent, "Money", {0.0f, 0.75f, 0.0f});
    money.SetTag(Tags::Money);
    auto& body = money.AddComponent<platform::Rigidbody>();
    // Kinematic, the stack stays put inside the glass; it can fall only once this is switched off,
    // and the frozen rotation then keeps it upright.
    body.SetIsKinematic(true);
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
    auto& box = money.AddComponent<platform::BoxCollider>();
    box.SetSize({0.9f, 0.5f, 0.9f});
    box.SetCenter({0.0f, 0.25f, 0.0f});
    // Disabled at first, so the money can't be touched while it is still inside the capsule. The
    // box stands on the object's origin, from y 0 to 0.5.
    box.SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
        // Coins are 0.11 thick and stacked 0.13 apart, at y 0.06, 0.19 and 0.32, each shifted 0.06
        // in x from the one below so that the stack looks loose.
        platform::GameObject& coin = Child(money.transform(), fmt::format("Coin {}", i + 1),
                                           {0.06f * static_cast<float>(i - 1), 0.06f + 0.13f * i, 0.0f});
        coin.AddComponent<platform::MeshRenderer>(
            platform::SharedMeshes::Cylinder(0.34f, 0.11f),
            platform::Material("Lit", i == 1 ? Palette::BlockYellow : Palette::Money));
    }
    // Just outside the coins' radius of 0.34, on the -z side that the runner comes from.
    platform::GameObject& mark = Child(money.transform(), "Dollar", {0.0f, 0.45f, -0.36f});
    auto& dollar = mark.AddComponent<platform::TextMesh>("$", 0.5f, Palette::Money);
    dollar.outlineColor = Palette::MoneyOutline;
    dollar.outlineWidth = 0.05f;
    return money;
}

// A glass capsule with money inside and its hit points in front.
Corvane::FinishCapsule& Capsule(platform::Transform& parent, const std::string& name, float x) {
    platform::GameObject& root = Child(parent, name, {x, 0.0f, 0.0f});
    root.SetTag(Tags::FinishCapsule);
    root.SetLayer(Layers::BulletTarget);
    auto& capsule = root.AddComponent<Corvane::FinishCapsule>();
    auto& trigger = root.AddComponent<platform::BoxCollider>();
    trigger.SetIsTrigger(true);
    // Slightly narrower than the 2.2 between capsules, so neighbouring triggers stay 0.05 apart.
    // The outer edges reach x ±3.275, just within the track's ±3.3, which leaves almost no room to
    // pass beside the row.
    trigger.SetSize({2.15f, 2.4f, 1.6f});
    trigger.SetCenter({0.0f, 1.2f, 0.0f});
    capsule.myCollider = trigger;

    // Authored at scale 1.8: the hit punch starts from it.
    platform::GameObject& body = Child(root.transform(), "Glass", {0.0f, 1.12f, 0.0f});
    // The mesh radius of 0.48 becomes about 0.86. Base and cap hang from the root and don't follow
    // this scale, so a change here means moving them too.
    body.transform().SetLocalScale(glm::vec3(1.8f));
    auto& glass = body.AddComponent<platform::MeshRenderer>(
        platform::SharedMeshes::Capsule(0.48f, 1.22f),
        platform::Material("Transparent", Palette::Hex(0xC8F0FF, 0.55f)));
    (void)glass;
    Child(root.transform(), "Base", {0.0f, 0.06f, 0.0f})
        .AddComponent<platform::MeshRenderer>(platform::SharedMeshes::Cylinder(0.82f, 0.12f),
                                              platform::Material("Lit", Palette::TextLight));
    Child(root.transform(), "Cap", {0.0f, 2.18f, 0.0f})
        .AddComponent<platform::MeshRenderer>(platform::SharedMeshes::Cylinder(0.45f, 0.12f),
                                              platform::Material("Lit", Palette::TextLight));
    // The glass alone is handed over here. The money is a child of the root and not of the glass,
    // so scaling or hiding the glass leaves the money as it is.
    capsule.platformObject = body;
    capsule.money = CapsuleMoney(root.transform());

    // At z -0.95 the number stands in front of the scaled glass, whose surface reaches about
    // -0.86; any closer and it would sink into it.
    platform::GameObject& label = Child(root.transform(), "HpText", {0.0f, 1.55f, -0.95f});
    auto& hp = label.AddComponent<platform::TextMesh>("0", 0.72f, Palette::TextLight);
    hp.outlineColor = Palette::TextOutline;
    hp.outlineWidth = 0.07f;
    capsule.hpText = hp;
    // Just a template name: RegisterMoneyTemplates must have registered its builder before a
    // capsule can show the burst.
    capsule.burstParticle = Corvane::Core::Templates::DollarBlast;
    return capsule;
}

// One slot: a floor tile with the slot's number and three capsules across the track.
void BuildFinishSlot(platform::GameObject& root) {
    auto& slot = root.AddComponent<Corvane::FinishSlot>();
    platform::Transform& t = root.transform();
    platform::GameObject& tile =
        Block(t, "Tile", {0.0f, 0.02f, 0.0f}, {6.4f, 0.05f, kSlotDepth - 0.3f}, Palette::BlockGreen);
    // The slot keeps the tile's renderer together with the colours below, whose first entry is the
    // green the tile is built with.
    slot.tile = tile.GetComponent<platform::MeshRenderer>();
    slot.tileColors = {Palette::BlockGreen, Palette::BlockYellow, Palette::StairGate, Palette::Enemy,
                       Palette::BlockPurple};
    // The slot's number on a plate beside the track, where the capsules don't hide it.
    Block(t, "NumberPlate", {3.75f, 0.45f, -1.9f}, {0.9f, 0.7f, 0.12f}, Palette::TextOutline);
    // The plate's front face is at z -1.96, so the text floats 0.01 before it and the two don't
    // flicker.
    platform::GameObject& number = Child(t, "SlotText", {3.75f, 0.47f, -1.97f});
    auto& label = number.AddComponent<platform::TextMesh>("1", 0.55f, Palette::TextLight);
    label.outlineColor = Palette::TextOutline;
    label.outlineWidth = 0.03f;
    slot.slotText = label;
    int i = 0;
    // Capsules enter slotList from -x to +x, and ++i names them from 1: "Capsule 1" stands at x
    // -2.2.
    for (float x : kCapsuleX)
        slot.slotList.emplace_back(Capsule(t, fmt::format("Capsule {}", ++i), x));
}

// The marker of the best slot so far: a gold line across the track and a "BEST" sign.
platform::GameObject& HighScoreMarker(platform::Transform& row) {
    // The marker's origin is 0.4 above the row, and its parts make up for that: the line ends up
    // at 0.07, just over the tiles, and the post runs from 0 to 2.6.
    platform::GameObject& marker = Child(row, "HighScore", {0.0f, 0.4f, 0.0f});
    platform::Transform& m = marker.transform();
    Block(m, "Line", {0.0f, -0.33f, -2.45f}, {6.6f, 0.06f, 0.3f}, Palette::Money);
    Block(m, "Post", {3.75f, 0.9f, -2.45f}, {0.16f, 2.6f, 0.16f}, Palette::MoneyOutline);
    Block(m, "Sign", {3.75f, 2.35f, -2.45f}, {1.5f, 0.62f, 0.12f}, Palette::Money);
    platform::GameObject& label = Child(m, "BestText", {3.75f, 2.35f, -2.53f});
    auto& best = label.AddComponent<platform::TextMesh>("BEST", 0.42f, Palette::TextLight);
    best.outlineColor = Palette::MoneyOutline;
    best.outlineWidth = 0.04f;
    return marker;
}

// The finish area: its trigger spans the track at the origin, child 0 is the camera that takes
// over at the finish, and the row of slots runs along +z.
void BuildFinish(platform::GameObject& root) {
    platform::Scene& scene = root.scene();
    root.SetTag(Tags::Finish);
    platform::Transform& t = root.transform();

    // Created before anything else under the root, because its place as child 0 depends on that
    // order. New parts belong further down.
    platform::GameObject& view = scene.CreateGameObject("FinishCamera", &t);
    auto& vcam = view.AddComponent<platform::VirtualCamera>();
    // Higher than the 10 of the runner's follow camera, so this one wins as soon as it is active.
    vcam.priority = 30;
    vcam.followOffset = {0.0f, 11.0f, -12.0f};
    view.transform().SetLocalPosition({0.0f, 11.0f, -12.0f});
    // The position has to be set first, since the direction is worked out from it. TransformPoint
    // turns the local target into a world point, so the view also fits a finish placed far down
    // the track; it looks about 23 degrees downwards.
    view.transform().LookAt(t.TransformPoint({0.0f, 0.0f, 14.0f}));
    view.SetActive(false);

    auto& trigger = root.AddComponent<platform::BoxCollider>();
    trigger.SetIsTrigger(true);
    // The box stands on the track from y 0 to 3 and covers z 0 to 1, so contact begins at the
    // origin and not before it.
    trigger.SetCenter({0.0f, 1.5f, 0.5f});
    trigger.SetSize({6.6f, 3.0f, 1.0f});

    // A checkered line and an arch mark the start of the row.
    platform::GameObject& line =
        Block(t, "FinishLine", {0.0f, 0.01f, 0.0f}, {6.6f, 0.04f, 1.2f}, Palette::TextLight);
    auto& lineRenderer = *line.GetComponent<platform::MeshRenderer>();
    lineRenderer.material().mainTexture =
        platform::Texture::Checker(Palette::TextLight, Palette::TextOutline, 8);
    // Six repeats over a width of 6.6 and one over a depth of 1.2 give patches of 1.1 by 1.2, so
    // the checks look nearly square.
    lineRenderer.material().mainTextureScale = {6.0f, 1.0f};
    Block(t, "ArchLeft", {-3.5f, 2.0f, 0.0f}, {0.45f, 4.0f, 0.45f}, Palette::Button);
    Block(t, "ArchRight", {3.5f, 2.0f, 0.0f}, {0.45f, 4.0f, 0.45f}, Palette::Button);
    // 7.45 is the 7 between the post centres plus one post's thickness, so the beam ends flush
    // with their outer sides.
    Block(t, "ArchTop", {0.0f, 4.1f, 0.0f}, {7.45f, 0.5f, 0.45f}, Palette::Button);
    platform::GameObject& label = scene.CreateGameObject("FinishText", &t);
    label.transform().SetLocalPosition({0.0f, 4.1f, -0.3f});
    auto& text = label.AddComponent<platform::TextMesh>("FINISH", 0.42f, Palette::TextLight);
    text.outlineWidth = 0.04f;

    // The row builds its slots at start. Its floor catches the money of burst capsules.
    platform::GameObject& row = scene.CreateGameObject("FinishRow", &t);
    // The finish line is 1.2 deep, so the row begins exactly where it ends.
    row.transform().SetLocalPosition({0.0f, 0.0f, 0.6f});
    auto& multiplier = row.AddComponent<Corvane::FinishSlotMultiplier>();
    multiplier.targetTR = Child(row.transform(), "RowTarget", glm::vec3(0.0f)).transform();
    multiplier.highScoreTable = HighScoreMarker(row.transform()).transform();
    auto& floor = row.AddComponent<platform::BoxCollider>();
    floor.SetSize({6.6f, 0.2f, kRowLength});
    // Centred half its length ahead and half its thickness down, the floor starts at the row's
    // origin with its top at y 0. It is solid, not a trigger, so falling money can rest on it.
    floor.SetCenter({0.0f, -0.1f, kRowLength * 0.5f});
}

}  // namespace

// The positions and counts in the effect text are typed by hand, so they must be updated along
// with the slot count, the slot spacing or the row's offset of 0.6.
void AddFinishTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    catalog.Add(
        {.name = Corvane::Core::Templates::Finish,
         .build = BuildFinish,
         .effect = "The end of the track: its camera takes over as the runner crosses it, and the row of 27 "
                   "finish slots runs along +z from it, one every 5 units (z 3.6 … 133.6). Each slot holds "
                   "three capsules across the track with 2, 12, 22 … hit points, growing slot by slot; a "
                   "burst capsule drops money to pick up. A gun that runs into a standing capsule is "
                   "knocked away; when the last is gone the runner stops, and the slot is the run's score.",
         .required = true,
         .unique = true});
}

// The slot goes to the template library and not to the level catalog, since the row creates it and
// a level doesn't place it. It must be registered before a finish row starts.
void RegisterFinishSlotTemplate(platform::TemplateLibrary& templates) {
    templates.Register(Corvane::Core::Templates::FinishSlot, BuildFinishSlot);
}

}  // namespace content
