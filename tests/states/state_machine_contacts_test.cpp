// A state machine hands the physics world's contact calls to its current state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/test_backends.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "states/state_machine.h"

using Corvane::Tools::States::State;
using Corvane::Tools::States::StateMachine;

namespace {

// Records the trigger hooks as text, so the test can compare their order in one list. The
// lifecycle hooks are empty, which leaves contact calls alone in the list.
class Watching : public State {
  public:
    // Borrowed from the test, which declares the list after the scene. The list is therefore
    // destroyed first, and a hook that might run while the scene is torn down must not write to
    // it.
    std::vector<std::string>* calls;
    explicit Watching(std::vector<std::string>* c) : calls(c) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}
    void OnTriggerEnter(platform::Collider& o) override {
        calls->push_back("Enter " + o.gameObject().name());
    }
    void OnTriggerStay(platform::Collider&) override { calls->push_back("Stay"); }
    void OnTriggerExit(platform::Collider& o) override { calls->push_back("Exit " + o.gameObject().name()); }
};

TEST(StateMachineContacts, TheCurrentStateReceivesTriggerCalls) {
    platform::Scene scene{fixtures::TestServices()};
    platform::GameObject& gate = scene.CreateGameObject("Gate");
    gate.AddComponent<platform::BoxCollider>().SetIsTrigger(true);
    platform::GameObject& actor = scene.CreateGameObject("Actor");
    actor.transform().SetPosition({-2, 0, 0});
    actor.AddComponent<platform::Rigidbody>().SetIsKinematic(true);
    actor.AddComponent<platform::SphereCollider>().SetRadius(0.25f);
    auto& machine = actor.AddComponent<StateMachine>();
    std::vector<std::string> calls;
    machine.ChangeState(std::make_shared<Watching>(&calls));

    // One frame per position: -2 is clear of the gate, 0 gives Enter, 0.1 still overlaps and gives
    // Stay, and 2 is clear again and gives Exit.
    for (float x : {-2.0f, 0.0f, 0.1f, 2.0f}) {
        actor.transform().SetPosition({x, 0, 0});
        scene.Frame(1.0f / 50.0f);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"Enter Gate", "Stay", "Exit Gate"}));
}

}  // namespace
