#include "content/enemy_templates.h"

#include <memory>
#include <string>

#include "combat/enemy_sm.h"
#include "content/humanoid_poses.h"
#include "content/palette.h"
#include "content/template_parts.h"
#include "core/names.h"
#include "kit/label_fade.h"
#include "level/level_template_catalog.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/motion/animator.h"
#include "platform/motion/spline_follower.h"
#include "platform/motion/spline_path.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"

namespace content {
namespace {

using Corvane::Enemy::EnemySM;

// How fast a path enemy walks its path, back and forth.
constexpr float kPathSpeed = 2.5f;
// Where the hit points float, above the taller body's head.
constexpr float kHpHeight = 2.55f;
// The shadow under the feet, and the room an enemy takes on the track.
constexpr float kFootprint = 1.2f;

// A part with a lit material of its own colour.
platform::GameObject& LitPart(platform::Transform& parent, const std::string& name,
                              std::shared_ptr<platform::Mesh> mesh, const glm::vec3& position,
                              const glm::vec4& color) {
    platform::GameObject& go = Child(parent, name, position);
    go.AddComponent<platform::MeshRenderer>(std::move(mesh), platform::Material("Lit", color));
    return go;
}

// A limb hangs below its joint, so the poses swing it about the shoulder or hip.
void Limb(platform::Transform& body, const std::string& name, const glm::vec3& joint, float radius,
          float length, const glm::vec4& color, const glm::vec3& restEuler = glm::vec3(0.0f)) {
    platform::GameObject& pivot = Child(body, name, joint);
    pivot.transform().SetLocalRotation(platform::EulerToQuat(restEuler));
    LitPart(pivot.transform(), name + "Mesh", platform::SharedMeshes::Capsule(radius, length),
            {0.0f, -length * 0.5f, 0.0f}, color);
}

// Stands, runs, flinches, and falls one of three ways as "Dead" says.
std::shared_ptr<const platform::AnimatorController> EnemyController() {
    // Built on the first call and shared by every animator afterwards; being const, it cannot be
    // altered through one enemy for the others.
    static const std::shared_ptr<const platform::AnimatorController> controller = [] {
        using platform::AnimatorParameterType;
        auto c = std::make_shared<platform::AnimatorController>();
        c->AddParameter("Idle", AnimatorParameterType::Int);
        c->AddParameter("Run", AnimatorParameterType::Int);
        c->AddParameter("isReaction", AnimatorParameterType::Int);
        // Zero means alive, and 1 to 3 select the fall.
        c->AddParameter("Dead", AnimatorParameterType::Int);
        c->AddParameter("isRunTrigger", AnimatorParameterType::Trigger);
        c->AddParameter("isReactionTrigger", AnimatorParameterType::Trigger);
        c->AddParameter("isDeadTrigger", AnimatorParameterType::Trigger);
        auto& idle = c->AddState("Idle", HumanoidPoses::Idle());
        c->AddState("Run", HumanoidPoses::Run(1.7f));
        auto& reaction = c->AddState("Reaction", HumanoidPoses::Hit());
        c->AddState("Dead1", HumanoidPoses::DeathFallBack());
        c->AddState("Dead2", HumanoidPoses::DeathFallForward());
        c->AddState("Dead3", HumanoidPoses::DeathSpin());
        // Both conditions must hold: with "Dead" at 2 the trigger leads to "Dead2", and with
        // "Dead" at 0 it leads nowhere. The number therefore has to be set by the time the trigger
        // is handled.
        for (int k = 1; k <= 3; ++k)
            c->AddAnyStateTransition("Dead" + std::to_string(k), 0.08f)
                .WhenTrigger("isDeadTrigger")
                .WhenEquals("Dead", k);
        // A killing hit that leaves a little over 0 flinches too: the flinch gives way to the death
        // and never brings a dead body back up.
        c->AddAnyStateTransition("Reaction", 0.04f)
            .WhenTrigger("isReactionTrigger")
            .WhenEquals("Dead", 0)
            .ToSelf();
        // Running can start from standing or out of a flinch. The death states have no transition
        // of their own, so a fallen body stays down.
        idle.AddTransition("Run", 0.15f).WhenTrigger("isRunTrigger");
        reaction.AddTransition("Run", 0.15f).WhenTrigger("isRunTrigger");
        // A flinch that nothing interrupts ends in "Idle", whatever came before it, so running on
        // takes a new "isRunTrigger".
        reaction.AddTransition("Idle", 0.15f).AfterTime(HumanoidPoses::kHitLength);
        return c;
    }();
    return controller;
}

// A dark band across the face, so the head reads as a head from the runner's side.
void Visor(platform::Transform& head, const glm::vec3& at, const glm::vec3& size) {
    LitPart(head, "Visor", platform::SharedMeshes::RoundedCube(size, 0.03f), at, Palette::TextOutline);
}

// BASIC: slim and quick, a round head, long thin limbs.
platform::GameObject& BasicBody(platform::Transform& rig) {
    platform::GameObject& body = Child(rig, "BodyBasic", glm::vec3(0.0f));
    platform::Transform& b = body.transform();
    const glm::vec4 skin = Palette::Enemy;
    const glm::vec4 dark = Palette::EnemyDark;
    LitPart(b, "Body", platform::SharedMeshes::Capsule(0.27f, 0.85f), {0.0f, 1.05f, 0.0f}, skin);
    platform::GameObject& head =
        LitPart(b, "Head", platform::SharedMeshes::Sphere(0.22f), {0.0f, 1.66f, 0.0f}, Palette::EnemyLight);
    Visor(head.transform(), {0.0f, 0.03f, 0.17f}, {0.3f, 0.08f, 0.1f});
    Limb(b, "ArmL", {-0.34f, 1.36f, 0.0f}, 0.08f, 0.58f, skin, {0.0f, 0.0f, -8.0f});
    Limb(b, "ArmR", {0.34f, 1.36f, 0.0f}, 0.08f, 0.58f, skin, {0.0f, 0.0f, 8.0f});
    Limb(b, "LegL", {-0.13f, 0.62f, 0.0f}, 0.1f, 0.62f, dark);
    Limb(b, "LegR", {0.13f, 0.62f, 0.0f}, 0.1f, 0.62f, dark);
    return body;
}

// MID: a broad block of a torso, a square horned head and thick short limbs.
platform::GameObject& MidBody(platform::Transform& rig) {
    platform::GameObject& body = Child(rig, "BodyMid", glm::vec3(0.0f));
    platform::Transform& b = body.transform();
    const glm::vec4 skin = Palette::EnemyDark;
    const glm::vec4 light = Palette::Enemy;
    LitPart(b, "Body", platform::SharedMeshes::RoundedCube({0.95f, 0.85f, 0.6f}, 0.18f), {0.0f, 1.12f, 0.0f},
            skin);
    LitPart(b, "Belly", platform::SharedMeshes::RoundedCube({0.6f, 0.45f, 0.12f}, 0.06f), {0.0f, 1.02f, 0.3f},
            light);
    platform::GameObject& head =
        LitPart(b, "Head", platform::SharedMeshes::RoundedCube({0.46f, 0.42f, 0.44f}, 0.1f),
                {0.0f, 1.78f, 0.0f}, light);
    Visor(head.transform(), {0.0f, 0.03f, 0.21f}, {0.36f, 0.09f, 0.06f});
    for (float side : {-1.0f, 1.0f}) {
        platform::GameObject& horn = LitPart(head.transform(), side < 0 ? "HornL" : "HornR",
                                             platform::SharedMeshes::Cone(0.07f, 0.26f, 12),
                                             {0.17f * side, 0.27f, 0.0f}, Palette::EnemyLight);
        horn.transform().SetLocalRotation(platform::EulerToQuat({0.0f, 0.0f, -22.0f * side}));
    }
    Limb(b, "ArmL", {-0.6f, 1.45f, 0.0f}, 0.14f, 0.62f, skin, {0.0f, 0.0f, -14.0f});
    Limb(b, "ArmR", {0.6f, 1.45f, 0.0f}, 0.14f, 0.62f, skin, {0.0f, 0.0f, 14.0f});
    Limb(b, "LegL", {-0.22f, 0.66f, 0.0f}, 0.15f, 0.6f, Palette::EnemyDeep);
    Limb(b, "LegR", {0.22f, 0.66f, 0.0f}, 0.15f, 0.6f, Palette::EnemyDeep);
    return body;
}

void BuildEnemy(platform::GameObject& root) {
    platform::Transform& t = root.transform();
    auto& enemy = root.AddComponent<EnemySM>();
    auto& path = root.AddComponent<platform::SplinePath>();
    path.type = platform::SplineType::CatmullRom;
    enemy.splineComputer = path;

    // Child 0: everything that moves along the path, with the hit box on the enemy layer.
    platform::GameObject& rig = Child(t, "Rig", glm::vec3(0.0f));
    rig.SetLayer(Corvane::Core::Layers::Enemy);
    auto& box = rig.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetCenter({0.0f, 1.0f, 0.0f});
    box.SetSize({1.1f, 2.0f, 0.8f});
    auto& follower = rig.AddComponent<platform::SplineFollower>();
    follower.spline = path;
    follower.followSpeed = kPathSpeed;
    follower.wrapMode = platform::SplineWrapMode::PingPong;
    follower.applyRotation = false;
    follower.SetEnabled(false);
    enemy.splineFollower = follower;

    platform::Transform& r = rig.transform();
    for (platform::GameObject* body : {&BasicBody(r), &MidBody(r)}) {
        // Faces the runner.
        body->transform().SetLocalRotation(platform::EulerToQuat({0.0f, 180.0f, 0.0f}));
        body->AddComponent<platform::Animator>().SetController(EnemyController());
        enemy.setBody.emplace_back(body);
    }

    platform::GameObject& group = Child(r, "HpGroup", {0.0f, kHpHeight, 0.0f});
    platform::GameObject& label = Child(group.transform(), "HpText", glm::vec3(0.0f));
    auto& text = label.AddComponent<platform::TextMesh>("0", 0.75f, Palette::TextLight);
    text.outlineColor = Palette::EnemyDeep;
    text.outlineWidth = 0.08f;
    enemy.hpText = text;
    enemy.hpTextGroup = group;
    // Big hit points over a near enemy would hide the runner: they give way as it comes close.
    group.AddComponent<Corvane::Tools::LabelFade>();

    // A soft round shadow under the feet.
    platform::GameObject& shadow = Child(r, "Shadow", {0.0f, 0.02f, 0.0f});
    shadow.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    auto& shade = shadow.AddComponent<platform::MeshRenderer>(
        platform::SharedMeshes::Quad({kFootprint, kFootprint}),
        platform::Material("Transparent", glm::vec4(0.0f, 0.0f, 0.0f, 0.35f)));
    // One disc for every enemy: equal textures let the shadows share draws.
    static const std::shared_ptr<platform::Texture> kDisc =
        platform::Texture::Circle(glm::vec4(1.0f), 64, 1.0f);
    shade.material().mainTexture = kDisc;
}

}  // namespace

void AddEnemyTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog) {
    catalog.Add({.name = Corvane::Core::Templates::Enemy,
                 .build = BuildEnemy,
                 .footprint = {.halfWidth = kFootprint * 0.5f, .halfDepth = kFootprint * 0.5f},
                 .effect =
                     "A character about 1.8 tall with its hit points over its head; shot down it falls, "
                     "throws out a dollar and sinks into the track. One set to move starts running once the "
                     "runner is within 40 units: sliding across the track or along its path. Running into "
                     "it pushes the runner back 2.5 units and costs it one hit point; the third touch "
                     "switches it off.",
                 .parameters = EnemySM::ParameterDescriptions(),
                 .motion = {.enabledBy = "isMove",
                            .slideBy = "isRightMove",
                            .slideFrom = -EnemySM::kSlideLimit,
                            .slideTo = EnemySM::kSlideLimit,
                            .pathBy = "isBezierMove",
                            .pathPoints = "splinePoints",
                            .pathType = "SplineType"}});
}

}  // namespace content
