#include "content/stair_templates.h"

#include <fmt/format.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "content/template_parts.h"
#include "core/names.h"
#include "gates/stair_gate_body.h"
#include "gates/stair_sequence.h"
#include "gates/stair_sm.h"
#include "kit/label_fade.h"
#include "level/level_template_catalog.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/spline_path.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"

namespace content {
namespace {

namespace Layers = Corvane::Core::Layers;
namespace Names = Corvane::Core::ObjectNames;
namespace Templates = Corvane::Core::Templates;
using Corvane::SequenceType;

glm::mat4 Place(const glm::vec3& at, const glm::vec3& scale = glm::vec3(1.0f)) {
    return glm::scale(glm::translate(glm::mat4(1.0f), at), scale);
}

platform::MeshRenderer& Draw(platform::GameObject& go, std::shared_ptr<platform::Mesh> mesh,
                             const glm::vec4& color, const char* shader = "Lit") {
    return go.AddComponent<platform::MeshRenderer>(std::move(mesh), platform::Material(shader, color));
}

platform::TextMesh& Label(platform::Transform& parent, const std::string& name, const glm::vec3& at,
                          const std::string& text, float size) {
    platform::GameObject& go = Child(parent, name, at);
    auto& label = go.AddComponent<platform::TextMesh>(text, size, Palette::TextLight);
    label.outlineColor = Palette::TextOutline;
    label.outlineWidth = size * 0.09f;
    return label;
}

// --- the stair ---

// One step, 1 wide, 0.55 along the run (a lane's stairs advance by that), 0.25 thick, with its
// tread's top at the origin. Sub-mesh 0 is the body with its edges, sub-mesh 1 the tread inlaid
// on top; the game colours the two materials.
const std::shared_ptr<platform::Mesh>& StairMesh() {
    static const std::shared_ptr<platform::Mesh> mesh = [] {
        auto body = platform::SharedMeshes::Cube({1.0f, 0.25f, 0.55f});
        auto tread = platform::SharedMeshes::Cube({0.98f, 0.03f, 0.44f});
        auto m = platform::Mesh::Merge({
            {body, Place({0.0f, -0.125f, 0.0f}), glm::vec4(1.0f), 0},
            {tread, Place({0.0f, 0.005f, 0.0f}), glm::vec4(1.0f), 1},
        });
        m->name = "Stair";
        return m;
    }();
    return mesh;
}

void BuildStair(platform::GameObject& root) {
    auto& r = root.AddComponent<platform::MeshRenderer>();
    r.mesh = StairMesh();
    r.SetMaterials(
        {platform::Material("Lit", Palette::StairEdge), platform::Material("Lit", Palette::Stair)});
}

// --- the carrier ---

// A cart on the conveyor: its origin is 0.8 below the gate's; the stairs stand 0.2 to its right
// (over the belt's middle) on a tray whose top meets the bottom of the lowest stair.
void BuildStairCarrier(platform::GameObject& root) {
    platform::Transform& t = root.transform();
    Block(t, "Base", {0.2f, 0.37f, 0.0f}, {0.9f, 0.16f, 0.8f}, Palette::TextOutline);
    Block(t, "Tray", {0.2f, 0.51f, 0.0f}, {1.1f, 0.1f, 0.7f}, Palette::StairGate);
    Block(t, "Back", {0.2f, 0.75f, -0.37f}, {1.1f, 0.5f, 0.06f}, Palette::StairGate);
}

// --- the stair gate ---

constexpr float kGateWidth = 3.2f;
constexpr float kGateHeight = 2.9f;
constexpr float kGateDepth = 0.5f;  // the hit box
constexpr int kCagePieces = 6;

void BuildStairGate(platform::GameObject& root) {
    platform::Transform& t = root.transform();
    auto& gate = root.AddComponent<Corvane::Stair::StairSM>();
    root.SetLayer(Layers::StairGate);

    gate.frameOpen = platform::Material("Lit", Palette::StairGate);
    gate.headerOpen = platform::Material("Lit", Palette::StairEdge);
    gate.frameLocked = platform::Material("Lit", Opaque(Palette::GateLocked));
    gate.headerLocked = platform::Material("Lit", Palette::ButtonDisabled);

    platform::GameObject& path = Child(t, "Path", glm::vec3(0.0f));
    gate.splineComputer = path.AddComponent<platform::SplinePath>();

    // The body follows the path, sinks when the gate sends its stairs off, and shakes with hits.
    platform::GameObject& body = Child(t, "Body", glm::vec3(0.0f));
    platform::Transform& b = body.transform();
    auto& follower = body.AddComponent<platform::SplineFollower>();
    follower.spline = gate.splineComputer;
    // Across the track it still faces the runner.
    follower.applyRotation = false;
    follower.SetEnabled(false);
    gate.splineFollower = follower;
    // The hit box bullets strike and the runner runs through, wherever the body is.
    body.SetLayer(Layers::StairGate);
    auto& box = body.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter({0.0f, kGateHeight * 0.5f, 0.0f});
    box.SetSize({kGateWidth, kGateHeight, kGateDepth});
    gate.gateCollider = box;
    body.AddComponent<Corvane::Stair::StairGateBody>().gate = gate;

    const float post = 0.24f;
    auto frameMesh = platform::SharedMeshes::Named("StairGateFrame", [&] {
        return platform::Mesh::Merge({
            {platform::SharedMeshes::RoundedCube({post, kGateHeight, post}, 0.08f),
             Place({-(kGateWidth - post) * 0.5f, kGateHeight * 0.5f, 0.0f})},
            {platform::SharedMeshes::RoundedCube({post, kGateHeight, post}, 0.08f),
             Place({(kGateWidth - post) * 0.5f, kGateHeight * 0.5f, 0.0f})},
        });
    });
    platform::GameObject& frame = Child(b, "Frame", glm::vec3(0.0f));
    Draw(frame, frameMesh, Palette::StairGate);
    gate.gateMesh = frame;

    platform::GameObject& header = Child(b, "Header", {0.0f, kGateHeight - 0.05f, 0.0f});
    Draw(header, platform::SharedMeshes::RoundedCube({kGateWidth, 0.62f, 0.34f}, 0.12f), Palette::StairEdge);
    gate.headerMesh = header;

    // A see-through panel so the stack behind reads as part of the gate.
    platform::GameObject& panel = Child(b, "Panel", {0.0f, (kGateHeight - 0.35f) * 0.5f, 0.04f});
    Draw(panel, platform::SharedMeshes::Cube({kGateWidth - 2.0f * post, kGateHeight - 0.35f, 0.03f}),
         Palette::Hex(0xFF9F1C, 0.22f), "Transparent");

    platform::GameObject& labels = Child(b, "Labels", glm::vec3(0.0f));
    gate.T_Power = Label(labels.transform(), "Title", {0.0f, kGateHeight - 0.05f, -0.19f}, "STAIRGATE", 0.4f);
    gate.T_Level = Label(labels.transform(), "Count", {0.0f, 1.55f, -0.3f}, "+0 FT", 0.85f);
    gate.mainText = labels;
    labels.AddComponent<Corvane::Tools::LabelFade>();

    platform::GameObject& slider = Child(b, "Slider", {0.0f, 0.3454379f, 0.0f});
    Block(slider.transform(), "Bar", {0.0f, 0.0f, -0.1f}, {kGateWidth - 2.0f * post, 0.14f, 0.14f},
          Palette::TextLight);
    gate.sliderObject = slider.transform();

    platform::GameObject& wood =
        Block(b, "Wood", {0.0f, 0.03f, -0.1f}, {kGateWidth, 0.06f, 0.9f}, Palette::StairEdge);
    gate.wood = wood.transform();

    // The cage of a locked gate: bars across the opening that hits knock away.
    platform::GameObject& cage = Child(b, "Cage", {0.0f, 0.0f, -0.25f});
    const float span = kGateWidth - 2.0f * post;
    for (int i = 0; i < kCagePieces; ++i) {
        const float x = -span * 0.5f + span * (static_cast<float>(i) + 0.5f) / kCagePieces;
        platform::GameObject& bar =
            Child(cage.transform(), fmt::format("Piece {}", i + 1), {x, (kGateHeight - 0.3f) * 0.5f, 0.0f});
        Draw(bar, platform::SharedMeshes::Cylinder(0.07f, kGateHeight - 0.4f, 10),
             Opaque(Palette::GateLocked));
        gate.pieces.emplace_back(bar);
    }
    cage.SetActive(false);
    gate.lockedItems = cage;
}

// --- the stair machine ---

constexpr float kBarY = 2.9f;
constexpr float kLabelY = 3.85f;
constexpr float kIntakeZ = -1.2f;

// One lane of a layout, which is also the lane's gate: a trigger on the lane-gate layer, a little
// narrower than the lane so that neighbouring lanes never overlap. Child 0 is the bar (child 1 of
// it the fill), child 1 a see-through panel, child 2 the capacity label, then the posts; all of
// it sinks out of the way when the runner enters.
void BuildLane(platform::Transform& layout, SequenceType lane, float x, float width) {
    static const char* const kGateNames[] = {Names::BasicGate, Names::MidGate, Names::HighGate};
    platform::GameObject& gate = Child(layout, kGateNames[static_cast<int>(lane)], {x, 0.0f, 0.0f});
    platform::Transform& l = gate.transform();
    gate.SetLayer(Layers::LaneGate);
    auto& trigger = gate.AddComponent<platform::BoxCollider>();
    trigger.SetIsTrigger(true);
    trigger.SetCenter({0.0f, 1.25f, 0.0f});
    trigger.SetSize({width - 0.2f, 2.5f, 0.4f});

    const float barLength = width - 0.5f;
    platform::GameObject& bar = Child(l, "Bar", {0.0f, kBarY, 0.0f});
    Block(bar.transform(), "BarBack", glm::vec3(0.0f), {barLength + 0.14f, 0.64f, 0.08f},
          Palette::TextOutline);
    // Grows from the bar's left end: its x scale is the fill.
    platform::GameObject& fill = Child(bar.transform(), "Fill", {-barLength * 0.5f, 0.0f, -0.05f});
    Block(fill.transform(), "FillMesh", {barLength * 0.5f, 0.0f, 0.0f}, {barLength, 0.46f, 0.04f},
          Opaque(Palette::GatePositive));
    fill.transform().SetLocalScale({0.0f, 1.0f, 1.0f});

    platform::GameObject& panel = Child(l, "Panel", {0.0f, (kBarY - 0.2f) * 0.5f, 0.0f});
    Draw(panel, platform::SharedMeshes::Cube({width - 0.2f, kBarY - 0.2f, 0.04f}),
         Palette::Hex(0xFFB347, 0.3f), "Transparent");

    Label(l, "Capacity", {0.0f, kLabelY, -0.05f}, "+0", 1.2f);
    // The big capacity gives way as the runner comes up to the lane it climbs.
    gate.AddComponent<Corvane::Tools::LabelFade>();

    for (float side : {-1.0f, 1.0f})
        Block(l, side < 0 ? "PostLeft" : "PostRight",
              {side * (width * 0.5f - 0.06f), (kBarY + 0.2f) * 0.5f, 0.0f}, {0.12f, kBarY + 0.2f, 0.12f},
              Palette::StairEdge);
}

void BuildStairSequence(platform::GameObject& root) {
    platform::Transform& t = root.transform();
    auto& machine = root.AddComponent<Corvane::StairSequence>();

    const SequenceType layouts[] = {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH};
    for (int k = 0; k < 3; ++k) {
        platform::GameObject& layout = Child(t, fmt::format("Layout {}", k + 1), glm::vec3(0.0f));
        for (SequenceType lane : {SequenceType::BASIC, SequenceType::MID, SequenceType::HIGH}) {
            float x = 0.0f, width = 0.0f;
            if (Corvane::StairSequence::LaneGeometry(layouts[k], lane, x, width))
                BuildLane(layout.transform(), lane, x, width);
        }
        machine.typeElements[k] = layout;
    }

    // The intake over the conveyor, where carriers unload; the queue runs back along -z.
    platform::GameObject& intake = Child(t, "Intake", {-4.2f, 0.0f, kIntakeZ});
    machine.stairTargetPosition = intake.transform();
    Block(t, "IntakePad", {-4.25f, -0.28f, kIntakeZ}, {1.3f, 0.06f, 1.0f}, Palette::StairEdge);

    // The hand hangs from a rail on a post beyond the belt and sweeps over the intake while the
    // lanes build.
    Block(t, "HandPost", {-5.45f, 1.25f, kIntakeZ}, {0.3f, 3.1f, 0.3f}, Palette::TextOutline);
    Block(t, "HandRail", {-4.1f, 2.75f, kIntakeZ}, {2.9f, 0.16f, 0.22f}, Palette::TextOutline);
    platform::GameObject& hand = Child(t, "Hand", {-2.86f, 2.0f, kIntakeZ});
    Block(hand.transform(), "Rod", {0.0f, 0.35f, 0.0f}, {0.08f, 0.7f, 0.08f}, Palette::TextOutline);
    Block(hand.transform(), "Paddle", {0.0f, -0.2f, 0.0f}, {0.22f, 0.5f, 0.8f}, Palette::StairGate);
    machine.machineHand = hand.transform();
}

}  // namespace

void RegisterStairTemplates(platform::TemplateLibrary& templates) {
    templates.Register(Templates::Stair, BuildStair);
    templates.Register(Templates::StairCarrier, BuildStairCarrier);
}

void AddStairTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    catalog.Add({.name = Templates::StairGate,
                 .build = BuildStairGate,
                 .footprint = {.halfWidth = kGateWidth * 0.5f, .halfDepth = kGateDepth * 0.5f},
                 .effect =
                     "A frame across the track that collects one stair per bullet (up to 16; the label "
                     "stops at +15 FT). The runner passes through it; once past, the gate sinks and a cart "
                     "takes its stairs along the conveyor to the StairSequence with the same machineID. A "
                     "locked gate must be shot open first, and touching it pushes the runner back 2.5 "
                     "units.",
                 .parameters = Corvane::Stair::StairSM::ParameterDescriptions(),
                 .motion = GateMotion(),
                 .link = {.parameter = "machineID", .target = Templates::StairSequence}});
    catalog.Add({.name = Templates::StairSequence,
                 .build = BuildStairSequence,
                 .effect =
                     "A stair machine across the track with one to three lanes, each showing its capacity "
                     "(+N) and a bar that fills with the stairs delivered here (basic lane first). Running "
                     "through a full lane's gate climbs it: one foot of height per stair, after which the "
                     "rest of the level is lifted to the top stair and pushed 0.55 units forward per stair. "
                     "A lane that is not full gives nothing. On the first level the basic lane fills by "
                     "itself.",
                 .parameters = Corvane::StairSequence::ParameterDescriptions()});
}

}  // namespace content
