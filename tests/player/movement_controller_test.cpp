// The movement kit: swipe clamps and the two ways of dying.
#include <gtest/gtest.h>

#include <memory>

#include "fixtures/test_backends.h"
#include "kit/movement_states.h"
#include "kit/player_movement_controller.h"
#include "platform/core/scene.h"
#include "platform/motion/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace {

using Corvane::Tools::Player::PlayerMovementController;

TEST(MovementController, SwipeStaysWithinTheClampsHoweverFastTheFinger) {
    platform::Scene scene;
    auto& c = scene.CreateGameObject("Runner").AddComponent<PlayerMovementController>();
    c.minSwipeClamp = -1.8f;
    c.maxSwipeClamp = 1.8f;
    c.sensitivity = 3.0f;
    // With sensitivity 3 the unclamped step would be 1e6 * 3 / 60 = 50000, so only the clamp can
    // give 1.8 here and -1.8 for the opposite swipe.
    EXPECT_FLOAT_EQ(c.SwipedX(0.0f, 1e6f, 1.0f / 60), 1.8f);
    EXPECT_FLOAT_EQ(c.SwipedX(0.0f, -1e6f, 1.0f / 60), -1.8f);
    EXPECT_FLOAT_EQ(c.SwipedX(0.5f, 0.0f, 1.0f / 60), 0.5f);  // a resting finger
    // The one case that moves without reaching a clamp: 20 * 3 * 0.01 = 0.6, the product of finger
    // movement, sensitivity and frame time.
    EXPECT_FLOAT_EQ(c.SwipedX(0.0f, 20.0f, 0.01f), 0.6f);
}

// A runner with two sibling bodies, an animated model and a switched-off ragdoll. Each has a
// single child called Arm, so the bones of one have a counterpart in the other when the pose is
// handed over.
struct Ragdoll : ::testing::Test {
    platform::Scene scene{fixtures::TestServices()};
    PlayerMovementController* c = nullptr;
    platform::GameObject* model = nullptr;
    platform::GameObject* doll = nullptr;
    platform::Rigidbody* bone = nullptr;
    platform::CapsuleCollider* hull = nullptr;

    void SetUp() override {
        platform::GameObject& runner = scene.CreateGameObject("Runner");
        hull = &runner.AddComponent<platform::CapsuleCollider>();
        c = &runner.AddComponent<PlayerMovementController>();
        model = &scene.CreateGameObject("Model", &runner.transform());
        platform::GameObject& arm = scene.CreateGameObject("Arm", &model->transform());
        // Only the model's arm is moved and turned. The ragdoll's arm keeps its default pose, so
        // the two can match after a death only if the pose was carried across.
        arm.transform().SetLocalPosition({0.4f, 1.3f, 0.0f});
        arm.transform().SetLocalEulerAngles({-60.0f, 0.0f, 0.0f});
        c->animator = model->AddComponent<platform::Animator>();
        doll = &scene.CreateGameObject("Ragdoll", &runner.transform());
        platform::GameObject& dollArm = scene.CreateGameObject("Arm", &doll->transform());
        bone = &dollArm.AddComponent<platform::Rigidbody>();
        doll->SetActive(false);
        c->ragdoll = *doll;
        c->playerCollider = *hull;
        scene.Frame(1.0f / 60);
    }
};

// dieWithRagdoll is left at its default here, so this test also fails if that default becomes
// true.
TEST_F(Ragdoll, DieWithoutRagdollOnlyTriggersTheAnimation) {
    c->Die();
    EXPECT_EQ(c->StateName(), "Death");
    EXPECT_TRUE(hull->enabled());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(doll->activeSelf());
    EXPECT_TRUE(bone->isKinematic());  // held still by the construction of Death
}

TEST_F(Ragdoll, RagdollTakesOverFromTheModelsLastPoseAndRevertBringsTheModelBack) {
    c->dieWithRagdoll = true;
    // Die needs a state to interrupt: RevertState is expected to return to this one, and the check
    // on its name below depends on it.
    c->ChangeState(std::make_shared<Corvane::Tools::Player::MoveWithSwipe>(*c));
    c->Die();
    EXPECT_FALSE(hull->enabled());
    EXPECT_FALSE(model->activeSelf());
    EXPECT_TRUE(doll->activeSelf());
    EXPECT_FALSE(bone->isKinematic());
    platform::Transform& arm = *model->transform().GetChild(0);
    platform::Transform& dollArm = *doll->transform().GetChild(0);
    EXPECT_NEAR(glm::distance(dollArm.position(), arm.position()), 0.0f, 1e-5f);
    // q and -q describe the same rotation, so the dot product of equal rotations may be 1 or -1;
    // the absolute value accepts both.
    EXPECT_NEAR(glm::abs(glm::dot(dollArm.rotation(), arm.rotation())), 1.0f, 1e-5f);

    // Reverting has to undo every switch made by the death: hull, model, ragdoll and the bone's
    // kinematic flag.
    c->RevertState();
    EXPECT_EQ(c->StateName(), "MoveWithSwipe");
    EXPECT_TRUE(hull->enabled());
    EXPECT_TRUE(model->activeSelf());
    EXPECT_FALSE(doll->activeSelf());
    EXPECT_TRUE(bone->isKinematic());
}

}  // namespace
