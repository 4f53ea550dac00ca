/*
 * Builds the power gate and enters it in the level catalog. The root holds only the path; a child
 * carries the gate component, its trigger box, the path follower and the visible parts. The
 * builder hands the gate a reference to each part it has to change while playing, such as the
 * panel, header, texts, sparks and cage. The stair icon, sparks and cage start switched off, and
 * the follower starts disabled. Meshes are made once and shared by the gates, while materials are
 * built for each gate.
 */
#include "content/gate_templates.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "content/palette.h"
#include "content/template_parts.h"
#include "core/names.h"
#include "gates/multiplier_gate.h"
#include "kit/label_fade.h"
#include "level/level_template_catalog.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/fx/particle_system.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/spline_path.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"

namespace content {
namespace {

using Corvane::Gameplay::Gate::MultiplierGate;

// Width, height and depth of the trigger box; the footprint and most of the frame are derived from
// them too. A change of width also affects how two gates fit side by side.
constexpr float kWidth = 3.2f;
constexpr float kHeight = 2.6f;
constexpr float kDepth = 0.6f;
// Top edge of the panel. The mesh is 0.1 shorter than this and centred 0.05 above the halfway
// point, so it spans 0.1 to 2.3 and clears the ground.
constexpr float kPanelTop = 2.3f;
constexpr float kHeaderY = 2.55f;

// Meshes every gate shares.
struct GateMeshes {
    std::shared_ptr<platform::Mesh> post =
        platform::SharedMeshes::RoundedCube({0.2f, kHeight + 0.2f, 0.24f}, 0.08f);
    // At 2.8 wide the panel reaches x 1.4 on either side, just where the inner faces of the posts
    // begin.
    std::shared_ptr<platform::Mesh> panel =
        platform::SharedMeshes::Cube({kWidth - 0.4f, kPanelTop - 0.1f, 0.06f});
    std::shared_ptr<platform::Mesh> header =
        platform::SharedMeshes::RoundedCube({kWidth, 0.62f, 0.22f}, 0.1f);
    std::shared_ptr<platform::Mesh> step = platform::SharedMeshes::RoundedCube({0.5f, 0.16f, 0.12f}, 0.04f);
    std::shared_ptr<platform::Mesh> bar = platform::SharedMeshes::RoundedCube({0.12f, 2.1f, 0.12f}, 0.05f);
    std::shared_ptr<platform::Mesh> crossBar =
        platform::SharedMeshes::RoundedCube({2.8f, 0.12f, 0.12f}, 0.05f);
    std::shared_ptr<platform::Mesh> lockBody =
        platform::SharedMeshes::RoundedCube({0.62f, 0.5f, 0.18f}, 0.08f);
    std::shared_ptr<platform::Mesh> shackleSide = platform::SharedMeshes::Cube({0.08f, 0.3f, 0.08f});
    std::shared_ptr<platform::Mesh> shackleTop = platform::SharedMeshes::Cube({0.4f, 0.08f, 0.08f});
    std::shared_ptr<platform::Mesh> keyhole = platform::SharedMeshes::Cylinder(0.06f, 0.02f, 12);
};

// The meshes are made on the first call and kept until the program ends, so each later gate draws
// with the same ones.
const GateMeshes& Meshes() {
    static const GateMeshes meshes;
    return meshes;
}

// Adds one rendered child at a position local to its parent. Callers use the returned object to
// nest further pieces, turn it, or hand it to the gate.
platform::GameObject& Piece(platform::Transform& parent, const std::string& name,
                            const std::shared_ptr<platform::Mesh>& mesh, const glm::vec3& position,
                            const platform::Material& material) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(position);
    go.AddComponent<platform::MeshRenderer>(mesh, material);
    return go;
}

// Starts with "0" as its text and returns the component, which the gate keeps so that it can write
// the real value or statistic.
platform::TextMesh& Label(platform::Transform& parent, const std::string& name, const glm::vec3& position,
                          float size, float outline) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(position);
    auto& text = go.AddComponent<platform::TextMesh>("0", size, Palette::TextLight);
    text.outlineColor = Palette::TextOutline;
    text.outlineWidth = outline;
    // Over the translucent panel, whatever the distance.
    text.sortingOrder = 1;
    return text;
}

// A burst of 18 sparks that leaves the front of the gate along -z, the side the runner comes from.
// The object starts switched off as well as not playing on awake, so it has to be activated before
// the sparks can show.
platform::ParticleSystem& Sparks(platform::Transform& parent, const std::string& name,
                                 const glm::vec4& color) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition({0.0f, 1.3f, -0.25f});
    auto& ps = go.AddComponent<platform::ParticleSystem>();
    ps.playOnAwake = false;
    ps.bursts = {{0.0f, 18}};
    ps.axis = {0.0f, 0.0f, -1.0f};
    ps.coneAngle = 80.0f;
    ps.shapeRadius = 1.0f;
    ps.startSpeed = {2.0f, 4.0f};
    ps.startLifetime = {0.3f, 0.6f};
    ps.startSize = {0.14f, 0.28f};
    ps.gravityModifier = 0.5f;
    ps.startColor = color;
    ps.startColorB = Palette::TextLight;
    ps.sizeOverLifeEnd = 0.3f;
    go.SetActive(false);
    return ps;
}

// The lock: five bars, two cross bars in front of them and a padlock in front of those, none
// touching another, so that pieces thrown together do not start out inside each other. The cross
// bars and the padlock keep clear of the value, which reads between the bars.
void BuildCage(platform::GameObject& cage, MultiplierGate& gate) {
    const GateMeshes& m = Meshes();
    platform::Transform& t = cage.transform();
    const platform::Material steel("Lit", Palette::TextOutline);
    for (int i = 0; i < 5; ++i) {
        // Five bars 0.6 apart, centred on the gate: x -1.2, -0.6, 0, 0.6 and 1.2.
        const float x = -1.2f + 0.6f * static_cast<float>(i);
        gate.pieces.emplace_back(&Piece(t, "Bar" + std::to_string(i + 1), m.bar, {x, 1.2f, -0.16f}, steel));
    }
    for (int i = 0; i < 2; ++i) {
        const float y = i == 0 ? 0.6f : 2.05f;
        // In depth the bars end at z -0.22, the cross bars fill -0.24 to -0.36 and the padlock
        // starts at -0.39. Moving or thickening one layer uses up gaps of only 0.02 and 0.03.
        gate.pieces.emplace_back(
            &Piece(t, "CrossBar" + std::to_string(i + 1), m.crossBar, {0.0f, y, -0.3f}, steel));
    }
    platform::GameObject& padlock =
        Piece(t, "Padlock", m.lockBody, {0.0f, 0.45f, -0.48f}, platform::Material("Lit", Palette::Money));
    platform::Transform& p = padlock.transform();
    const platform::Material rim("Lit", Palette::MoneyOutline);
    // The shackle and keyhole are children of the padlock and are not listed in the gate's pieces,
    // so the padlock moves as one. The list therefore holds eight entries: five bars, two cross
    // bars and the padlock.
    Piece(p, "ShackleLeft", m.shackleSide, {-0.16f, 0.38f, 0.0f}, rim);
    Piece(p, "ShackleRight", m.shackleSide, {0.16f, 0.38f, 0.0f}, rim);
    Piece(p, "ShackleTop", m.shackleTop, {0.0f, 0.52f, 0.0f}, rim);
    // Turned a quarter about x so that the flat end of the cylinder faces the runner. The
    // padlock's front is at z -0.09 and the disc, 0.02 thick and centred at -0.1, stands just
    // proud of it.
    Piece(p, "Keyhole", m.keyhole, {0.0f, 0.0f, -0.1f}, rim)
        .transform()
        .SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    gate.pieces.emplace_back(&padlock);
    cage.SetActive(false);
}

// Makes the pair of materials for one state of the gate from a single colour: a translucent one
// for the panel and a solid one for the header.
MultiplierGate::GateMaterials Look(const glm::vec4& panel) {
    return {platform::Material("Transparent", panel), platform::Material("Lit", Opaque(panel))};
}

void BuildMultiplierGate(platform::GameObject& root) {
    platform::Scene& scene = root.scene();
    const GateMeshes& m = Meshes();
    // The path stays on the root while the follower moves the child below, so the path does not
    // travel along with the gate.
    auto& path = root.AddComponent<platform::SplinePath>();

    // The gate itself: what moves, what bullets and the runner meet.
    platform::GameObject& body = scene.CreateGameObject("Gate", &root.transform());
    platform::Transform& b = body.transform();
    body.SetTag(Corvane::Core::Tags::Multiplier);
    body.SetLayer(Corvane::Core::Layers::BulletTarget);
    auto& gate = body.AddComponent<MultiplierGate>();
    // A mask with one bit set, that of the layer the gate itself is on. The two lines must name
    // the same layer for the mask to find other gates.
    gate.layerMask = 1u << Corvane::Core::Layers::BulletTarget;
    gate.greenMaterials = Look(Palette::GatePositive);
    gate.redMaterials = Look(Palette::GateNegative);
    gate.grayMaterials = Look(Palette::GateLocked);
    auto& trigger = body.AddComponent<platform::BoxCollider>();
    trigger.SetIsTrigger(true);
    // Raised by half its height so that the box stands on the ground, from y 0 to 2.6, and spans x
    // -1.6 to 1.6.
    trigger.SetCenter({0.0f, kHeight * 0.5f, 0.0f});
    trigger.SetSize({kWidth, kHeight, kDepth});
    gate.gateCollider = trigger;
    gate.splineComputer = path;
    auto& follower = body.AddComponent<platform::SplineFollower>();
    follower.spline = path;
    // The gate keeps facing the runner however its path bends.
    follower.applyRotation = false;
    follower.wrapMode = platform::SplineWrapMode::Loop;
    // A gate stands still unless its follower is enabled later; the path and wrap mode are only
    // prepared here.
    follower.SetEnabled(false);
    gate.splineFollower = follower;

    const platform::Material frame("Lit", Palette::TextLight);
    // The posts are 0.2 wide and centred at x 1.5 on either side, so their outer faces line up
    // with the gate's full width of 3.2.
    Piece(b, "PostLeft", m.post, {-(kWidth * 0.5f - 0.1f), (kHeight + 0.2f) * 0.5f, 0.0f}, frame);
    Piece(b, "PostRight", m.post, {kWidth * 0.5f - 0.1f, (kHeight + 0.2f) * 0.5f, 0.0f}, frame);
    // Panel and header begin in the green look, and the gate keeps both objects so that it can
    // change their materials.
    gate.gateMesh =
        &Piece(b, "Panel", m.panel, {0.0f, kPanelTop * 0.5f + 0.05f, 0.0f}, gate.greenMaterials.gate);
    platform::GameObject& header =
        Piece(b, "Header", m.header, {0.0f, kHeaderY, 0.0f}, gate.greenMaterials.header);
    gate.headerMesh = header;
    // The header's front face is at z -0.11, so the text floats 0.02 ahead of it and is not buried
    // in the mesh.
    gate.T_Power = Label(b, "PowerText", {0.0f, kHeaderY, -0.13f}, 0.4f, 0.05f);

    platform::GameObject& labels = scene.CreateGameObject("Labels", &b);
    labels.transform().SetLocalPosition({0.0f, 1.3f, -0.08f});
    gate.mainText = labels;
    // The value stays readable from afar and gives way to the runner as it comes through.
    labels.AddComponent<Corvane::Tools::LabelFade>();
    gate.T_Level = Label(labels.transform(), "ValueText", {0.0f, 0.15f, 0.0f}, 1.15f, 0.09f);
    platform::GameObject& stairs = scene.CreateGameObject("StairIcon", &labels.transform());
    stairs.transform().SetLocalPosition({0.0f, -0.75f, 0.0f});
    const platform::Material stair("Lit", Palette::Stair);
    for (int i = 0; i < 3; ++i) {
        const float k = static_cast<float>(i);
        // Each step sits 0.3 further right and 0.16 higher than the last, which is exactly one
        // step's height, so the three climb without a gap: y 0, 0.16 and 0.32.
        Piece(stairs.transform(), "Step" + std::to_string(i + 1), m.step, {-0.3f + 0.3f * k, 0.16f * k, 0.0f},
              stair);
    }
    stairs.SetActive(false);
    gate.stairAC = stairs;

    // The panel colours are translucent, so the sparks take their opaque form to stay visible.
    gate.particleGreen = Sparks(b, "SparksGreen", Opaque(Palette::GatePositive));
    gate.particleRed = Sparks(b, "SparksRed", Opaque(Palette::GateNegative));

    platform::GameObject& cage = scene.CreateGameObject("Cage", &b);
    // The cage hangs below the moving child and follows the gate along its path.
    gate.lockedItems = cage;
    BuildCage(cage, gate);
}

}  // namespace

void AddGateTemplates(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    // The width in the text follows the constant, but the positions for a pair are written out and
    // must be changed along with it. At 3.2 wide, gates centred at -1.65 and 1.65 leave a gap of
    // 0.1 between them.
    catalog.Add({.name = Corvane::Core::Templates::MultiplierGate,
                 .build = BuildMultiplierGate,
                 .footprint = {.halfWidth = kWidth * 0.5f, .halfDepth = kDepth * 0.5f},
                 .effect = fmt::format("A power gate across the track, {:g} wide and under 1 deep, showing a "
                                       "statistic and a signed value "
                                       "that every bullet hitting it raises. Running through it changes that "
                                       "statistic of the runner (fire "
                                       "rate, range, bonus damage or height) and switches off the gates "
                                       "within 6 units, so of two side by "
                                       "side (x -1.65 and 1.65) only the one passed counts; the gate then "
                                       "sinks into the track. A locked "
                                       "gate gives nothing until enough hits open it and pushes the runner "
                                       "back 2.5 units the first time it "
                                       "is run into.",
                                       kWidth),
                 .parameters = MultiplierGate::ParameterDescriptions(),
                 .motion = GateMotion(),
                 .selectedValue = {.selector = "Type", .values = {"FireRate", "Range", "Damage", "Height"}}});
}

}  // namespace content
