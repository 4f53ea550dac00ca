// The movement kit's joystick modes, steered by real drags on an on-screen joystick.
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "fixtures/test_backends.h"
#include "kit/player_movement_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/motion/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/joystick.h"
#include "platform/ui/rect_transform.h"

namespace {

using Corvane::Tools::Player::PlayerMovementController;
using MoveTypes = PlayerMovementController::MoveTypes;

// One frame per fixed step, so each frame runs exactly one physics step.
constexpr float kDt = 0.02f;
// The stick's screen centre and radius on a 1080×1920 screen (canvas scale 1).
constexpr glm::vec2 kStickCenter{540.0f, 360.0f};
constexpr float kStickRadius = 200.0f;

platform::Services WithInput(platform::Input& input) {
    platform::Services s = fixtures::TestServices();
    s.input = &input;
    return s;
}

glm::vec3 Flat(glm::vec2 d) {
    return {d.x, 0.0f, d.y};
}

// A character carrying the controller, with a model and animator, a body and collider authored
// as the other modes leave them (kinematic, trigger), and a hidden joystick on a canvas.
class JoystickRig {
  public:
    JoystickRig() {
        input.SetScreenSize(1080, 1920);
        platform::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<platform::Canvas>();
        platform::GameObject& area = scene.CreateGameObject("Joystick", &canvas.transform());
        platform::RectTransform& rt = area.AddComponent<platform::RectTransform>();
        rt.anchoredPosition = {0.0f, -600.0f};
        rt.sizeDelta = {2 * kStickRadius, 2 * kStickRadius};
        area.AddComponent<platform::Image>();
        stick = &area.AddComponent<platform::Joystick>();
        area.SetActive(false);

        platform::GameObject& runner = scene.CreateGameObject("Runner");
        runner.transform().SetPosition({1.0f, 0.0f, 2.0f});
        body = &runner.AddComponent<platform::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetConstraints(platform::RigidbodyConstraints::FreezeRotation);
        hull = &runner.AddComponent<platform::CapsuleCollider>();
        hull->SetIsTrigger(true);
        c = &runner.AddComponent<PlayerMovementController>();
        platform::GameObject& model = scene.CreateGameObject("Model", &runner.transform());
        animator = &model.AddComponent<platform::Animator>();
        c->animator = *animator;
        c->joystick = *stick;
        c->rb = *body;
        c->playerCollider = *hull;
        c->speed = 4.0f;
    }

    // Runs the first frame, which starts the controller in the authored mode.
    void Begin(MoveTypes type, bool physics = false) {
        c->moveType = type;
        c->moveWithPhsyics = physics;
        Frame();
    }
    void Frame() {
        input.BeginFrame();
        scene.Frame(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Puts a finger down on the stick's centre and drags it to `deflection` (in stick radii). The
    // stick reads the drag at the end of the frame, so the character first acts on it next frame.
    void Drag(glm::vec2 deflection) {
        input.TouchDown(1, kStickCenter);
        Frame();
        input.TouchMove(1, kStickCenter + deflection * kStickRadius);
        Frame();
    }
    void Release() {
        input.TouchUp(1, kStickCenter);
        Frame();
    }

    platform::Transform& runner() { return c->transform(); }
    float Speed() const { return animator->GetFloat("Speed"); }

    platform::Input input;
    platform::Scene scene{WithInput(input)};
    platform::Joystick* stick = nullptr;
    platform::Rigidbody* body = nullptr;
    platform::CapsuleCollider* hull = nullptr;
    platform::Animator* animator = nullptr;
    PlayerMovementController* c = nullptr;
};

class JoystickModes : public ::testing::Test, public JoystickRig {};

TEST_F(JoystickModes, StartEntersTheAuthoredModeAndShowsTheJoystick) {
    struct Case {
        MoveTypes type;
        bool physics;
        std::optional<std::string> state;
    };
    const Case cases[] = {
        {MoveTypes::JoystickWalk, false, "MoveWithJoystick"},
        {MoveTypes::JoystickWalk, true, "MoveWithJoystickRB"},
        {MoveTypes::JoystickFloat, false, "FloatWithJoystick"},
        {MoveTypes::JoystickFloat, true, "FloatWithJoystick"},
        {static_cast<MoveTypes>(7), false, std::nullopt},  // outside the enumeration: no state
    };
    for (const Case& k : cases) {
        JoystickRig rig;  // a fresh one per case: the mode is chosen once, at start
        rig.Begin(k.type, k.physics);
        SCOPED_TRACE(testing::Message() << "type " << static_cast<int>(k.type) << " physics " << k.physics);
        const auto name = rig.c->StateName();
        EXPECT_EQ(name ? std::optional<std::string>(std::string(*name)) : std::nullopt, k.state);
        EXPECT_EQ(rig.stick->gameObject().activeSelf(), k.state.has_value());
        if (!k.state) {
            // With no state the controller does nothing, even with the stick pushed.
            rig.stick->gameObject().SetActive(true);
            const glm::vec3 before = rig.runner().position();
            rig.Drag({1.0f, 0.0f});
            ASSERT_NEAR(rig.stick->Horizontal(), 1.0f, 1e-4f);
            rig.Frames(5);
            EXPECT_EQ(rig.runner().position(), before);
        }
    }
}

TEST_F(JoystickModes, WalkMovesAlongTheDeflectionAtSpeedAndFacesIt) {
    Begin(MoveTypes::JoystickWalk);
    struct Case {
        glm::vec2 drag;        // in stick radii
        glm::vec2 deflection;  // what the stick reads
    };
    const Case cases[] = {
        {{0.5f, 0.0f}, {0.5f, 0.0f}},      // half right: +x at half speed
        {{0.0f, 1.0f}, {0.0f, 1.0f}},      // up the screen: +z
        {{-0.6f, -0.8f}, {-0.6f, -0.8f}},  // diagonal back-left, full speed
        {{3.0f, 4.0f}, {0.6f, 0.8f}},      // past the rim: clamped to length 1
        {{0.0f, -0.25f}, {0.0f, -0.25f}},  // straight back, slowly
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.drag.x << "," << k.drag.y);
        Drag(k.drag);
        ASSERT_NEAR(stick->Horizontal(), k.deflection.x, 1e-4f);
        ASSERT_NEAR(stick->Vertical(), k.deflection.y, 1e-4f);
        const glm::vec3 d = Flat(k.deflection);
        const glm::vec3 start = runner().position();
        constexpr int kFrames = 10;
        Frames(kFrames);
        const glm::vec3 expected = start + d * c->speed * kDt * float(kFrames);
        EXPECT_NEAR(glm::distance(runner().position(), expected), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(runner().forward(), glm::normalize(d)), 1.0f, 1e-5f);
        EXPECT_NEAR(Speed(), glm::length(d), 1e-5f);

        // Let go: it stands where it is, still facing the way it went.
        Release();
        const glm::vec3 stopped = runner().position();
        Frames(5);
        EXPECT_EQ(runner().position(), stopped);
        EXPECT_NEAR(glm::dot(runner().forward(), glm::normalize(d)), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(Speed(), 0.0f);
    }
}

TEST_F(JoystickModes, WalkWithoutDeflectionStaysPutAndDyingHidesTheJoystick) {
    Begin(MoveTypes::JoystickWalk);
    const glm::vec3 position = runner().position();
    const glm::quat rotation = runner().rotation();
    Frames(5);
    Drag({0.0f, 0.0f});  // a finger resting on the centre
    Frames(5);
    EXPECT_EQ(runner().position(), position);
    EXPECT_EQ(runner().rotation(), rotation);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);

    c->Die();
    EXPECT_FALSE(stick->gameObject().activeSelf());
    Frames(3);
    EXPECT_EQ(runner().position(), position) << "the state that hid the stick no longer moves";
}

TEST_F(JoystickModes, PhysicsWalkDrivesTheBodyEachFixedStepAndStopsOnRelease) {
    Begin(MoveTypes::JoystickWalk, true);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_FALSE(hull->isTrigger());

    Drag({-0.6f, 0.8f});
    const glm::vec3 d{-0.6f, 0.0f, 0.8f};
    const glm::vec3 start = runner().position();
    const float fallSpeed = body->velocity().y;
    constexpr int kFrames = 10;
    Frames(kFrames);
    const glm::vec3 v = body->velocity();
    EXPECT_NEAR(v.x, d.x * c->speed, 1e-4f);
    EXPECT_NEAR(v.z, d.z * c->speed, 1e-4f);
    // The vertical velocity is the body's own: gravity keeps pulling it down.
    EXPECT_NEAR(v.y - fallSpeed, -9.81f * kDt * kFrames, 0.05f);
    // The body alone carries it, one fixed step at a time: the frame doesn't move it again.
    const glm::vec3 moved = runner().position() - start;
    EXPECT_NEAR(moved.x, d.x * c->speed * kDt * kFrames, 1e-3f);
    EXPECT_NEAR(moved.z, d.z * c->speed * kDt * kFrames, 1e-3f);
    EXPECT_NEAR(glm::dot(runner().forward(), d), 1.0f, 1e-4f);
    EXPECT_NEAR(Speed(), 1.0f, 1e-5f);

    Release();
    Frame();  // the next fixed step reads the released stick
    EXPECT_NEAR(body->velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(body->velocity().z, 0.0f, 1e-5f);
    const glm::vec3 stopped = runner().position();
    Frames(5);
    EXPECT_NEAR(runner().position().x, stopped.x, 1e-4f);
    EXPECT_NEAR(runner().position().z, stopped.z, 1e-4f);
    EXPECT_FLOAT_EQ(Speed(), 0.0f);

    // Leaving the mode hands the body back to the transform and the collider back to triggers.
    c->Die();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_TRUE(hull->isTrigger());
    EXPECT_FALSE(stick->gameObject().activeSelf());
}

TEST_F(JoystickModes, FloatTurnsPartWayTowardsTheDeflectionThenMovesAlongItsFacing) {
    struct Case {
        float rotationSpeed;
        glm::vec2 deflection;
    };
    const Case cases[] = {
        {5.0f, {1.0f, 0.0f}},     // t = 0.1 of the way
        {5.0f, {-0.3f, 0.4f}},    // half deflection: half speed
        {1000.0f, {1.0f, 0.0f}},  // t clamped to 1: the forward becomes deflection − forward
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.rotationSpeed << " " << k.deflection.x << "," << k.deflection.y);
        JoystickRig rig;
        rig.c->rotationSpeed = k.rotationSpeed;
        rig.Begin(MoveTypes::JoystickFloat);
        rig.Drag(k.deflection);
        const glm::vec3 f = rig.runner().forward();
        ASSERT_NEAR(glm::distance(f, glm::vec3(0, 0, 1)), 0.0f, 1e-5f) << "no turn before the first step";
        const glm::vec3 start = rig.runner().position();
        rig.Frame();

        const glm::vec3 d = Flat(k.deflection);
        const float t = glm::min(kDt * k.rotationSpeed, 1.0f);
        const glm::vec3 facing = glm::normalize(f + ((d - f) - f) * t);
        EXPECT_NEAR(glm::distance(rig.runner().forward(), facing), 0.0f, 1e-4f);
        const glm::vec3 expected = start + glm::length(d) * facing * kDt * rig.c->speed;
        EXPECT_NEAR(glm::distance(rig.runner().position(), expected), 0.0f, 1e-5f);
        EXPECT_NEAR(rig.Speed(), glm::length(d), 1e-5f);
    }
}

TEST_F(JoystickModes, FloatComesRoundToTheDeflectionsHeading) {
    Begin(MoveTypes::JoystickFloat);
    Drag({-0.3f, -0.4f});  // behind it and to the left: it has to come round
    Frames(300);
    const glm::vec3 heading{-0.6f, 0.0f, -0.8f};
    EXPECT_NEAR(glm::dot(runner().forward(), heading), 1.0f, 1e-4f);
    const glm::vec3 before = runner().position();
    Frame();
    EXPECT_NEAR(glm::distance(runner().position() - before, heading * 0.5f * c->speed * kDt), 0.0f, 1e-5f);
}

TEST_F(JoystickModes, FloatIgnoresATinyDeflectionButReportsIt) {
    Begin(MoveTypes::JoystickFloat);
    const glm::vec3 position = runner().position();
    const glm::quat rotation = runner().rotation();
    Drag({0.04f, 0.0f});
    Frames(10);
    EXPECT_EQ(runner().position(), position);
    EXPECT_EQ(runner().rotation(), rotation);
    EXPECT_NEAR(Speed(), 0.04f, 1e-4f);
}

TEST_F(JoystickModes, WithoutAnAnimatorEveryModeStillMoves) {
    struct Case {
        MoveTypes type;
        bool physics;
    };
    const Case cases[] = {
        {MoveTypes::JoystickWalk, false},
        {MoveTypes::JoystickWalk, true},
        {MoveTypes::JoystickFloat, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.type) * 10 + k.physics);
        JoystickRig rig;
        rig.c->animator = {};
        rig.Begin(k.type, k.physics);
        rig.Drag({0.0f, 1.0f});
        const float z = rig.runner().position().z;
        rig.Frames(10);
        EXPECT_GT(rig.runner().position().z, z + 0.5f);
    }
}

}  // namespace
