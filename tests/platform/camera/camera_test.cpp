// Camera conversions, the main camera, virtual cameras and the brain, camera shake.
#include "platform/camera/camera.h"

#include <gtest/gtest.h>

#include "platform/camera/camera_brain.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/fx/camera_shake.h"
#include "platform/render/render_settings.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

Camera& MakeCamera(Scene& scene, const glm::vec3& position, const glm::vec3& euler,
                   const char* tag = "MainCamera") {
    GameObject& go = scene.CreateGameObject("Camera");
    go.SetTag(tag);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<Camera>();
}

TEST(Camera, ScreenSpaceIsPixelsFromTheBottomLeftWithXToTheRight) {
    Scene scene;
    Camera& cam = MakeCamera(scene, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(cam.pixelWidth(), 540);  // headless portrait default
    EXPECT_EQ(cam.pixelHeight(), 960);
    // Straight ahead is the centre; z is the distance along the view.
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {270, 480, 10}, 1e-3f);
    // +x is to the right and +y up on screen, in the engine's left-handed world.
    const glm::vec3 right = cam.WorldToScreenPoint({2, 0, 10});
    const glm::vec3 up = cam.WorldToScreenPoint({0, 2, 10});
    EXPECT_GT(right.x, 270.0f);
    EXPECT_NEAR(right.y, 480.0f, 1e-3f);
    EXPECT_GT(up.y, 480.0f);
    // The top edge of a 60 degree view is at 30 degrees up.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10.0f, 10}).y, 960.0f, 1e-2f);
}

TEST(Camera, ConversionsRoundTripForPosedCameras) {
    struct Case {
        glm::vec3 position, euler;
        bool orthographic;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},
        {{1, 6.5f, -7.5f}, {35, 0, 0}, false},
        {{-3, 2, 4}, {10, 120, 5}, false},
        {{0, 10, 0}, {90, 0, 0}, true},
    };
    const glm::vec3 points[] = {{0, 0, 5}, {1.5f, -2, 12}, {-4, 3, 30}};
    for (const Case& c : cases) {
        Scene scene;
        Camera& cam = MakeCamera(scene, c.position, c.euler);
        cam.orthographic = c.orthographic;
        for (const glm::vec3& local : points) {
            const glm::vec3 world = cam.transform().TransformPoint(local);
            const glm::vec3 screen = cam.WorldToScreenPoint(world);
            EXPECT_NEAR(screen.z, local.z, 1e-3f);
            ExpectNear(cam.ScreenToWorldPoint(screen), world, 2e-3f, "screen to world");
            // The ray through the screen point passes through the world point.
            const Ray ray = cam.ScreenPointToRay({screen.x, screen.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            const glm::vec3 toPoint = world - ray.origin;
            const glm::vec3 closest = ray.GetPoint(glm::dot(toPoint, ray.direction));
            ExpectNear(closest, world, 3e-3f, "screen ray");
        }
    }
}

TEST(Camera, FollowsTheRenderTargetSizeAndViewportRect) {
    Scene scene;
    Camera& cam = MakeCamera(scene, {0, 0, 0}, {0, 0, 0});
    RenderSettings::Of(scene).screenSize = {1080, 1920};
    EXPECT_EQ(cam.pixelWidth(), 1080);
    cam.rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half of the screen
    EXPECT_EQ(cam.pixelWidth(), 540);
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 0, 10}).x, 810.0f, 1e-2f);
}

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
    Scene scene;
    EXPECT_EQ(Camera::main(scene), nullptr);
    Camera& other = MakeCamera(scene, {0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(scene), &other);
    Camera& tagged = MakeCamera(scene, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(scene), &tagged);
    tagged.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(scene), &other);
    other.SetEnabled(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

// --- virtual cameras ---

struct Rig {
    Scene scene;
    Camera* camera;
    CameraBrain* brain;
    Transform* target;

    Rig() {
        camera = &MakeCamera(scene, {0, 0, -20}, {0, 0, 0});
        brain = &camera->gameObject().AddComponent<CameraBrain>();
        target = &scene.CreateGameObject("Target").transform();
    }
    VirtualCamera& Add(int priority, glm::vec3 offset) {
        auto& v = scene.CreateGameObject("VCam").AddComponent<VirtualCamera>();
        v.priority = priority;
        v.follow = target;
        v.lookAt = target;
        v.followOffset = offset;
        v.damping = glm::vec3(0.0f);
        return v;
    }
    void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            scene.Frame(kFrame);
    }
    glm::vec3 camPos() const { return camera->transform().position(); }
};

TEST(VirtualCamera, TheHighestPriorityLiveCameraDrivesTheMainCamera) {
    Rig rig;
    VirtualCamera& low = rig.Add(10, {0, 5, -8});
    rig.Run(0.1f);
    // The first choice is a cut, not a blend.
    ExpectNear(rig.camPos(), {0, 5, -8}, 1e-4f);
    // It looks at its target.
    ExpectNear(rig.camera->transform().forward(), glm::normalize(glm::vec3(0, -5, 8)), 1e-4f);

    VirtualCamera& high = rig.Add(20, {3, 2, -4});
    rig.Run(0.6f);  // past the 0.5 s blend
    EXPECT_EQ(rig.brain->activeVirtualCamera(), &high);
    ExpectNear(rig.camPos(), {3, 2, -4}, 1e-4f);

    // Deactivating it hands the camera back to the other one.
    high.gameObject().SetActive(false);
    rig.Run(0.6f);
    EXPECT_EQ(rig.brain->activeVirtualCamera(), &low);
    ExpectNear(rig.camPos(), {0, 5, -8}, 1e-4f);

    // A disabled camera does not count either; with none live the camera stays where it is.
    low.SetEnabled(false);
    rig.target->SetPosition({0, 0, 50});
    rig.Run(0.2f);
    EXPECT_EQ(rig.brain->activeVirtualCamera(), nullptr);
    ExpectNear(rig.camPos(), {0, 5, -8}, 1e-4f);
}

TEST(VirtualCamera, ASwitchBlendsSmoothlyOverHalfASecond) {
    Rig rig;
    rig.Add(10, {0, 5, -8});
    rig.Run(0.1f);
    VirtualCamera& next = rig.Add(20, {10, 5, -8});
    rig.Run(0.25f);  // halfway: an ease in and out is at the midpoint there
    EXPECT_TRUE(rig.brain->isBlending());
    EXPECT_NEAR(rig.camPos().x, 5.0f, 0.6f);
    rig.Run(0.3f);
    EXPECT_FALSE(rig.brain->isBlending());
    EXPECT_EQ(rig.brain->activeVirtualCamera(), &next);
    EXPECT_NEAR(rig.camPos().x, 10.0f, 1e-4f);
}

TEST(VirtualCamera, EqualPrioritiesGoToTheLatestActivated) {
    Rig rig;
    VirtualCamera& a = rig.Add(10, {0, 5, -8});
    VirtualCamera& b = rig.Add(10, {4, 5, -8});
    rig.Run(0.1f);
    EXPECT_EQ(rig.brain->activeVirtualCamera(), &b);
    a.gameObject().SetActive(false);
    a.gameObject().SetActive(true);
    rig.Run(0.1f);
    EXPECT_EQ(rig.brain->activeVirtualCamera(), &a);
}

TEST(VirtualCamera, DampingLagsBehindAMovingTargetAndCatchesUp) {
    Rig rig;
    VirtualCamera& v = rig.Add(10, {0, 5, -8});
    v.damping = {0.5f, 0.0f, 0.0f};
    rig.Run(0.1f);
    rig.target->SetPosition({2, 0, 0});
    rig.Run(1.0f / 60.0f);
    const float lagged = rig.camPos().x;
    EXPECT_GT(lagged, 0.0f);
    EXPECT_LT(lagged, 1.0f);
    EXPECT_NEAR(rig.camPos().y, 5.0f, 1e-4f);  // no damping on y
    rig.Run(0.5f);                             // 99 % of the way after the damping time
    EXPECT_NEAR(rig.camPos().x, 2.0f, 0.03f);
}

TEST(VirtualCamera, TargetRotationBindingTurnsTheOffsetWithTheTarget) {
    Rig rig;
    VirtualCamera& v = rig.Add(10, {0, 2, -5});
    v.binding = FollowBinding::TargetRotation;
    rig.target->SetEulerAngles({0, 90, 0});  // the target faces +x
    rig.Run(0.1f);
    ExpectNear(rig.camPos(), {-5, 2, 0}, 1e-3f);
}

// --- shake ---

TEST(CameraShake, OffsetsTheViewForItsDurationThenSettles) {
    Scene empty;
    CameraShake::Shake(empty, 1.0f, 0.5f);  // no camera: nothing happens
    EXPECT_EQ(empty.FindObjectOfType<CameraShake>(), nullptr);

    Scene scene;
    Camera& cam = MakeCamera(scene, {0, 1, 0}, {0, 0, 0});
    CameraShake::Shake(scene, 0.5f, 0.3f);
    auto* shake = cam.GetComponent<CameraShake>();
    ASSERT_NE(shake, nullptr);
    float biggest = 0.0f;
    for (int i = 0; i < 12; ++i) {
        scene.Frame(kFrame);
        biggest = std::max(biggest, glm::length(shake->currentOffset()));
        EXPECT_LE(glm::length(shake->currentOffset()), 0.5f + 1e-4f);
    }
    EXPECT_GT(biggest, 0.05f);
    // The camera's own pose is never moved by the shake.
    ExpectNear(cam.transform().position(), {0, 1, 0}, 0.0f);
    for (int i = 0; i < 20; ++i)
        scene.Frame(kFrame);
    EXPECT_FALSE(shake->shaking());
    EXPECT_EQ(shake->currentOffset(), glm::vec3(0.0f));
}

TEST(CameraShake, AWeakShakeDoesNotCutAStrongOneShort) {
    Scene scene;
    Camera& cam = MakeCamera(scene, {0, 0, 0}, {0, 0, 0});
    CameraShake::Shake(scene, 1.0f, 1.0f);
    auto* shake = cam.GetComponent<CameraShake>();
    shake->Advance(0.1f);
    CameraShake::Shake(scene, 0.1f, 0.05f);
    shake->Advance(0.2f);
    EXPECT_TRUE(shake->shaking());  // still the strong one, 0.7 s to go
    CameraShake::Shake(scene, 2.0f, 0.05f);
    shake->Advance(0.1f);
    EXPECT_FALSE(shake->shaking());  // a stronger one replaced it and is over
}

}  // namespace
