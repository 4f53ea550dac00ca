// 2D trigger volumes: a pointer over a turning wheel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_2d_world.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 50.0f;

class Pointer : public Behaviour {
  public:
    std::vector<std::string> calls;
    void OnTriggerEnter2D(Collider2D& other) override { calls.push_back("+" + other.gameObject().name()); }
    void OnTriggerExit2D(Collider2D& other) override { calls.push_back("-" + other.gameObject().name()); }
};

struct Wheel {
    Scene scene;
    GameObject& wheel = scene.CreateGameObject("Wheel");
    GameObject& pointer = scene.CreateGameObject("Handle");
    Pointer& log = pointer.AddComponent<Pointer>();

    // Four thin spokes from 0.5 to 1.5 along their local y, a quarter turn apart; the pointer
    // sits at (0, 1.2) above the hub.
    Wheel() {
        for (int i = 0; i < 4; ++i) {
            GameObject& spoke = scene.CreateGameObject("x" + std::to_string(i + 1), &wheel.transform());
            spoke.transform().SetLocalEulerAngles({0, 0, 90.0f * static_cast<float>(i)});
            auto& box = spoke.AddComponent<BoxCollider2D>();
            box.SetSize({0.2f, 1.0f});
            box.SetOffset({0, 1.0f});
            box.SetIsTrigger(true);
        }
        pointer.transform().SetPosition({0, 1.2f, 0});
        pointer.AddComponent<BoxCollider2D>().SetSize({0.1f, 0.1f});
        pointer.AddComponent<Rigidbody2D>();
    }
    // Half a turn per second, positive angle (counter-clockwise).
    void Turn(int steps) {
        for (int i = 0; i < steps; ++i) {
            wheel.transform().Rotate({0, 0, 180.0f * kStep});
            scene.Frame(kStep);
        }
    }
};

TEST(Physics2D, SpokesPassUnderThePointerInTurn) {
    Wheel w;
    w.Turn(1);
    EXPECT_EQ(w.log.calls, (std::vector<std::string>{"+x1"}));
    w.Turn(100);  // a full turn and a bit: counter-clockwise, spoke 4 comes up next
    EXPECT_EQ(w.log.calls,
              (std::vector<std::string>{"+x1", "-x1", "+x4", "-x4", "+x3", "-x3", "+x2", "-x2", "+x1"}));
    EXPECT_EQ(Physics2DWorld::Of(w.scene).contactCount(), 1);

    // A volume leaving ends its contact at once.
    w.pointer.GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(w.log.calls.back(), "-x1");
    w.Turn(100);
    EXPECT_EQ(w.log.calls.size(), 10u);
}

TEST(Physics2D, PairsNeedATriggerAndABody) {
    struct Case {
        bool pointerBody, spokeTrigger;
        size_t enters;
    };
    for (const Case c : {Case{true, true, 1}, Case{false, true, 0}, Case{true, false, 0}}) {
        Wheel w;
        if (!c.pointerBody) w.scene.DestroyImmediate(*w.pointer.GetComponent<Rigidbody2D>());
        if (!c.spokeTrigger)
            w.wheel.transform().GetChild(0)->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
        w.Turn(2);
        EXPECT_EQ(w.log.calls.size(), c.enters);
    }
}

TEST(Physics2D, ShapesFollowPositionRotationAndScale) {
    Scene scene;
    GameObject& go = scene.CreateGameObject("Box");
    go.transform().SetPosition({10, 5, 3});
    go.transform().SetEulerAngles({0, 0, 90});
    go.transform().SetLocalScale({2, 1, 1});
    auto& box = go.AddComponent<BoxCollider2D>();
    box.SetSize({1, 0.2f});
    box.SetOffset({1, 0});
    // Offset (1, 0) scaled to (2, 0) and turned a quarter: the centre is at (10, 7); the box is
    // 2 long along world y and 0.2 wide along x.
    EXPECT_TRUE(box.OverlapPoint({10, 7.95f}));
    EXPECT_TRUE(box.OverlapPoint({10.09f, 7}));
    EXPECT_FALSE(box.OverlapPoint({10, 8.05f}));
    EXPECT_FALSE(box.OverlapPoint({10.15f, 7}));
    auto& circle = go.AddComponent<CircleCollider2D>();
    circle.SetRadius(0.5f);
    EXPECT_TRUE(circle.OverlapPoint({10.99f, 5}));  // scaled by the larger of x and y
    EXPECT_FALSE(circle.OverlapPoint({11.01f, 5}));
}

}  // namespace
