/*
 * Sets up the camera, light, platform, crowd controller and buttons of a small interactive scene,
 * then fills it with followers. The controller gets the follower template by name, so
 * RegisterCrowdDemoTemplates has to run before BuildCrowdDemo, which already spawns the starting
 * crowd. After that the scene is driven by listeners: finger updates go to HandleCrowd, and the
 * two buttons run the join and leave closures. The starting followers come in through the same
 * join closure as the button's.
 */
#include "content/crowd_demo.h"

#include "content/palette.h"
#include "content/scenery_builder.h"
#include "content/ui_builder.h"
#include "kit/crowd_controller.h"
#include "platform/camera/camera.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"
#include "platform/core/transform.h"
#include "platform/input/finger_gestures.h"
#include "platform/motion/frame_tweens.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/shared_meshes.h"
#include "platform/ui/canvas_helpers.h"

namespace content {
namespace {

using Corvane::Tools::Player::CrowdController;

// Used both to register the template and to fill crowdPlayer; the two must stay the same string
// for a spawn to find the follower.
constexpr const char* kFollower = "CrowdFollower";
// Shared by the platform block and the controller's platformWidth, so the floor that is seen and
// the range that is clamped agree.
constexpr float kPlatformWidth = 7.0f;
constexpr float kPlatformLength = 30.0f;

// Adds a lit mesh as a child at a local position. The scene owns the new object; the returned
// reference is for further setup.
platform::GameObject& Shape(platform::Transform& parent, const char* name,
                            std::shared_ptr<platform::Mesh> mesh, const glm::vec3& at,
                            const glm::vec4& color) {
    platform::GameObject& go = parent.scene().CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(at);
    go.AddComponent<platform::MeshRenderer>(std::move(mesh), platform::Material("Lit", color));
    return go;
}

// A small round runner with a body of its own: followers push each other apart and off the walls.
void BuildFollower(platform::GameObject& root) {
    // Nothing pulls a follower down and its height is frozen, so it keeps the height it spawned
    // at; frozen rotation stops the pushing from toppling it. Only x and z are left free for the
    // crowd to move in.
    auto& body = root.AddComponent<platform::Rigidbody>();
    body.SetUseGravity(false);
    body.SetConstraints(platform::RigidbodyConstraints::FreezeRotation |
                        platform::RigidbodyConstraints::FreezePositionY);
    // A height of 1.2 centred at 0.6 runs from 0 to 1.2, which puts the template's origin at the
    // feet.
    auto& hull = root.AddComponent<platform::CapsuleCollider>();
    hull.SetRadius(0.3f);
    hull.SetHeight(1.2f);
    hull.SetCenter({0.0f, 0.6f, 0.0f});
    platform::Transform& t = root.transform();
    Shape(t, "Body", platform::SharedMeshes::Capsule(0.28f, 0.8f), {0.0f, 0.55f, 0.0f}, Palette::Button);
    Shape(t, "Head", platform::SharedMeshes::Sphere(0.2f), {0.0f, 1.1f, 0.0f}, Palette::Track);
    // Sits on the +z side of the head, so the way a follower faces can be seen.
    Shape(t, "Nose", platform::SharedMeshes::Sphere(0.06f), {0.0f, 1.12f, 0.19f}, Palette::TextOutline);
}

}  // namespace

void RegisterCrowdDemoTemplates(platform::TemplateLibrary& templates) {
    templates.Register(kFollower, BuildFollower);
}

CrowdController& BuildCrowdDemo(platform::Scene& scene, int followers) {
    platform::RenderSettings& settings = platform::RenderSettings::Of(scene);
    settings.skybox->SetColor("_TopColor", Palette::SkyTop);
    settings.skybox->SetColor("_BottomColor", Palette::SkyBottom);

    platform::GameObject& view = scene.CreateGameObject("Main Camera");
    view.AddComponent<platform::Camera>().backgroundColor = Palette::SkyBottom;
    // The position comes before LookAt, which works out the rotation from where the camera stands
    // at that moment.
    view.transform().SetPosition({0.0f, 9.0f, -9.0f});
    view.transform().LookAt(glm::vec3(0.0f, 0.0f, 2.0f));
    platform::GameObject& sun = scene.CreateGameObject("Directional Light");
    sun.AddComponent<platform::Light>();
    sun.transform().SetRotation(platform::EulerToQuat({50.0f, -30.0f, 0.0f}));

    platform::GameObject& root = scene.CreateGameObject("Crowd");
    platform::Transform& r = root.transform();
    // The centre lies at z = 30 / 2 - 6 = 9, so the floor runs from -6 to 24, with most of it
    // ahead of the crowd. Half the thickness below zero puts its top at y 0.
    Block(r, "Platform", {0.0f, -0.25f, kPlatformLength * 0.5f - 6.0f},
          {kPlatformWidth, 0.5f, kPlatformLength}, Palette::Track);
    // The controller is fully set up, including centre, walls and players, before the first join
    // at the end, because spawning works from these fields.
    auto& crowd = root.AddComponent<CrowdController>();
    crowd.crowdPlayer = kFollower;
    crowd.autoClampWithCrowd = true;
    crowd.platformWidth = kPlatformWidth;
    crowd.sensitivity = 0.6f;
    crowd.solidity = 4.0f;

    platform::GameObject& center = Shape(r, "Center", platform::SharedMeshes::Cylinder(0.5f, 0.04f),
                                         {0.0f, 0.02f, 0.0f}, Palette::ConveyorChevron);
    crowd.center = center.transform();
    // Both walls are built at x 0; the SetClamp call in join and leave is what brings them to
    // their sides.
    for (float side : {-1.0f, 1.0f}) {
        // Markers of the centre's range: the crowd may reach past them, never past the platform.
        platform::GameObject& wall = Block(r, side < 0 ? "LeftWall" : "RightWall", {0.0f, 0.4f, 0.0f},
                                           {0.15f, 0.8f, 3.0f}, Palette::StairEdge);
        (side < 0 ? crowd.leftWall : crowd.rightWall) = wall.transform();
    }
    platform::GameObject& players = scene.CreateGameObject("Players", &r);
    crowd.players = players.transform();

    // The authored bindings: the finger drags the crowd (not while it presses a button); the
    // buttons add and remove followers, and the walls follow the new clamp.
    platform::Ref<CrowdController> self(crowd);
    platform::LeanTouch& touch = scene.CreateGameObject("Touch").AddComponent<platform::LeanTouch>();
    platform::LeanTouch::OnFingerUpdate(scene).AddPersistentListener(
        crowd, [self](const platform::LeanFinger& f) {
            // The reference is tested first because the second test already goes through it to
            // reach the scene.
            if (!self || platform::CanvasHelpers::IsOverUI(self->scene())) return;
            self->HandleCrowd(f);
        });
    (void)touch;
    // Serves the "+" button and the starting loop alike, so 5 starting followers also send 5
    // coins.
    const auto join = [self] {
        if (!self) return;
        // The clamp is passed back in unchanged after the spawn, to have the walls placed for the
        // new head count; before the spawn it would still work with the old one.
        self->Spawn();
        self->SetClamp(self->clamp);
        // A coin flies from the top of the screen into the crowd's centre.
        platform::Scene& s = self->scene();
        platform::GameObject& coin = s.CreateGameObject("Coin");
        // Starts 6 above and 6 ahead of where the centre is now; the tween is given the centre's
        // transform, so it can follow a crowd that is being dragged.
        coin.transform().SetPosition(self->center->position() + glm::vec3(0.0f, 6.0f, 6.0f));
        coin.AddComponent<platform::MeshRenderer>(platform::SharedMeshes::Cylinder(0.3f, 0.08f),
                                                  platform::Material("Lit", Palette::Money));
        platform::FrameTweens::FollowTween(coin.transform(), *self->center, 5.0f, 0.3f, false);
        // Removes the coin after 1.5 seconds, so repeated presses don't leave coins behind.
        s.Destroy(coin, 1.5f);
    };
    const auto leave = [self] {
        if (!self) return;
        self->DeSpawn();
        self->SetClamp(self->clamp);
    };
    platform::Canvas& canvas = Ui::MakeCanvas(scene, "CrowdDemoCanvas");
    Ui::Label(canvas.transform(), "Title", {{0.5f, 1.0f}, {0, -120}, {1000, 120}}, "CROWD", 96);
    // With centres at 180 and -180 and a width of 260, the two buttons leave a gap of 100 between
    // them.
    Ui::TextButton(canvas.transform(), "Add", {{0.5f, 0.0f}, {180, 180}, {260, 160}}, "+", 110,
                   Palette::Button)
        .onClick.AddPersistentListener(crowd, join);
    Ui::TextButton(canvas.transform(), "Remove", {{0.5f, 0.0f}, {-180, 180}, {260, 160}}, "-", 110,
                   Palette::GateNegative)
        .onClick.AddPersistentListener(crowd, leave);

    // Comes last, when all that join touches exists. Zero or a negative count leaves the crowd
    // empty.
    for (int i = 0; i < followers; ++i)
        join();
    return crowd;
}

}  // namespace content
