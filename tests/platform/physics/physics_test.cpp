// Bodies, colliders and the contacts the physics world reports.
#include "platform/physics/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/test_backends.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/motion/tweens.h"

using namespace platform;

namespace {

constexpr float kStep = 1.0f / 50.0f;  // a frame of exactly one fixed step

// Records every contact call with the step it came at.
class ContactLog : public Behaviour {
  public:
    struct Entry {
        std::string call;
        std::string other;
        int step;
    };
    // Shared, so that the record outlives a destroyed log.
    std::shared_ptr<std::vector<Entry>> journal = std::make_shared<std::vector<Entry>>();
    std::vector<Entry>& entries = *journal;
    const int* step = nullptr;
    // Last collision record seen, copied out of the call.
    struct Seen {
        GameObject* other = nullptr;
        Rigidbody* otherBody = nullptr;
        glm::vec3 relativeVelocity{0.0f};
        std::vector<ContactPoint> contacts;
    } enter;
    std::function<void(Collider&)> onTriggerEnter, onTriggerStay, onTriggerExit;

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.call == call;
        return n;
    }
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.call.rfind(prefix, 0) == 0;
        return n;
    }

    void OnTriggerEnter(Collider& o) override {
        Add("TriggerEnter", o);
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay(Collider& o) override {
        Add("TriggerStay", o);
        if (onTriggerStay) onTriggerStay(o);
    }
    void OnTriggerExit(Collider& o) override {
        Add("TriggerExit", o);
        if (onTriggerExit) onTriggerExit(o);
    }
    void OnCollisionEnter(Collision& c) override {
        Add("CollisionEnter", *c.collider);
        enter = {&c.gameObject(), c.rigidbody, c.relativeVelocity, c.contacts};
    }
    void OnCollisionStay(Collision& c) override { Add("CollisionStay", *c.collider); }
    void OnCollisionExit(Collision& c) override { Add("CollisionExit", *c.collider); }

  private:
    void Add(const char* call, const Collider& other) {
        entries.push_back({call, other.gameObject().name(), step ? *step : 0});
    }
};

// A scene and helpers to build and step it.
struct Rig {
    Scene scene{fixtures::TestServices()};
    int step = 0;

    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++step;
            scene.Frame(kStep);
        }
    }
    GameObject& Make(const std::string& name, const glm::vec3& position, Transform* parent = nullptr) {
        GameObject& go = scene.CreateGameObject(name, parent);
        go.transform().SetPosition(position);
        return go;
    }
    ContactLog& Log(GameObject& go) {
        auto& log = go.AddComponent<ContactLog>();
        log.step = &step;
        return log;
    }
    static BoxCollider& Box(GameObject& go, const glm::vec3& size, bool trigger = false) {
        auto& c = go.AddComponent<BoxCollider>();
        c.SetSize(size);
        c.SetIsTrigger(trigger);
        return c;
    }
    static SphereCollider& Ball(GameObject& go, float radius, bool trigger = false) {
        auto& c = go.AddComponent<SphereCollider>();
        c.SetRadius(radius);
        c.SetIsTrigger(trigger);
        return c;
    }
    static Rigidbody& Body(GameObject& go, bool kinematic, bool gravity = false) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.SetIsKinematic(kinematic);
        rb.SetUseGravity(gravity);
        return rb;
    }
};

// The log holds exactly: Enter, a Stay at every step in between, Exit (all from `other`).
::testing::AssertionResult EnterStaysExit(const ContactLog& log, const std::string& other,
                                          const std::string& kind, int* enterStep = nullptr) {
    const auto& e = log.entries;
    if (e.size() < 2) return ::testing::AssertionFailure() << e.size() << " calls";
    for (size_t i = 0; i < e.size(); ++i) {
        const std::string want = kind + (i == 0 ? "Enter" : i + 1 == e.size() ? "Exit" : "Stay");
        if (e[i].call != want || e[i].other != other)
            return ::testing::AssertionFailure() << "call " << i << " is " << e[i].call << ":" << e[i].other;
        if (i > 0 && e[i].step != e[i - 1].step + 1)
            return ::testing::AssertionFailure() << "call " << i << " came at step " << e[i].step;
    }
    if (enterStep) *enterStep = e.front().step;
    return ::testing::AssertionSuccess();
}

enum class Drive { KinematicByCode, KinematicByTween, KinematicByMovePosition, DynamicByVelocity };

TEST(PhysicsContacts, TriggerPairEntersOnceStaysEveryStepAndExitsOnce) {
    // A sphere (r 0.25, on a child of the body) crosses a unit trigger box at 5 units/s.
    for (Drive drive : {Drive::KinematicByCode, Drive::KinematicByTween, Drive::KinematicByMovePosition,
                        Drive::DynamicByVelocity}) {
        SCOPED_TRACE(static_cast<int>(drive));
        Rig rig;
        GameObject& gate = rig.Make("Gate", {0, 0, 0});
        Rig::Box(gate, glm::vec3(1.0f), true);
        ContactLog& gateLog = rig.Log(gate);
        GameObject& mover = rig.Make("Mover", {-2, 0, 0});
        Rigidbody& rb = Rig::Body(mover, drive != Drive::DynamicByVelocity);
        ContactLog& moverLog = rig.Log(mover);
        GameObject& probe = rig.Make("Probe", {-2, 0, 0}, &mover.transform());
        Rig::Ball(probe, 0.25f);
        ContactLog& probeLog = rig.Log(probe);

        if (drive == Drive::KinematicByTween)
            Tweens::Move(mover.transform(), {2, 0, 0}, 0.8f).SetEase(Ease::Linear);
        if (drive == Drive::DynamicByVelocity) rb.SetVelocity({5, 0, 0});
        for (int k = 1; k <= 45; ++k) {
            const glm::vec3 x(-2.0f + 0.1f * static_cast<float>(k), 0, 0);
            if (drive == Drive::KinematicByCode) mover.transform().SetPosition(x);
            if (drive == Drive::KinematicByMovePosition) rb.MovePosition(x);
            rig.Step();
        }

        int gateEnter = 0, moverEnter = 0, probeEnter = 0;
        EXPECT_TRUE(EnterStaysExit(gateLog, "Probe", "Trigger", &gateEnter));
        EXPECT_TRUE(EnterStaysExit(moverLog, "Gate", "Trigger", &moverEnter));
        EXPECT_TRUE(EnterStaysExit(probeLog, "Gate", "Trigger", &probeEnter));
        EXPECT_EQ(gateEnter, moverEnter);
        EXPECT_EQ(gateEnter, probeEnter);
        // Overlap while |x| < 0.75: 15 steps of touching at 0.1 per step (one more or less when
        // the pose lags a frame, as with tweens).
        EXPECT_NEAR(static_cast<int>(gateLog.entries.size()), 16, 1);
        if (drive == Drive::KinematicByCode) {
            EXPECT_EQ(gateEnter, 13);  // x = -0.7
        }
    }
}

TEST(PhysicsContacts, StillPairsKeepStayingAndEndWhenEitherSideMoves) {
    // A kinematic body's trigger and a static trigger overlap and stand still; then one of them
    // is moved by code to where their bounds still overlap but the shapes do not (a ball beyond
    // a box's corner), later back. Standing still must not freeze what the pair reports.
    for (const bool moveTheStaticOne : {true, false}) {
        SCOPED_TRACE(moveTheStaticOne);
        Rig rig;
        GameObject& pad = rig.Make("Pad", {0, 0, 0});
        Rig::Box(pad, glm::vec3(2.0f), true);
        GameObject& coin = rig.Make("Coin", {0.5f, 0.5f, 0});
        Rig::Body(coin, true);
        Rig::Ball(coin, 0.3f, true);
        ContactLog& log = rig.Log(coin);
        GameObject& moved = moveTheStaticOne ? pad : coin;
        const glm::vec3 home = moved.transform().position();

        rig.Step(10);
        const glm::vec3 apart(0.75f, 0.75f, 0);  // the ball's centre 0.35 from the corner
        moved.transform().SetPosition(moveTheStaticOne ? home - apart : home + apart);
        rig.Step(5);
        moved.transform().SetPosition(home);
        rig.Step(3);

        ASSERT_EQ(log.Count("TriggerEnter"), 2);
        EXPECT_EQ(log.Count("TriggerExit"), 1);
        EXPECT_EQ(log.Count("TriggerStay"), 9 + 2);  // every step it touched but the first
        EXPECT_EQ(log.entries.front().step, 1);
        for (const auto& e : log.entries) {
            if (e.call == "TriggerExit") {
                EXPECT_EQ(e.step, 11);
            }
        }
        EXPECT_EQ(log.entries.back().step, 18);
    }
}

// Takes Enter and Exit of triggers, not Stay.
class EdgeLog : public Behaviour {
  public:
    std::vector<std::string> calls;
    void OnTriggerEnter(Collider& o) override { calls.push_back("Enter:" + o.gameObject().name()); }
    void OnTriggerExit(Collider& o) override { calls.push_back("Exit:" + o.gameObject().name()); }
};

TEST(PhysicsContacts, StayGoesOnlyToThoseThatTakeItAndThePairStillEnds) {
    // A coin on a pad, then moved off it: the pad's log takes Stay, the coin's only the edges;
    // with no one taking Stay (the pad's log gone) the pair must still end with its Exit.
    for (const bool padLogs : {true, false}) {
        SCOPED_TRACE(padLogs);
        Rig rig;
        GameObject& pad = rig.Make("Pad", {0, 0, 0});
        Rig::Box(pad, glm::vec3(2.0f), true);
        ContactLog* padLog = padLogs ? &rig.Log(pad) : nullptr;
        GameObject& coin = rig.Make("Coin", {0.5f, 0, 0});
        Rig::Body(coin, true);
        Rig::Ball(coin, 0.3f, true);
        auto& coinLog = coin.AddComponent<EdgeLog>();
        rig.Step(6);
        coin.transform().SetPosition({5, 0, 0});
        rig.Step(2);
        EXPECT_EQ(coinLog.calls, (std::vector<std::string>{"Enter:Pad", "Exit:Pad"}));
        if (padLog) {
            EXPECT_EQ(padLog->Count("TriggerStay"), 5);
            EXPECT_EQ(padLog->Count("TriggerExit"), 1);
        }
    }
}

TEST(PhysicsContacts, TriggerPairsNobodyHearsAreNotMadeUntilSomeoneListens) {
    // Two coins (kinematic bodies with a pick-up trigger each) overlapping, with no behaviour:
    // no call can come of them, so there is no pair. A log added later hears them at once.
    Rig rig;
    GameObject& a = rig.Make("A", {0, 0, 0});
    GameObject& b = rig.Make("B", {0.2f, 0, 0});
    for (GameObject* coin : {&a, &b}) {
        Rig::Body(*coin, true);
        Rig::Ball(*coin, 0.6f, true);
    }
    rig.Step(3);
    EXPECT_EQ(PhysicsWorld::Of(rig.scene).contactCount(), 0);
    ContactLog& log = rig.Log(b);
    rig.Step(2);
    EXPECT_EQ(PhysicsWorld::Of(rig.scene).contactCount(), 1);
    ASSERT_EQ(log.Count("TriggerEnter"), 1);
    EXPECT_EQ(log.entries.front().step, 4);
    EXPECT_EQ(log.Count("TriggerStay"), 1);
}

TEST(PhysicsContacts, DeepTriggerOverlapsEndWhenTheShapesPart) {
    // Triggers that start deep in a static block and leave it slowly, by sliding or by turning
    // in place: each step is far smaller than the overlap, yet the exit must come when the shapes
    // part.
    {
        Rig rig;
        GameObject& block = rig.Make("Block", {0, 0, 0});
        Rig::Box(block, glm::vec3(1.0f));
        GameObject& ball = rig.Make("Ball", {0, 0, 0});
        Rig::Body(ball, true);
        Rig::Ball(ball, 0.25f, true);
        ContactLog& log = rig.Log(ball);
        for (int k = 1; k <= 45; ++k) {
            ball.transform().SetPosition({0.02f * static_cast<float>(k), 0, 0});
            rig.Step();
        }
        int enter = 0;
        EXPECT_TRUE(EnterStaysExit(log, "Block", "Trigger", &enter));
        EXPECT_EQ(enter, 1);
        // Apart once 0.02 k - 0.25 > 0.5.
        EXPECT_EQ(log.entries.back().step, 38);
    }
    {
        // A bar 4 long turning about its centre, its outer half inside a block beside it: it
        // leaves the block when the bar's side at x = 1 has swung past the block's side,
        // tan(angle) > 0.5 + 0.1, near 31 degrees.
        Rig rig;
        GameObject& block = rig.Make("Block", {2, 0, 0});
        Rig::Box(block, {2.0f, 1.0f, 1.0f});
        GameObject& bar = rig.Make("Bar", {0, 0, 0});
        Rig::Body(bar, true);
        Rig::Box(bar, {4.0f, 0.2f, 0.2f}, true);
        ContactLog& log = rig.Log(bar);
        for (int k = 1; k <= 60; ++k) {
            bar.transform().SetRotation(EulerToQuat({0.0f, static_cast<float>(k), 0.0f}));
            rig.Step();
        }
        EXPECT_TRUE(EnterStaysExit(log, "Block", "Trigger"));
        const int exitStep = log.entries.back().step;
        EXPECT_GE(exitStep, 28);
        EXPECT_LE(exitStep, 34);
    }
}

enum class BodyKind { None, Kinematic, Dynamic };

TEST(PhysicsContacts, PairsFollowTheContactRules) {
    struct Case {
        const char* name;
        BodyKind moverBody;
        bool moverTrigger;
        BodyKind gateBody;
        bool gateTrigger;
        const char* expect;  // "Trigger", "Collision" or ""
    };
    const Case cases[] = {
        {"static trigger past static solid", BodyKind::None, true, BodyKind::None, false, ""},
        {"static solid past static trigger", BodyKind::None, false, BodyKind::None, true, ""},
        {"kinematic solid into static trigger", BodyKind::Kinematic, false, BodyKind::None, true, "Trigger"},
        {"kinematic trigger into static solid", BodyKind::Kinematic, true, BodyKind::None, false, "Trigger"},
        {"kinematic trigger into static trigger", BodyKind::Kinematic, true, BodyKind::None, true, "Trigger"},
        {"static trigger into kinematic solid", BodyKind::None, true, BodyKind::Kinematic, false, "Trigger"},
        {"kinematic solid into static solid", BodyKind::Kinematic, false, BodyKind::None, false, ""},
        {"kinematic solid into kinematic solid", BodyKind::Kinematic, false, BodyKind::Kinematic, false, ""},
        {"dynamic solid into static solid", BodyKind::Dynamic, false, BodyKind::None, false, "Collision"},
        {"dynamic solid into kinematic solid", BodyKind::Dynamic, false, BodyKind::Kinematic, false,
         "Collision"},
        {"dynamic trigger into static solid", BodyKind::Dynamic, true, BodyKind::None, false, "Trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        GameObject& gate = rig.Make("Gate", {0, 0, 0});
        Rig::Box(gate, glm::vec3(1.0f), c.gateTrigger);
        if (c.gateBody != BodyKind::None) Rig::Body(gate, true);
        ContactLog& gateLog = rig.Log(gate);
        GameObject& mover = rig.Make("Mover", {-2, 0, 0});
        Rig::Ball(mover, 0.25f, c.moverTrigger);
        if (c.moverBody != BodyKind::None) {
            Rig::Body(mover, c.moverBody == BodyKind::Kinematic).SetVelocity({5, 0, 0});
        }
        ContactLog& moverLog = rig.Log(mover);
        for (int k = 1; k <= 45; ++k) {
            if (c.moverBody != BodyKind::Dynamic) mover.transform().SetPosition({-2.0f + 0.1f * k, 0, 0});
            rig.Step();
        }
        const std::string expect = c.expect;
        const std::string other = expect == "Trigger" ? "Collision" : "Trigger";
        for (ContactLog* log : {&gateLog, &moverLog}) {
            if (expect.empty()) {
                EXPECT_TRUE(log->entries.empty()) << log->entries.front().call;
                continue;
            }
            EXPECT_EQ(log->Count(expect + "Enter"), 1);
            EXPECT_EQ(log->CountPrefix(other), 0);
        }
    }
}

TEST(PhysicsContacts, CollidersOfOneBodyNeverPair) {
    Rig rig;
    GameObject& body = rig.Make("Body", {0, 0, 0});
    Rig::Body(body, true);
    ContactLog& log = rig.Log(body);
    Rig::Ball(rig.Make("Solid", {0, 0, 0}, &body.transform()), 0.5f);
    Rig::Ball(rig.Make("Sensor", {0.2f, 0, 0}, &body.transform()), 0.5f, true);
    rig.Step(3);
    EXPECT_TRUE(log.entries.empty());
}

enum class Leave {
    DisableGateCollider,
    DeactivateGate,
    DestroyGate,
    DestroyGateCollider,
    DisableMoverCollider,
    DeactivateMover,
    DestroyMover,
    RemoveMoverBody,
};

TEST(PhysicsContacts, LeavingTheWorldEndsContactsWithOneExit) {
    struct Case {
        Leave action;
        bool gateHearsExit;
        bool moverHearsExit;
        bool canReturn;  // undoing the action brings a fresh Enter
    };
    const Case cases[] = {
        {Leave::DisableGateCollider, true, true, true},  {Leave::DeactivateGate, false, true, true},
        {Leave::DestroyGate, true, true, false},         {Leave::DestroyGateCollider, true, true, false},
        {Leave::DisableMoverCollider, true, true, true}, {Leave::DeactivateMover, true, false, true},
        {Leave::DestroyMover, true, true, false},        {Leave::RemoveMoverBody, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        Rig rig;
        GameObject& gate = rig.Make("Gate", {0, 0, 0});
        BoxCollider& gateCollider = Rig::Box(gate, glm::vec3(1.0f), true);
        ContactLog& gateLog = rig.Log(gate);
        GameObject& mover = rig.Make("Mover", {0.3f, 0, 0});
        Rigidbody& rb = Rig::Body(mover, true);
        SphereCollider& moverCollider = Rig::Ball(mover, 0.25f);
        ContactLog& moverLog = rig.Log(mover);
        const auto gateSeen = gateLog.journal, moverSeen = moverLog.journal;
        rig.Step(2);
        ASSERT_EQ(gateLog.Count("TriggerEnter"), 1);
        ASSERT_EQ(gateLog.Count("TriggerStay"), 1);

        switch (c.action) {
            case Leave::DisableGateCollider:
                gateCollider.SetEnabled(false);
                break;
            case Leave::DeactivateGate:
                gate.SetActive(false);
                break;
            case Leave::DestroyGate:
                Destroy(gate);
                break;
            case Leave::DestroyGateCollider:
                rig.scene.DestroyImmediate(gateCollider);
                break;
            case Leave::DisableMoverCollider:
                moverCollider.SetEnabled(false);
                break;
            case Leave::DeactivateMover:
                mover.SetActive(false);
                break;
            case Leave::DestroyMover:
                Destroy(mover);
                break;
            case Leave::RemoveMoverBody:
                rig.scene.DestroyImmediate(rb);
                break;
        }
        rig.Step(3);
        auto exits = [](const std::vector<ContactLog::Entry>& e) {
            int n = 0;
            for (const auto& x : e)
                n += x.call == "TriggerExit";
            return n;
        };
        EXPECT_EQ(exits(*gateSeen), c.gateHearsExit ? 1 : 0);
        EXPECT_EQ(gateSeen->back().call, c.gateHearsExit ? "TriggerExit" : "TriggerStay");
        EXPECT_EQ(exits(*moverSeen), c.moverHearsExit ? 1 : 0);
        EXPECT_EQ(moverSeen->back().call, c.moverHearsExit ? "TriggerExit" : "TriggerStay");
        if (!c.canReturn) continue;
        switch (c.action) {
            case Leave::DisableGateCollider:
                gateCollider.SetEnabled(true);
                break;
            case Leave::DeactivateGate:
                gate.SetActive(true);
                break;
            case Leave::DisableMoverCollider:
                moverCollider.SetEnabled(true);
                break;
            case Leave::DeactivateMover:
                mover.SetActive(true);
                break;
            default:
                break;
        }
        rig.Step();
        EXPECT_EQ(gateLog.Count("TriggerEnter"), 2);
        EXPECT_EQ(gateLog.entries.back().call, "TriggerEnter");
    }
}

TEST(PhysicsContacts, CallbacksMayDestroyWhatTheyTouch) {
    // The mover reaches two gates in the same step; the first gate's Enter destroys the mover.
    Rig rig;
    GameObject& first = rig.Make("First", {0, 0, 0});
    Rig::Box(first, glm::vec3(1.0f), true);
    ContactLog& firstLog = rig.Log(first);
    GameObject& second = rig.Make("Second", {0.5f, 0, 0});
    Rig::Box(second, glm::vec3(1.0f), true);
    ContactLog& secondLog = rig.Log(second);
    GameObject& mover = rig.Make("Mover", {0.25f, 3, 0});
    Rig::Body(mover, true);
    Rig::Ball(mover, 0.25f);
    firstLog.onTriggerEnter = [&](Collider& other) { rig.scene.DestroyImmediate(other.gameObject()); };
    rig.Step();
    mover.transform().SetPosition({0.25f, 0, 0});
    rig.Step(2);

    ASSERT_EQ(firstLog.entries.size(), 2u);
    EXPECT_EQ(firstLog.entries[0].call, "TriggerEnter");
    EXPECT_EQ(firstLog.entries[1].call, "TriggerExit");
    // The second pair ended before its Enter was delivered: it owes nothing.
    EXPECT_TRUE(secondLog.entries.empty());
    EXPECT_EQ(PhysicsWorld::Of(rig.scene).contactCount(), 0);

    // The same from a Stay: the other side hears Exit at once.
    firstLog.onTriggerEnter = nullptr;
    GameObject& late = rig.Make("Late", {0.25f, 0, 0});
    Rig::Body(late, true);
    Rig::Ball(late, 0.1f);
    ContactLog& lateLog = rig.Log(late);
    secondLog.onTriggerStay = [&](Collider& other) { other.SetEnabled(false); };
    rig.Step(3);
    EXPECT_EQ(secondLog.Count("TriggerEnter"), 1);
    EXPECT_EQ(secondLog.Count("TriggerExit"), 1);
    EXPECT_EQ(lateLog.Count("TriggerExit"), 2);             // from both gates
    EXPECT_EQ(lateLog.entries.back().call, "TriggerExit");  // and no Stay after it
    EXPECT_EQ(PhysicsWorld::Of(rig.scene).contactCount(), 0);

    // The same from an Exit: leaving both gates in one step, the first Exit destroys the
    // leaver; the second gate still hears its Exit.
    secondLog.onTriggerStay = nullptr;
    GameObject& leaver = rig.Make("Leaver", {0.25f, 0, 0});
    Rig::Body(leaver, true);
    Rig::Ball(leaver, 0.1f);
    rig.Step(2);
    ASSERT_EQ(secondLog.Count("TriggerEnter"), 2);
    firstLog.onTriggerExit = [&](Collider& other) { rig.scene.DestroyImmediate(other.gameObject()); };
    leaver.transform().SetPosition({0.25f, 5, 0});
    rig.Step();
    EXPECT_EQ(firstLog.entries.back().call, "TriggerExit");
    EXPECT_EQ(secondLog.entries.back().call, "TriggerExit");
    EXPECT_EQ(secondLog.entries.back().other, "Leaver");
    EXPECT_EQ(secondLog.Count("TriggerExit"), 2);
}

TEST(PhysicsContacts, CollisionTellsTheOtherSideAndItsImpact) {
    Rig rig;
    GameObject& wall = rig.Make("Wall", {2, 0, 0});
    Rig::Box(wall, {1, 4, 4});
    ContactLog& wallLog = rig.Log(wall);
    GameObject& ball = rig.Make("Ball", {0, 0, 0});
    Rigidbody& rb = Rig::Body(ball, false);
    Rig::Ball(ball, 0.5f);
    rb.SetVelocity({5, 0, 0});
    ContactLog& ballLog = rig.Log(ball);
    rig.Step(25);

    ASSERT_EQ(ballLog.Count("CollisionEnter"), 1);
    ASSERT_EQ(wallLog.Count("CollisionEnter"), 1);
    EXPECT_EQ(ballLog.enter.other, &wall);
    EXPECT_EQ(ballLog.enter.otherBody, nullptr);
    EXPECT_NEAR(ballLog.enter.relativeVelocity.x, -5.0f, 1e-3f);
    ASSERT_FALSE(ballLog.enter.contacts.empty());
    EXPECT_NEAR(ballLog.enter.contacts[0].normal.x, -1.0f, 1e-3f);  // from the wall towards the ball
    EXPECT_NEAR(ballLog.enter.contacts[0].point.x, 1.5f, 0.02f);
    EXPECT_EQ(wallLog.enter.other, &ball);
    EXPECT_EQ(wallLog.enter.otherBody, &rb);
    EXPECT_NEAR(wallLog.enter.relativeVelocity.x, 5.0f, 1e-3f);
    EXPECT_NEAR(wallLog.enter.contacts[0].normal.x, 1.0f, 1e-3f);
    // The wall stopped it, and it stays touching.
    EXPECT_NEAR(ball.transform().position().x, 1.0f, 0.02f);
    EXPECT_EQ(ballLog.Count("CollisionExit"), 0);

    rb.SetVelocity({-5, 0, 0});
    rig.Step(3);
    EXPECT_EQ(ballLog.Count("CollisionExit"), 1);
    EXPECT_EQ(wallLog.Count("CollisionExit"), 1);
    EXPECT_EQ(ballLog.entries.back().call, "CollisionExit");
}

// --- bodies ---

TEST(PhysicsBodies, DroppedBodiesComeToRestOnTheFloor) {
    struct Case {
        const char* name;
        std::function<void(Rig&, GameObject&)> build;
        float restY;
        int pairs;  // colliders touching the floor
    };
    const std::vector<glm::vec3> cube = {{-.5f, -.5f, -.5f}, {.5f, -.5f, -.5f}, {-.5f, .5f, -.5f},
                                         {.5f, .5f, -.5f},   {-.5f, -.5f, .5f}, {.5f, -.5f, .5f},
                                         {-.5f, .5f, .5f},   {.5f, .5f, .5f}};
    const Case cases[] = {
        {"sphere", [](Rig&, GameObject& go) { Rig::Ball(go, 0.5f); }, 0.5f, 1},
        {"box", [](Rig&, GameObject& go) { Rig::Box(go, glm::vec3(1.0f)); }, 0.5f, 1},
        {"capsule lying along x",
         [](Rig&, GameObject& go) {
             auto& c = go.AddComponent<CapsuleCollider>();
             c.SetRadius(0.25f);
             c.SetHeight(1.5f);
             c.SetDirection(0);
         },
         0.25f, 1},
        {"scaled box",
         [](Rig&, GameObject& go) {
             go.transform().SetLocalScale({2, 0.5f, 2});
             Rig::Box(go, glm::vec3(1.0f));
         },
         0.25f, 1},
        {"box above its origin",
         [](Rig&, GameObject& go) {
             Rig::Box(go, glm::vec3(1.0f)).SetCenter({0, 0.5f, 0});
         },
         0.0f, 1},
        {"convex hull", [&](Rig&, GameObject& go) { go.AddComponent<MeshCollider>().SetVertices(cube); },
         0.51f, 1},
        {"two spheres on children",
         [](Rig& rig, GameObject& go) {
             Rig::Ball(rig.Make("Left", go.transform().position() + glm::vec3(-0.6f, 0, 0), &go.transform()),
                       0.3f);
             Rig::Ball(rig.Make("Right", go.transform().position() + glm::vec3(0.6f, 0, 0), &go.transform()),
                       0.3f);
         },
         0.3f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        GameObject& floor = rig.Make("Floor", {0, -0.5f, 0});
        Rig::Box(floor, {20, 1, 20});
        GameObject& go = rig.Make("Dropped", {0, 2, 0});
        Rigidbody& rb = Rig::Body(go, false, true);
        c.build(rig, go);
        ContactLog& log = rig.Log(go);
        rig.Step(25);
        EXPECT_LT(go.transform().position().y, 1.9f);  // falling
        rig.Step(50);
        EXPECT_GE(log.Count("CollisionEnter"), c.pairs);
        // Landed: from here on the contact neither flickers nor ends.
        log.entries.clear();
        rig.Step(100);
        EXPECT_NEAR(go.transform().position().y, c.restY, 0.02f);
        EXPECT_NEAR(go.transform().position().x, 0.0f, 0.02f);
        EXPECT_LT(glm::length(rb.velocity()), 0.05f);
        EXPECT_LT(AngleBetween(go.transform().rotation(), kIdentityRotation), 2.0f);
        EXPECT_EQ(log.Count("CollisionStay"), 100 * c.pairs);
        EXPECT_EQ(static_cast<int>(log.entries.size()), 100 * c.pairs);
    }
}

TEST(PhysicsBodies, ForceModesChangeVelocityAsTheySay) {
    // A ball of radius 0.5 and mass 2 (inertia 0.4 m r^2 = 0.2), no gravity, no drag.
    struct Case {
        const char* name;
        bool torque;
        ForceMode mode;
        float mass;
        glm::vec3 input;
        glm::vec3 change;
    };
    const Case cases[] = {
        {"force over one step", false, ForceMode::Force, 2, {10, 0, 0}, {0.1f, 0, 0}},
        {"acceleration ignores mass", false, ForceMode::Acceleration, 2, {10, 0, 0}, {0.2f, 0, 0}},
        {"impulse", false, ForceMode::Impulse, 2, {0, 0, 10}, {0, 0, 5}},
        {"velocity change ignores mass", false, ForceMode::VelocityChange, 2, {3, 0, 0}, {3, 0, 0}},
        {"velocity change on a heavy body", false, ForceMode::VelocityChange, 50, {3, 0, 0}, {3, 0, 0}},
        {"torque over one step", true, ForceMode::Force, 2, {0, 10, 0}, {0, 1, 0}},
        {"torque impulse", true, ForceMode::Impulse, 2, {0, 0.2f, 0}, {0, 1, 0}},
        {"angular velocity change", true, ForceMode::VelocityChange, 2, {2, 0, 0}, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        GameObject& go = rig.Make("Ball", {0, 0, 0});
        Rigidbody& rb = Rig::Body(go, false);
        rb.SetMass(c.mass);
        rb.SetAngularDrag(0.0f);
        Rig::Ball(go, 0.5f);
        rig.Step();
        if (c.torque) {
            rb.AddTorque(c.input, c.mode);
        } else {
            rb.AddForce(c.input, c.mode);
        }
        rig.Step();
        const glm::vec3 got = c.torque ? rb.angularVelocity() : rb.velocity();
        EXPECT_NEAR(glm::length(got - c.change), 0.0f, 1e-4f) << got.x << " " << got.y << " " << got.z;
        if (!c.torque) {
            EXPECT_NEAR(glm::length(go.transform().position() - c.change * kStep), 0.0f, 1e-4f);
        }
        rig.Step();  // applied once only
        EXPECT_NEAR(glm::length((c.torque ? rb.angularVelocity() : rb.velocity()) - c.change), 0.0f, 1e-4f);
    }

    Rig rig;
    GameObject& go = rig.Make("Kinematic", {0, 0, 0});
    Rigidbody& rb = Rig::Body(go, true);
    Rig::Ball(go, 0.5f);
    rb.AddForce({0, 0, 100}, ForceMode::VelocityChange);
    rig.Step(3);
    EXPECT_EQ(go.transform().position(), glm::vec3(0.0f));
}

TEST(PhysicsBodies, FrozenAxesStayFrozenUnderForcesAndCollisions) {
    Rig rig;
    GameObject& floor = rig.Make("Floor", {0, -0.5f, 0});
    Rig::Box(floor, {20, 1, 20});

    // Pushed and twisted, frozen in x and in rotation.
    GameObject& pushed = rig.Make("Pushed", {0.3f, 0.5f, 0});
    pushed.transform().SetEulerAngles({0, 20, 0});
    const glm::quat turned = pushed.transform().rotation();
    Rigidbody& a = Rig::Body(pushed, false, true);
    a.SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    Rig::Box(pushed, glm::vec3(1.0f));

    // Dropped with its centre beyond the floor's edge: frozen in rotation it cannot tip; its
    // unconstrained twin does.
    GameObject& ledge = rig.Make("Ledge", {4, 0.6f, 10.3f});
    Rig::Body(ledge, false, true).SetConstraints(RigidbodyConstraints::FreezeRotation);
    Rig::Box(ledge, glm::vec3(1.0f));
    GameObject& twin = rig.Make("Twin", {8, 0.6f, 10.3f});
    Rig::Body(twin, false, true);
    Rig::Box(twin, glm::vec3(1.0f));

    // Frozen in y: gravity and a ball dropped on it do not move it down.
    GameObject& held = rig.Make("Held", {-4, 3, 0});
    Rigidbody& b = Rig::Body(held, false, true);
    b.SetConstraints(RigidbodyConstraints::FreezePositionY);
    Rig::Box(held, glm::vec3(1.0f));
    GameObject& dropped = rig.Make("Dropped", {-4, 5, 0});
    Rig::Body(dropped, false, true);
    Rig::Ball(dropped, 0.3f);

    for (int i = 0; i < 60; ++i) {
        a.AddForce({40, 0, 5});
        a.AddTorque({0, 30, 30});
        rig.Step();
    }
    EXPECT_EQ(pushed.transform().position().x, 0.3f);
    EXPECT_LT(AngleBetween(pushed.transform().rotation(), turned), 0.05f);
    EXPECT_GT(pushed.transform().position().z, 0.5f);
    EXPECT_EQ(a.velocity().x, 0.0f);
    EXPECT_LT(AngleBetween(ledge.transform().rotation(), kIdentityRotation), 0.05f);
    EXPECT_GT(AngleBetween(twin.transform().rotation(), kIdentityRotation), 10.0f);
    EXPECT_EQ(held.transform().position().y, 3.0f);
    EXPECT_LT(dropped.transform().position().y, 4.0f);  // it fell onto the held box

    // Constraints change at run time: the held box now falls to the floor.
    b.SetConstraints(RigidbodyConstraints::None);
    rig.Step(120);
    EXPECT_NEAR(held.transform().position().y, 0.5f, 0.05f);
}

// A body without a solid collider (a bullet) is moved outside Bullet's world, since it can touch
// nothing; it must move exactly as a body in the world does. Its twin is a ball of the same mass
// and inertia in the same place (the two never meet), driven alike; a frozen pair sits beside them.
// (Both start unturned: the ball's frame in its body is then exact, so that they can be compared.)
TEST(PhysicsBodies, BodiesWithoutSolidsMoveExactlyAsInTheWorld) {
    Rig rig;
    struct Pair {
        Rigidbody* free;
        Rigidbody* ball;
    };
    auto pair = [&](const glm::vec3& at, RigidbodyConstraints constraints) {
        Pair p{};
        for (Rigidbody** rb : {&p.free, &p.ball}) {
            GameObject& go = rig.Make(rb == &p.free ? "Free" : "Ball", at);
            *rb = &Rig::Body(go, false, true);
            (*rb)->SetMass(1.0f);
            (*rb)->SetDrag(0.4f);
            (*rb)->SetConstraints(constraints);
            if (rb == &p.ball) Rig::Ball(go, 0.5f);
            (*rb)->SetVelocity({1, 2, 3});
            (*rb)->SetAngularVelocity({0.5f, 1.0f, 0.2f});
        }
        return p;
    };
    const Pair moving = pair({0, 0, 0}, RigidbodyConstraints::None);
    const Pair frozen =
        pair({50, 0, 0}, RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX);
    for (int i = 0; i < 40; ++i) {
        for (const Pair& p : {moving, frozen}) {
            for (Rigidbody* rb : {p.free, p.ball}) {
                rb->AddForce({3, 0, 1});
                rb->AddTorque({0, 0.3f, 0.1f});
                if (i == 20) rb->AddForce({0, 4, 0}, ForceMode::Impulse);
            }
        }
        rig.Step();
        for (const Pair& p : {moving, frozen}) {
            SCOPED_TRACE(i);
            ASSERT_EQ(p.free->velocity(), p.ball->velocity());
            ASSERT_EQ(p.free->angularVelocity(), p.ball->angularVelocity());
            ASSERT_EQ(p.free->transform().position(), p.ball->transform().position());
            ASSERT_EQ(p.free->transform().rotation(), p.ball->transform().rotation());
        }
    }
    EXPECT_GT(glm::length(moving.free->transform().position()), 2.0f);

    // A solid collider added later puts the body into the world, where it meets others.
    rig.scene.DestroyImmediate(moving.ball->gameObject());
    GameObject& wall = rig.Make("Wall", moving.free->transform().position() + glm::vec3(0, 0, 3));
    Rig::Box(wall, {20, 20, 1});
    ContactLog& log = rig.Log(moving.free->gameObject());
    moving.free->SetConstraints(RigidbodyConstraints::None);
    moving.free->SetUseGravity(false);
    moving.free->SetVelocity({0, 0, 10});
    Rig::Ball(moving.free->gameObject(), 0.25f);
    rig.Step(30);
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.front().call, "CollisionEnter");
    EXPECT_EQ(log.entries.front().other, "Wall");
}

TEST(PhysicsBodies, StillKinematicBodiesRestAndWakeWhenMoved) {
    // Still objects are left out of the step; what they report must not show it. The lift has
    // only a trigger, so it stays out of Bullet's world; with a falling ball far off, Bullet's
    // own step runs beside it.
    for (const bool ballFalls : {false, true}) {
        SCOPED_TRACE(ballFalls);
        Rig rig;
        if (ballFalls) {
            GameObject& ball = rig.Make("Ball", {50, 100, 0});
            Rig::Body(ball, false, true);
            Rig::Ball(ball, 0.5f);
        }
        GameObject& lift = rig.Make("Lift", {0, 0, 0});
        Rigidbody& rb = Rig::Body(lift, true);
        Rig::Ball(lift, 0.5f, true);
        ContactLog& log = rig.Log(lift);
        rig.Step(5);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            for (int k = 1; k <= 3; ++k) {
                rb.MovePosition(lift.transform().position() + glm::vec3(0.1f, 0, 0));
                rig.Step();
                EXPECT_NEAR(rb.velocity().x, 0.1f / kStep, 1e-3f);
            }
            rig.Step();  // stopped: no velocity from then on, however long it stands
            EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
            rig.Step(10);
            EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
        }
        // A velocity code gives a kinematic body at rest is replaced by what the step reports, as
        // for any kinematic body: it moves only where it is moved.
        rb.SetVelocity({0, 0, 3});
        rig.Step();
        EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
        // A collider that appears where the resting body stands is met in the step after.
        GameObject& crate = rig.Make("Crate", lift.transform().position());
        Rig::Box(crate, glm::vec3(1.0f));
        rig.Step();
        EXPECT_EQ(log.Count("TriggerEnter"), 1);
    }
}

TEST(PhysicsBodies, BodiesAndOwnershipChangeAtRunTime) {
    Rig rig;
    GameObject& floor = rig.Make("Floor", {0, -0.5f, 0});
    Rig::Box(floor, {40, 1, 40});

    // A kinematic body hangs in the air until it is switched to dynamic.
    GameObject& dollar = rig.Make("Dollar", {0, 3, 0});
    Rigidbody& dollarBody = Rig::Body(dollar, true, true);
    Rig::Ball(dollar, 0.25f);
    // A falling box whose body is removed stops where it is, as a static collider.
    GameObject& box = rig.Make("Box", {5, 6, 0});
    Rigidbody& boxBody = Rig::Body(box, false, true);
    Rig::Box(box, glm::vec3(1.0f));
    // A static collider that gets a body later.
    GameObject& late = rig.Make("Late", {10, 2, 0});
    Rig::Box(late, glm::vec3(1.0f));

    rig.Step(20);
    EXPECT_EQ(dollar.transform().position().y, 3.0f);
    EXPECT_EQ(late.transform().position().y, 2.0f);
    const float boxY = box.transform().position().y;
    EXPECT_LT(boxY, 5.5f);
    rig.scene.DestroyImmediate(boxBody);
    dollarBody.SetIsKinematic(false);
    Rig::Body(late, false, true);
    rig.Step(100);
    EXPECT_EQ(box.transform().position().y, boxY);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(rig.scene, {5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Box");
    EXPECT_NEAR(hit.point.y, boxY + 0.5f, 1e-3f);
    EXPECT_NEAR(dollar.transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(late.transform().position().y, 0.5f, 0.02f);

    // A solid re-parented under a kinematic body now belongs to it: a static trigger sees it.
    GameObject& sensor = rig.Make("Sensor", {20, 0.5f, 0});
    Rig::Box(sensor, glm::vec3(1.0f), true);
    ContactLog& sensorLog = rig.Log(sensor);
    GameObject& carrier = rig.Make("Carrier", {20, 5, 0});
    Rig::Body(carrier, true);
    GameObject& cargo = rig.Make("Cargo", {20, 0.5f, 0});
    Rig::Ball(cargo, 0.25f);
    rig.Step(2);
    EXPECT_TRUE(sensorLog.entries.empty());
    cargo.transform().SetParent(&carrier.transform());
    rig.Step();
    EXPECT_EQ(sensorLog.Count("TriggerEnter"), 1);
    carrier.transform().SetPosition({20, 8, 0});  // carries the cargo away
    rig.Step();
    EXPECT_EQ(sensorLog.Count("TriggerExit"), 1);
    EXPECT_EQ(PhysicsWorld::Of(rig.scene).bodyCount(), 3);
}

}  // namespace
