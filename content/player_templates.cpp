#include "content/player_templates.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "combat/gun_controller.h"
#include "content/humanoid_poses.h"
#include "content/palette.h"
#include "content/scene_records.h"
#include "content/scenery_builder.h"
#include "content/template_parts.h"
#include "content/weapon_templates.h"
#include "core/names.h"
#include "kit/player_movement_controller.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/fx/feedback_player.h"
#include "platform/fx/particle_system.h"
#include "platform/fx/renderer_flash.h"
#include "platform/io/resources.h"
#include "platform/motion/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shared_meshes.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "player/climb.h"
#include "player/player_controller_sm.h"
#include "player/player_tuning.h"
#include "player/runner_animation.h"
#include "player/stop.h"
#include "scenery/left_behind_pieces.h"

namespace content {
namespace {

using Corvane::Tools::States::PlayerControllerSM;
using Corvane::Tools::States::PlayerTuning;
using Corvane::Tools::States::SteerBounds;
namespace Tags = Corvane::Core::Tags;
namespace Templates = Corvane::Core::Templates;

// The ground's length: a climb lays the next stretch 434.5384 ahead of the current one, or
// 217.57 past a staircase's top, so a stretch is centred on its origin and this long.
constexpr float kGroundLength = 434.5384f;
// The belt's authored length, centred on the player's start: it covers a level without stair
// machines; FixedSizeConveir shortens it to the last machine.
constexpr float kConveyorLength = 900.0f;
constexpr float kConveyorTileLength = 1.5f;
// Where the runner's figure stands on its body (see BuildPlayerTemplate).
constexpr glm::vec3 kFigureOffset{-0.16f, 0.0f, -0.12f};

std::shared_ptr<const platform::AnimatorController> RunnerController() {
    static const std::shared_ptr<const platform::AnimatorController> controller = [] {
        auto c = std::make_shared<platform::AnimatorController>();
        c->AddParameter("Speed", platform::AnimatorParameterType::Float);
        auto& idle = c->AddState("Idle", content::HumanoidPoses::Idle());
        auto& run = c->AddState("Run", content::HumanoidPoses::RunHoldingGun(1.8f));
        auto& stagger = c->AddState(Corvane::Tools::Player::RunnerAnimation::kStaggerState,
                                    content::HumanoidPoses::Stagger());
        idle.AddTransition("Run", 0.15f).WhenGreater("Speed", 0.5f);
        run.AddTransition("Idle", 0.2f).WhenLess("Speed", 0.5f);
        stagger.AddTransition("Run", 0.12f)
            .AfterTime(content::HumanoidPoses::kStaggerLength)
            .WhenGreater("Speed", 0.5f);
        stagger.AddTransition("Idle", 0.12f)
            .AfterTime(content::HumanoidPoses::kStaggerLength)
            .WhenLess("Speed", 0.5f);
        return c;
    }();
    return controller;
}

// A limb hangs below its joint so the poses swing it about the shoulder or hip.
platform::Transform& Limb(platform::Transform& model, const std::string& name, const glm::vec3& joint,
                          float radius, float length, const glm::vec4& color,
                          const glm::vec3& restEuler = glm::vec3(0.0f)) {
    platform::GameObject& pivot = Child(model, name, joint);
    pivot.transform().SetLocalRotation(platform::EulerToQuat(restEuler));
    Part(pivot.transform(), name + "Mesh", platform::SharedMeshes::Capsule(radius, length),
         {0.0f, -length * 0.5f, 0.0f}, color);
    return pivot.transform();
}

// The runner's own colours: a warm skin and dark hair read against the cream track, white shoes
// against the dark trousers.
constexpr glm::vec4 kSkin = Palette::Hex(0xFFC49B);
constexpr glm::vec4 kHair = Palette::Hex(0x4A2C1A);
constexpr glm::vec4 kShoe = Palette::Hex(0xFFFFFF);
constexpr glm::vec4 kFaceDark = Palette::Hex(0x2D1B12);
constexpr glm::vec4 kMouth = Palette::Hex(0xC0392B);

// A round head with hair over its top and back (what the follow camera sees), eyes, brows and
// a smile in front (what the start view and the end screens see).
void Head(platform::Transform& model, const glm::vec3& at, float radius) {
    platform::GameObject& head = Part(model, "Head", platform::SharedMeshes::Sphere(radius), at, kSkin);
    platform::Transform& h = head.transform();
    platform::GameObject& hair =
        Part(h, "Hair", platform::SharedMeshes::Sphere(radius * 1.06f), {0.0f, 0.05f, -0.05f}, kHair);
    hair.transform().SetLocalScale({1.0f, 0.92f, 1.0f});
    for (float side : {-1.0f, 1.0f}) {
        Part(h, side < 0 ? "EyeL" : "EyeR", platform::SharedMeshes::Sphere(radius * 0.16f),
             {side * radius * 0.36f, radius * 0.12f, radius * 0.9f}, kFaceDark);
        platform::GameObject& brow =
            Part(h, side < 0 ? "BrowL" : "BrowR",
                 platform::SharedMeshes::RoundedCube({radius * 0.34f, radius * 0.08f, radius * 0.1f}, 0.01f),
                 {side * radius * 0.36f, radius * 0.38f, radius * 0.86f}, kHair);
        brow.transform().SetLocalRotation(platform::EulerToQuat({0.0f, 0.0f, side * -8.0f}));
    }
    Part(h, "Mouth",
         platform::SharedMeshes::RoundedCube({radius * 0.42f, radius * 0.1f, radius * 0.1f}, 0.01f),
         {0.0f, -radius * 0.36f, radius * 0.9f}, kMouth);
    Part(h, "Nose", platform::SharedMeshes::Sphere(radius * 0.13f), {0.0f, -radius * 0.08f, radius * 0.98f},
         kSkin);
}

// The runner: a rounded capsule body, a head, legs, and both arms raised to the gun it holds.
// The gun controller sits two levels above its "Player" hit box (Gun → Holder → HitBox), which is
// how the finish capsules find the gun that ran into them.
void BuildPlayerTemplate(platform::GameObject& root) {
    platform::Scene& scene = root.scene();
    platform::Transform& t = root.transform();
    root.SetTag(Tags::Player);

    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    auto& hull = root.AddComponent<platform::CapsuleCollider>();
    hull.SetIsTrigger(true);
    hull.SetRadius(0.4f);
    hull.SetHeight(1.8f);
    hull.SetCenter({0.0f, 0.9f, 0.0f});

    // A scene built without the game's records plays with the built-in tuning.
    const PlayerTuning builtIn;
    const GameRecords* records = SceneRecords::Of(scene);
    const PlayerTuning& tuning = records ? records->playerTuning : builtIn;
    auto& mover = root.AddComponent<Corvane::Tools::Player::PlayerMovementController>();
    mover.moveType = Corvane::Tools::Player::PlayerMovementController::MoveTypes::Swipe;
    mover.moveSpeed = tuning.moveSpeed;
    mover.sensitivity = tuning.sensitivity;
    const SteerBounds oneGun = tuning.BoundsForGuns(1).value_or(SteerBounds{});
    mover.minSwipeClamp = oneGun.min;
    mover.maxSwipeClamp = oneGun.max;
    mover.rb = body;
    mover.playerCollider = hull;

    auto& player = root.AddComponent<PlayerControllerSM>();
    player.playerMoveController = mover;
    player.tuning = tuning;
    player.RegisterState("Climb", [](PlayerControllerSM& sm) {
        return std::make_shared<Corvane::Tools::States::PlayerControllerStates::Climb>(sm);
    });
    // The ground and conveyor a climb replaces go once they are behind the camera.
    root.AddComponent<Corvane::LeftBehindPieces>();
    player.RegisterState("Stop", [](PlayerControllerSM& sm) {
        return std::make_shared<Corvane::Tools::States::PlayerControllerStates::Stop>(sm);
    });

    // The figure stands a little left of the body and behind its front: the gun it holds out in
    // the right hand is then seen past the head from the follow camera, and nothing of it but the
    // gun reaches ahead of the body that meets blocks and bars.
    platform::GameObject& figure = Child(t, "Figure", kFigureOffset);
    platform::GameObject& model = Child(figure.transform(), "Model", glm::vec3(0.0f));
    platform::Transform& m = model.transform();
    const glm::vec4 shirt = Palette::Button;
    const glm::vec4 dark = Palette::TextOutline;
    Part(m, "Body", platform::SharedMeshes::Capsule(0.3f, 0.9f), {0.0f, 1.05f, 0.0f}, shirt);
    Head(m, {0.0f, 1.7f, 0.0f}, 0.24f);
    // The left arm swings free; the right one reaches forward to the gun's grip.
    platform::Transform& armL =
        Limb(m, "ArmL", {-0.35f, 1.36f, 0.0f}, 0.085f, 0.5f, shirt, {-12.0f, 0.0f, 10.0f});
    platform::Transform& armR =
        Limb(m, "ArmR", {0.33f, 1.38f, 0.0f}, 0.085f, 0.5f, shirt, {-63.0f, 0.0f, 0.0f});
    for (platform::Transform* arm : {&armL, &armR})
        Part(*arm, "Hand", platform::SharedMeshes::Sphere(0.095f), {0.0f, -0.57f, 0.0f}, kSkin);
    for (float side : {-1.0f, 1.0f}) {
        platform::Transform& leg =
            Limb(m, side < 0 ? "LegL" : "LegR", {side * 0.14f, 0.62f, 0.0f}, 0.11f, 0.6f, dark);
        Part(leg, "Shoe", platform::SharedMeshes::RoundedCube({0.2f, 0.12f, 0.3f}, 0.05f),
             {0.0f, -0.6f, 0.05f}, kShoe);
    }
    auto& animator = model.AddComponent<platform::Animator>();
    animator.SetController(RunnerController());
    mover.animator = animator;
    auto& animation = root.AddComponent<Corvane::Tools::Player::RunnerAnimation>();
    animation.animator = animator;
    animation.figure = figure.transform();
    animation.figureRest = kFigureOffset;
    // Sparks at the runner's front when it is pushed back, sprayed up and out to both sides so
    // that the body in front of the camera does not hide them; drawn opaque, since light added to
    // the cream track would wash out to white.
    // Their draws are their own: a hit's looks leave the run's random numbers alone.
    platform::GameObject& sparksObject = Child(t, "HitSparks", {0.0f, 1.2f, 0.4f});
    auto& sparks = sparksObject.AddComponent<platform::ParticleSystem>();
    sparks.playOnAwake = false;
    sparks.randomSeed = 0x51A5u;
    sparks.axis = {0.0f, 1.0f, -0.35f};
    sparks.coneAngle = 80.0f;
    sparks.startSpeed = {3.5f, 7.0f};
    sparks.shapeRadius = 0.3f;
    sparks.startLifetime = {0.35f, 0.6f};
    sparks.startSize = {0.2f, 0.38f};
    sparks.startColor = Opaque(Palette::GateNegative);
    sparks.startColorB = Palette::Money;
    sparks.gravityModifier = 1.4f;
    sparks.sizeOverLifeEnd = 0.15f;
    sparks.maxParticles = 64;
    animation.hitSparks = sparks;
    // A soft round shadow under the runner.
    platform::GameObject& shadow = Child(t, "Shadow", {0.0f, 0.02f, 0.0f});
    shadow.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    auto& shade =
        Renderer(shadow, platform::SharedMeshes::Quad({1.1f, 1.1f}), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));
    shade.material().shader = "Transparent";
    shade.material().mainTexture = platform::Texture::Circle(glm::vec4(1.0f), 64, 1.0f);

    // The gun, held in both hands in front of the chest.
    platform::GameObject& gun = Child(t, "Gun", {0.18f, 1.25f, 0.55f});
    auto& guns = gun.AddComponent<Corvane::Tools::SP_Guns::GunController>();
    AuthorGunController(guns);
    platform::GameObject& holder = Child(gun.transform(), "Holder", glm::vec3(0.0f));
    platform::GameObject& hitBox = Child(holder.transform(), "HitBox", glm::vec3(0.0f));
    hitBox.SetTag(Tags::Player);
    // A body of its own keeps the hit box's contacts away from the runner's states: an obstacle
    // touched by both the hull and the gun would otherwise count twice.
    hitBox.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    hitBox.GetComponent<platform::Rigidbody>()->SetUseGravity(false);
    auto& box = hitBox.AddComponent<platform::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize({0.4f, 0.4f, 0.8f});
    platform::GameObject& socket = Child(gun.transform(), "Socket", glm::vec3(0.0f));
    guns.spawnParent = socket.transform();
    platform::GameObject& sparkle = Child(gun.transform(), "UpgradeFX", glm::vec3(0.0f));
    auto& ps = sparkle.AddComponent<platform::ParticleSystem>();
    ps.playOnAwake = false;
    ps.bursts = {{0.0f, 24}};
    ps.startSpeed = {2.0f, 4.0f};
    ps.startLifetime = {0.3f, 0.6f};
    ps.startSize = {0.12f, 0.22f};
    ps.coneAngle = 180.0f;
    ps.startColor = Palette::Money;
    ps.additive = true;
    guns.upgradePS = ps;
    player.gunController.emplace_back(guns);
}

// A stretch of track surface that rides with the player's height: its top is 0.6 above its origin.
void BuildGround(platform::GameObject& root) {
    platform::Transform& t = root.transform();
    platform::GameObject& surface =
        Block(t, "Surface", {0.0f, 0.35f, 0.0f}, {6.6f, 0.5f, kGroundLength}, Palette::Track);
    // The floor the physics sees: dropped dollars land on it; bullets never look for it.
    surface.SetLayer(Corvane::Core::Layers::Floor);
    surface.AddComponent<platform::BoxCollider>();
    auto* r = surface.GetComponent<platform::MeshRenderer>();
    r->material().mainTexture = platform::Texture::Stripes(Palette::Track, Palette::Hex(0xEDE3D7), 2);
    r->material().mainTextureScale = {1.0f, kGroundLength / 8.0f};
    Block(t, "RailLeft", {-3.45f, 0.6f, 0.0f}, {0.3f, 0.5f, kGroundLength}, Palette::SideRail);
    Block(t, "RailRight", {3.45f, 0.6f, 0.0f}, {0.3f, 0.5f, kGroundLength}, Palette::SideRail);
}

// The belt left of the track: one unit long so that its scale along z is its length, with
// chevrons that the player controller scrolls.
void BuildConveyor(platform::GameObject& root) {
    platform::Transform& t = root.transform();
    t.SetLocalScale({1.0f, 1.0f, kConveyorLength});
    auto& belt = Renderer(root, platform::SharedMeshes::Cube({1.2f, 0.16f, 1.0f}), glm::vec4(1.0f));
    // The scrolling offset grows with time, which moves a pattern of negative tiling forward; the
    // chevrons are drawn upside down so that they point the way they travel.
    auto chevrons = platform::Texture::Arrows(Palette::ConveyorChevron, Palette::Conveyor, 1);
    for (int y = 0; y < chevrons->height() / 2; ++y)
        for (int x = 0; x < chevrons->width(); ++x) {
            const glm::vec4 a = chevrons->GetPixel(x, y);
            chevrons->SetPixel(x, y, chevrons->GetPixel(x, chevrons->height() - 1 - y));
            chevrons->SetPixel(x, chevrons->height() - 1 - y, a);
        }
    belt.material().mainTexture = chevrons;
    belt.material().mainTextureScale = {1.0f, -kConveyorLength / kConveyorTileLength};
    // The belt runs half a unit below the track's top, beside the left rail.
    Block(t, "Frame", {0.0f, -0.16f, 0.0f}, {1.45f, 0.3f, 1.0f}, Palette::SideRail);
}

}  // namespace

void RegisterPlayerTemplates(platform::TemplateLibrary& templates) {
    templates.Register(Templates::Player, BuildPlayerTemplate);
    templates.Register(Templates::Ground, BuildGround);
    templates.Register(Templates::Conveyor, BuildConveyor);
}

void BuildPlayer(platform::Scene& scene) {
    platform::GameObject* playerObject = scene.Instantiate(Templates::Player);
    if (!playerObject) return;
    PlayerControllerSM& player = *playerObject->GetComponent<PlayerControllerSM>();

    if (platform::GameObject* level = scene.Find("Level")) {
        player.activeLevel = level;
        player.LevelParent = level;
    }
    // A push back shows on the runner itself: a red flash over everything it draws, with the
    // stagger and the sparks, beside the hit feedback's sound, shake and pulse.
    auto& flash = playerObject->AddComponent<platform::RendererFlash>();
    if (auto* animation = playerObject->GetComponent<Corvane::Tools::Player::RunnerAnimation>()) {
        animation->hitFlash = flash;
        animation->hitFlashColor = Opaque(Palette::GateNegative);
    }
    // A new weapon shows on the runner too, in gold.
    if (platform::GameObject* evolve = scene.Find("OnWeaponEvolve"))
        if (auto* feedback = evolve->GetComponent<platform::FeedbackPlayer>())
            feedback->Add(platform::FlashEffect{.flash = flash, .color = Palette::Money, .seconds = 0.5f});
    player.activeGround = scene.Instantiate(player.simpleGround);
    player.activeConveyor = scene.Instantiate(player.conveyorGO);
    if (player.activeConveyor) player.activeConveyor->transform().SetPosition({-4.25f, -0.6f, 0.0f});
    if (player.activeGround) player.activeGround->transform().SetPosition({0.0f, -0.6f, 0.0f});

    // The height display follows the player, lying on the track behind it.
    platform::GameObject& feet = scene.CreateGameObject("FeetCanvas");
    platform::GameObject& move = scene.CreateGameObject("FeetCanvasMoveElement", &feet.transform());
    move.transform().SetPosition({0.0f, 0.0f, -1.3f});
    platform::GameObject& label = scene.CreateGameObject("HeightText", &move.transform());
    label.transform().SetLocalPosition({0.0f, 0.05f, 0.0f});
    label.transform().SetLocalRotation(platform::EulerToQuat({90.0f, 0.0f, 0.0f}));
    auto& text = label.AddComponent<platform::TextMesh>("0 FT", 0.6f, Palette::Money);
    text.outlineColor = Palette::MoneyOutline;
    text.outlineWidth = 0.05f;
    player.feetCanvas = feet;
    player.feetCanvasMoveElement = move.transform();
    player.T_height = text;

    // The follow camera outranks the start view from the first frame.
    platform::GameObject& rig = scene.CreateGameObject("PlayerCamera");
    auto& vcam = rig.AddComponent<platform::VirtualCamera>();
    vcam.priority = 10;
    vcam.follow = playerObject->transform();
    vcam.lookAt = playerObject->transform();
    const Corvane::Tools::States::FollowCameraTuning& view = player.tuning.camera;
    vcam.followOffset = view.followOffset;
    vcam.lookAtOffset = view.lookAtOffset;
    vcam.damping = view.damping;
    // Where the follow puts it while the runner stands at the origin.
    rig.transform().SetPosition(view.followOffset);
    rig.transform().LookAt(view.lookAtOffset);
}

}  // namespace content
