// The state machine that every phased actor uses.
#include "states/state_machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene.h"

using Corvane::Tools::States::State;
using Corvane::Tools::States::StateMachine;

namespace {

// Shared by all recorders, so calls on different states end up in one sequence and their order can
// be compared. SetUp empties it, because it outlives the single test.
std::vector<std::string> journal;

// Writes the tag and the call's name. The tag is separate from the class name, so the journal
// doesn't depend on how StateName works.
class Recorder : public State {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void OnStart() override { journal.push_back(tag_ + ".OnStart"); }
    void OnUpdate() override { journal.push_back(tag_ + ".OnUpdate"); }
    void OnStop() override { journal.push_back(tag_ + ".OnStop"); }
    void OnFixedUpdate() override { journal.push_back(tag_ + ".OnFixedUpdate"); }
    void OnMouseDown() override { journal.push_back(tag_ + ".OnMouseDown"); }
    void OnTriggerEnter(platform::Collider&) override { journal.push_back(tag_ + ".OnTriggerEnter"); }

  private:
    std::string tag_;
};

namespace Corvane_Game {
// The enclosing namespaces matter: StateName has to strip them and give just Move.
class Move : public Recorder {
  public:
    Move() : Recorder("Move") {}
};
class Stop : public Recorder {
  public:
    Stop() : Recorder("Stop") {}
};
}  // namespace Corvane_Game

// Gives StateName a class name with template arguments, which have to be dropped as well:
// Templated<int> becomes Templated.
template <typename T>
class Templated : public Recorder {
  public:
    Templated() : Recorder("Templated") {}
};

struct MachineFixture : ::testing::Test {
    platform::Scene scene;
    // The scene owns the component and this is only a reference to it. Members are initialised in
    // the order they are declared, so scene has to stay above this line.
    StateMachine& sm = scene.CreateGameObject("Actor").AddComponent<StateMachine>();
    void SetUp() override { journal.clear(); }
};

TEST_F(MachineFixture, ChangeStateStopsRecordsAndStarts) {
    auto move = std::make_shared<Corvane_Game::Move>();
    auto stop = std::make_shared<Corvane_Game::Stop>();
    EXPECT_FALSE(sm.StateName().has_value());
    EXPECT_EQ(sm.CurrentStateName(), "Empty");
    EXPECT_EQ(sm.PrevStateName(), "Empty");

    sm.ChangeState(move);
    sm.ChangeState(stop);
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnStart", "Move.OnStop", "Stop.OnStart"}));
    EXPECT_EQ(sm.StateName(), "Stop");
    EXPECT_EQ(sm.PrevStateName(), "Move");
    EXPECT_EQ(sm.previousState, move);

    // The very state that is current: nothing at all.
    journal.clear();
    // Were this treated as a normal change, stop would be restarted and would also replace move as
    // the previous state.
    sm.ChangeState(stop);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(sm.previousState, move);
}

TEST_F(MachineFixture, StateNameIsTheSimpleClassName) {
    sm.ChangeState(std::make_shared<Corvane_Game::Move>());
    EXPECT_EQ(sm.StateName(), "Move");
    sm.ChangeState(std::make_shared<Templated<int>>());
    EXPECT_EQ(sm.StateName(), "Templated");
}

TEST_F(MachineFixture, OnStartSeesTheNewStateAsCurrent) {
    class Checker : public State {
      public:
        StateMachine& machine;
        bool sawSelf = false;
        explicit Checker(StateMachine& m) : machine(m) {}
        // Holds only if the machine sets currentState before it calls OnStart, which a state needs
        // if it looks at the machine while starting.
        void OnStart() override { sawSelf = machine.currentState.get() == this; }
        void OnUpdate() override {}
        void OnStop() override {}
    };
    auto checker = std::make_shared<Checker>(sm);
    sm.ChangeState(checker);
    EXPECT_TRUE(checker->sawSelf);
}

// The change to target stops diverting, whose OnStop switches to detour first. Back in the outer
// change, the machine takes the state that is current by then as the previous one, so it records
// detour and not diverting.
TEST_F(MachineFixture, ChangeMadeInsideOnStopIsWhatBecomesPrevious) {
    class Diverting : public State {
      public:
        StateMachine& machine;
        std::shared_ptr<State> divertTo;
        explicit Diverting(StateMachine& m) : machine(m) {}
        void OnStart() override {}
        void OnUpdate() override {}
        void OnStop() override {
            // Clears divertTo before the nested change, so a second OnStop on this object during
            // that change does nothing instead of diverting again without end.
            if (auto d = std::exchange(divertTo, nullptr)) machine.ChangeState(d);
        }
    };
    auto diverting = std::make_shared<Diverting>(sm);
    auto detour = std::make_shared<Corvane_Game::Move>();
    auto target = std::make_shared<Corvane_Game::Stop>();
    diverting->divertTo = detour;
    sm.ChangeState(diverting);
    sm.ChangeState(target);
    EXPECT_EQ(sm.currentState, target);
    EXPECT_EQ(sm.previousState, detour);
}

TEST_F(MachineFixture, NullStateAndRevert) {
    auto move = std::make_shared<Corvane_Game::Move>();
    sm.ChangeState(move);
    // A null state is a valid target: the old state is stopped and remembered as the previous one,
    // and nothing is started.
    sm.ChangeState(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnStart", "Move.OnStop"}));
    EXPECT_FALSE(sm.StateName().has_value());
    EXPECT_EQ(sm.previousState, move);

    // No state: every forwarded call is dropped, not queued.
    journal.clear();
    sm.OnMouseDown();
    for (int i = 0; i < 3; ++i)
        scene.Frame(1.0f / 60);
    EXPECT_TRUE(journal.empty());

    // Revert restarts the previous one; the previous field stays.
    sm.RevertState();
    // There was no state to stop, so only the start is noted.
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnStart"}));
    EXPECT_EQ(sm.currentState, move);
    EXPECT_EQ(sm.previousState, move);

    // Twice in a row: the same object is stopped and started again.
    journal.clear();
    // Now move is both current and previous. ChangeState would ignore a state that is already
    // current, but reverting restarts it.
    sm.RevertState();
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnStop", "Move.OnStart"}));
}

TEST_F(MachineFixture, RevertWithoutPreviousLeavesNoState) {
    sm.ChangeState(std::make_shared<Corvane_Game::Move>());
    // With nothing to go back to, reverting acts like a change to null: Move is stopped and the
    // machine is left empty.
    sm.previousState = nullptr;
    sm.RevertState();
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnStart", "Move.OnStop"}));
    EXPECT_EQ(sm.CurrentStateName(), "Empty");
}

TEST_F(MachineFixture, EngineCallsReachTheCurrentStateOnly) {
    scene.Frame(1.0f / 60);  // the machine's Start
    sm.ChangeState(std::make_shared<Corvane_Game::Move>());
    // Drops Move.OnStart, so only the calls of the next frame remain, with the fixed step ahead of
    // the update.
    journal.clear();
    scene.Frame(1.0f / 50);  // one fixed step and one frame
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnFixedUpdate", "Move.OnUpdate"}));
    journal.clear();
    sm.OnMouseDown();
    EXPECT_EQ(journal, (std::vector<std::string>{"Move.OnMouseDown"}));
}

}  // namespace
