// Lifecycle, activation, destruction and look-ups of the scene graph.
#include "platform/core/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/templates.h"

using namespace platform;

namespace {

// Builds small object trees in a scene and checks the order of lifecycle calls, when activation
// and destruction take effect, and what look-ups by type, name and tag answer afterwards. Probes
// write their calls to the fixture's journal, which tests read and empty with Take, so an
// expectation covers just what happened since the last one. Some calls arrive at once, from
// activating, disabling or destroying something; others come while the fixture runs a frame.
// Destroy waits for the end of the frame, while DestroyImmediate empties references and look-ups
// on the spot.
constexpr float kFrame = 1.0f / 60.0f;

// Records every lifecycle call as "name.Call" into a shared journal.
class Probe : public Behaviour {
  public:
    // While this is null, Log drops the call. That matters for a probe added to an active object,
    // which is woken before its caller can set the pointer.
    std::vector<std::string>* journal = nullptr;
    std::string label = "probe";
    int updates = 0;
    int fixedUpdates = 0;
    int lateUpdates = 0;

    void Log(const char* call) {
        if (journal) journal->push_back(label + "." + call);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override {
        ++updates;
        Log("Update");
    }
    // Counted but kept out of the journal: the number of fixed steps differs from frame to frame,
    // and the expected call lists would have to follow it.
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override {
        ++lateUpdates;
        Log("LateUpdate");
    }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

struct SceneFixture : ::testing::Test {
    std::vector<std::string> journal;  // outlives the scene, whose teardown still logs
    TemplateLibrary templates;
    Services services;
    // Declared last and so destroyed first, while the templates and services it was built with
    // still exist.
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        // Filled in before the scene is built from the services, so that Instantiate has a library
        // to look in.
        services.templates = &templates;
        scene = std::make_unique<Scene>(services);
    }
    // On an active object, Awake and OnEnable have already run when AddComponent returns, and with
    // no journal set they go unrecorded. On an inactive object or inside a template builder they
    // come later and are logged.
    Probe& AddProbe(GameObject& go, const std::string& label) {
        auto& p = go.AddComponent<Probe>();
        p.label = label;
        p.journal = &journal;
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Frame(kFrame);
    }
    // Returns the calls logged so far and leaves the journal empty for the next check.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

TEST_F(SceneFixture, InstantiatedTreeWakesWholeBeforeAnyStartAndStartsBeforeFirstUpdate) {
    // Instantiate holds back all waking until the builder returns, so the journals set in here are
    // in place in time to catch the first Awake.
    templates.Register("Tower", [this](GameObject& root) {
        auto& top = root.AddComponent<Probe>();
        top.label = "root";
        top.journal = &journal;
        // Nothing has been woken while the builder runs.
        EXPECT_TRUE(journal.empty());
        // Made in the middle of the build, the child is held back along with its root.
        GameObject& child = root.scene().CreateGameObject("Child", &root.transform());
        auto& c = child.AddComponent<Probe>();
        c.label = "child";
        c.journal = &journal;
        EXPECT_TRUE(journal.empty());
    });
    ASSERT_NE(scene->Instantiate("Tower"), nullptr);
    // Waking goes object by object, Awake and then OnEnable, with the parent first. Start is left
    // to the next frame, where both probes start before either updates.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.Start", "child.Start", "root.Update", "child.Update",
                                                "root.LateUpdate", "child.LateUpdate"}));
}

TEST_F(SceneFixture, BehaviourCreatedDuringUpdateStartsNextFrame) {
    templates.Register("Late", [this](GameObject& root) {
        auto& p = root.AddComponent<Probe>();
        p.label = "late";
        p.journal = &journal;
    });
    class Spawner : public Behaviour {
      public:
        bool made = false;
        void Update() override {
            // exchange returns the old value, so only the first Update makes an object and the
            // second frame adds no other.
            if (!std::exchange(made, true)) scene().Instantiate("Late");
        }
    };
    scene->CreateGameObject("Spawner").AddComponent<Spawner>();
    Frames(1);
    // Awake and OnEnable at once, but no Start or Update in the frame that made it.
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(SceneFixture, NoCallsWhileInactiveOrDisabled) {
    GameObject& parent = scene->CreateGameObject("Parent");
    GameObject& child = scene->CreateGameObject("Child", &parent.transform());
    Probe& p = AddProbe(child, "c");
    Frames(1);
    ASSERT_EQ(p.updates, 1);

    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent.
    EXPECT_TRUE(child.activeSelf());
    // The journal still holds the calls of the first frame, so only its last entry is checked.
    EXPECT_EQ(Take().back(), "c.OnDisable");
    Frames(3);
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(p.lateUpdates, 1);

    parent.SetActive(true);
    // No second Awake or Start: those come once, while OnEnable comes with each return to
    // activity.
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnEnable"}));
    Frames(1);
    EXPECT_EQ(p.updates, 2);

    // Clears the calls of the frame just run, so that the next check sees OnDisable alone.
    Take();
    p.SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"c.OnDisable"}));
    const int fixedBefore = p.fixedUpdates;
    Frames(5);
    EXPECT_EQ(p.updates, 2);
    EXPECT_EQ(p.fixedUpdates, fixedBefore);
    // Disabling an already disabled behaviour's object sends nothing more.
    parent.SetActive(false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneFixture, InactiveObjectAwakesOnFirstActivationAndStartsOnlyWhenEnabled) {
    GameObject& go = scene->CreateGameObject("Sleeper");
    // Switched off before the probe is added, so that even Awake is held back.
    go.SetActive(false);
    Probe& p = AddProbe(go, "s");
    p.SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    // Awake needs only an active object. OnEnable and Start also need the behaviour to be enabled,
    // so they wait for SetEnabled below.
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Awake"}));
    Frames(1);
    EXPECT_TRUE(Take().empty());
    p.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(SceneFixture, ObjectDeactivatedDuringAwakeGetsNoEnableUntilReactivated) {
    class SleepsInAwake : public Probe {
      public:
        // Labelled at construction: adding it to an active object wakes it at once.
        SleepsInAwake(std::string name, std::vector<std::string>* log) {
            label = std::move(name);
            journal = log;
        }
        void Awake() override {
            Probe::Awake();
            // Switches the object off while it is still being woken, at the point where OnEnable
            // would come next.
            gameObject().SetActive(false);
        }
    };
    // Created directly: the one behaviour wakes, switches its object off, and is left at that.
    GameObject& lone = scene->CreateGameObject("Lone");
    lone.AddComponent<SleepsInAwake>("s", &journal);
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Awake"}));
    Frames(2);
    EXPECT_TRUE(Take().empty());
    lone.SetActive(true);
    Frames(1);
    // Awake isn't repeated: the object resumes at the OnEnable it missed, then starts and updates
    // within the same frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.OnEnable", "s.Start", "s.Update", "s.LateUpdate"}));

    // Built from a template: the sleeper's siblings and children don't wake either.
    templates.Register("Napper", [this](GameObject& root) {
        root.AddComponent<SleepsInAwake>("a", &journal);
        AddProbe(root, "b");
        AddProbe(root.scene().CreateGameObject("Child", &root.transform()), "c");
    });
    GameObject* napper = scene->Instantiate("Napper");
    ASSERT_NE(napper, nullptr);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake"}));
    Frames(1);
    // These calls are from the lone object, active again since the step above; the napper adds
    // none.
    EXPECT_EQ(Take(), (std::vector<std::string>{"s.Update", "s.LateUpdate"}));
    napper->SetActive(true);
    // The first behaviour has had its Awake and gets only OnEnable. The other two get the Awake
    // that was held back, each followed by its OnEnable.
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"a.OnEnable", "b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
}

TEST_F(SceneFixture, RefsReadNullOnceDestroyedAtEndOfFrame) {
    class SelfDestruct : public Behaviour {
      public:
        void Update() override { platform::Destroy(gameObject()); }
    };
    GameObject& go = scene->CreateGameObject("Doomed");
    Probe& p = AddProbe(go, "d");
    go.AddComponent<SelfDestruct>();
    // References to the object, to a behaviour on it and to its transform must all read null once
    // the object is destroyed.
    Ref<GameObject> ref(go);
    Ref<Probe> probeRef(p);
    Ref<Transform> transformRef(go.transform());

    Frames(1);
    // Destroy takes effect at the end of the frame: LateUpdate still ran.
    const auto calls = Take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "d.LateUpdate"), calls.end());
    // The closing calls come last, after the frame's own: OnDisable and then OnDestroy.
    EXPECT_EQ(calls[calls.size() - 2], "d.OnDisable");
    EXPECT_EQ(calls.back(), "d.OnDestroy");
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probeRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(scene->objectCount(), 0);
}

TEST_F(SceneFixture, DelayedDestructionUsesScaledTime) {
    GameObject& go = scene->CreateGameObject("Later");
    Ref<GameObject> ref(go);
    // At half speed a frame is worth 1/120 s, so the 1 s delay lasts about 120 frames. An unscaled
    // delay would end after 60, and the first check below would fail.
    scene->time().timeScale = 0.5f;
    Destroy(go, 1.0f);
    Frames(119);  // 0.99 s of game time
    EXPECT_TRUE(ref);
    // The 120th frame brings the clock to 1 s; one more leaves room for rounding in the sum of the
    // frame times.
    Frames(2);
    EXPECT_FALSE(ref);
}

TEST_F(SceneFixture, DestroyImmediateTakesTheSubtreeAtOnceAndLeavesSiblings) {
    GameObject& root = scene->CreateGameObject("Root");
    GameObject& a = scene->CreateGameObject("A", &root.transform());
    GameObject& b = scene->CreateGameObject("B", &root.transform());
    GameObject& a1 = scene->CreateGameObject("A1", &a.transform());
    AddProbe(a1, "a1");
    Ref<GameObject> refA1(a1);
    Take();
    // The probe sits one level below the destroyed object, so its two closing calls show that the
    // whole subtree is taken.
    DestroyImmediate(a);
    EXPECT_FALSE(refA1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"a1.OnDisable", "a1.OnDestroy"}));
    // The parent's list of children closes up at once, which moves B from index 1 to 0 before any
    // frame has run.
    ASSERT_EQ(root.transform().childCount(), 1);
    EXPECT_EQ(root.transform().GetChild(0), &b.transform());
    Frames(1);
    EXPECT_EQ(scene->objectCount(), 2);
}

TEST_F(SceneFixture, BehaviourDestroyingItselfImmediatelyMidUpdateIsSafe) {
    class Vanish : public Behaviour {
      public:
        int* after = nullptr;
        void Update() override {
            DestroyImmediate(gameObject());
            ++*after;  // the memory stays until the frame ends
        }
    };
    int after = 0;
    // Three objects vanish while the scene is going through its updates. Each must still get its
    // one Update, so a removal may not make the scene skip the next behaviour.
    for (int i = 0; i < 3; ++i)
        scene->CreateGameObject("V").AddComponent<Vanish>().after = &after;
    // The second frame would push the count past 3 if a destroyed behaviour were still being
    // called.
    Frames(2);
    EXPECT_EQ(after, 3);
    EXPECT_EQ(scene->objectCount(), 0);
}

TEST_F(SceneFixture, ComponentLookups) {
    struct Marker : Behaviour {};
    GameObject& root = scene->CreateGameObject("Root");
    GameObject& mid = scene->CreateGameObject("Mid", &root.transform());
    GameObject& leaf = scene->CreateGameObject("Leaf", &mid.transform());
    auto& rootMarker = root.AddComponent<Marker>();
    auto& leafMarker = leaf.AddComponent<Marker>();

    // The search upwards starts with the object itself, so the leaf finds its own marker before
    // the root's.
    EXPECT_EQ(leaf.GetComponentInParent<Marker>(), &leafMarker);
    EXPECT_EQ(mid.GetComponentInParent<Marker>(), &rootMarker);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), &leafMarker);
    // Two, because the search downwards also counts the marker on the object it starts from.
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 2u);

    // The leaf keeps its own active flag but is now inactive through its parent, so plain searches
    // pass over it. Passing true brings it back into the results.
    mid.SetActive(false);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(mid.GetComponentInChildren<Marker>(true), &leafMarker);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>().size(), 1u);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_EQ(scene->FindObjectsOfType<Marker>().size(), 1u);
    EXPECT_EQ(scene->FindObjectsOfType<Marker>(true).size(), 2u);
    // The built-in transform is found by type like an added component.
    EXPECT_EQ(root.GetComponent<Transform>(), &root.transform());
}

// Type look-ups are remembered between queries: every change of the scene's components must show
// in the next one, in object order and then component order, whoever queried in between.
TEST_F(SceneFixture, TypeLookUpsFollowComponentsComingAndGoing) {
    struct Base : Behaviour {};
    struct Derived : Base {};
    struct Other : Behaviour {};
    auto names = [&] {
        std::vector<std::string> out;
        // Asking for Base also finds Derived. The plus sign marks the derived ones, which tells
        // apart the two behaviours that object A holds later on.
        for (Base* b : scene->FindObjectsOfType<Base>(true))
            out.push_back(b->gameObject().name() + (dynamic_cast<Derived*>(b) ? "+" : ""));
        return out;
    };
    GameObject& a = scene->CreateGameObject("A");
    GameObject& b = scene->CreateGameObject("B");
    b.AddComponent<Base>();
    EXPECT_EQ(names(), (std::vector<std::string>{"B"}));
    auto& late = a.AddComponent<Derived>();  // on an earlier object: listed first
    EXPECT_EQ(names(), (std::vector<std::string>{"A+", "B"}));
    // The single look-up follows the same order as the list, so it gives the newly added behaviour
    // on the earlier object.
    EXPECT_EQ(scene->FindObjectOfType<Base>(), &late);
    a.AddComponent<Other>();
    auto& second = a.AddComponent<Base>();  // after the object's first
    GameObject& c = scene->CreateGameObject("C");
    c.AddComponent<Base>();
    EXPECT_EQ(names(), (std::vector<std::string>{"A+", "A", "B", "C"}));
    // Gone from the very next query, unlike the Destroy below, which leaves its target listed
    // until the frame ends.
    scene->DestroyImmediate(late);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));
    scene->Destroy(second);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"}));  // until the frame ends
    scene->Frame(kFrame);
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "C"}));
    scene->Destroy(b);
    scene->Frame(kFrame);
    EXPECT_EQ(names(), (std::vector<std::string>{"C"}));
    c.SetActive(false);
    // The only Base left sits on the object just switched off, and this look-up passes over
    // inactive objects.
    EXPECT_EQ(scene->FindObjectOfType<Base>(), nullptr);
    EXPECT_EQ(scene->FindObjectsOfType<Other>().size(), 1u);
    scene->Clear();
    EXPECT_TRUE(names().empty());
}

// Find keeps an index of names: renames, deactivation and destruction must show at once, and of
// several objects of a name the earliest made that is active is found.
TEST_F(SceneFixture, FindByNameFollowsRenamesAndDestruction) {
    GameObject& first = scene->CreateGameObject("Panel");
    GameObject& second = scene->CreateGameObject("Other");
    GameObject& third = scene->CreateGameObject("Panel");
    EXPECT_EQ(scene->Find("Panel"), &first);
    // Passed over but not forgotten: once it is active again further down, it is found before the
    // third, being older.
    first.SetActive(false);
    EXPECT_EQ(scene->Find("Panel"), &third);
    second.SetName("Panel");  // made before the third: found first
    EXPECT_EQ(scene->Find("Panel"), &second);
    // The rename must also take the object off its old name, which nothing else bears now.
    EXPECT_EQ(scene->Find("Other"), nullptr);
    scene->DestroyImmediate(second);
    EXPECT_EQ(scene->Find("Panel"), &third);
    // The third was the last active holder of the name. The first still bears it but is switched
    // off, so the look-up comes back null.
    third.SetName("Gone");
    EXPECT_EQ(scene->Find("Panel"), nullptr);
    EXPECT_EQ(scene->Find("Gone"), &third);
    first.SetActive(true);
    EXPECT_EQ(scene->Find("Panel"), &first);
    scene->Destroy(first);
    scene->Frame(kFrame);
    EXPECT_EQ(scene->Find("Panel"), nullptr);

    // Destroyed objects leave their lists at the end of the frame; until then the lists and
    // renames around them still answer for the living.
    GameObject& fourth = scene->CreateGameObject("Panel");
    GameObject& fifth = scene->CreateGameObject("Panel");
    scene->DestroyImmediate(fourth);
    EXPECT_EQ(scene->Find("Panel"), &fifth);
    // From here until the sixth is made, no living object is called "Panel"; only the destroyed
    // fourth was left with that name.
    fifth.SetName("Moved");
    GameObject& sixth = scene->CreateGameObject("Panel");
    EXPECT_EQ(scene->Find("Panel"), &sixth);
    // The destroyed fourth leaves its list in this frame, and the answers have to be the same
    // before and after.
    scene->Frame(kFrame);
    EXPECT_EQ(scene->Find("Panel"), &sixth);
    EXPECT_EQ(scene->Find("Moved"), &fifth);
    scene->Clear();
    EXPECT_EQ(scene->Find("Panel"), nullptr);
    EXPECT_EQ(scene->Find("Moved"), nullptr);
}

// The scene lists a behaviour only for the per-frame calls its type takes, including one
// declared by a base between it and Behaviour; the calls keep creation order.
struct TakesLate : Behaviour {
    std::vector<std::string>* journal = nullptr;
    void LateUpdate() override { journal->push_back("late.LateUpdate"); }
};
struct TakesUpdate : Behaviour {
    std::vector<std::string>* journal = nullptr;
    std::string label;
    void Update() override { journal->push_back(label + ".Update"); }
};
// Declares nothing of its own, so its update flag can come only from the override in its base.
struct InheritsUpdate : TakesUpdate {};
// Start isn't a per-frame call, so overriding it must leave every flag checked below false.
struct TakesNone : Behaviour {
    void Start() override {}
};
class HidesFixedUpdate : public Behaviour {
    // Private by default in a class. A virtual call made through Behaviour would still reach it,
    // since access is checked against the type named in the call.
    void FixedUpdate() override {}
};

// Checked while compiling: a wrong flag stops the build instead of failing a test.
static_assert(!Behaviour::FrameCallsOf<TakesLate>().update &&
              Behaviour::FrameCallsOf<TakesLate>().lateUpdate);
static_assert(Behaviour::FrameCallsOf<InheritsUpdate>().update &&
              !Behaviour::FrameCallsOf<InheritsUpdate>().fixedUpdate);
static_assert(!Behaviour::FrameCallsOf<TakesNone>().fixedUpdate &&
              !Behaviour::FrameCallsOf<TakesNone>().update &&
              !Behaviour::FrameCallsOf<TakesNone>().lateUpdate);
// A call it declares out of reach still counts as taken.
static_assert(Behaviour::FrameCallsOf<HidesFixedUpdate>().fixedUpdate);
// Contacts: any one of the six calls, its own or a base's, makes it a receiver.
struct TakesCollisionStay : Behaviour {
    // One contact call is enough to set the single contacts flag; the other five are left alone.
    void OnCollisionStay(Collision&) override {}
};
struct InheritsCollisionStay : TakesCollisionStay {};
class HidesTriggerExit : public Behaviour {
    void OnTriggerExit(Collider&) override {}
};
static_assert(!Behaviour::FrameCallsOf<TakesNone>().contacts &&
              !Behaviour::FrameCallsOf<TakesUpdate>().contacts);
static_assert(Behaviour::FrameCallsOf<TakesCollisionStay>().contacts &&
              Behaviour::FrameCallsOf<InheritsCollisionStay>().contacts &&
              Behaviour::FrameCallsOf<HidesTriggerExit>().contacts);

TEST_F(SceneFixture, FrameCallsReachEveryBehaviourThatTakesThemInCreationOrder) {
    GameObject& go = scene->CreateGameObject("Mixed");
    auto& first = go.AddComponent<TakesUpdate>();
    first.journal = &journal;
    first.label = "first";
    go.AddComponent<TakesNone>();
    go.AddComponent<TakesLate>().journal = &journal;
    auto& probe = AddProbe(go, "probe");
    auto& inherited = go.AddComponent<InheritsUpdate>();
    inherited.journal = &journal;
    inherited.label = "inherited";
    // Start comes in this frame and the probe logs it. The journal is then emptied, so that the
    // next frame shows per-frame calls alone.
    Frames(1);
    Take();
    Frames(1);
    // A phase runs through the whole scene before the next one begins, so the late calls follow
    // all the updates. In both phases the order is that of adding, and the behaviour that takes no
    // calls leaves no gap.
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Update", "probe.Update", "inherited.Update",
                                                "late.LateUpdate", "probe.LateUpdate"}));
    // A behaviour gone from the middle of the lists leaves the others in order.
    scene->DestroyImmediate(probe);
    // Drops the OnDisable and OnDestroy that the probe logged on its way out.
    Take();
    Frames(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"first.Update", "inherited.Update", "late.LateUpdate"}));
}

// Tags are indexed like names: retagging, deactivation and destruction show at once, in object order.
TEST_F(SceneFixture, FindByTagFollowsTagsAndDestruction) {
    GameObject& a = scene->CreateGameObject("A");
    GameObject& b = scene->CreateGameObject("B");
    GameObject& c = scene->CreateGameObject("C");
    auto tagged = [&](const std::string& tag) {
        std::vector<std::string> names;
        for (GameObject* o : scene->FindGameObjectsWithTag(tag))
            names.push_back(o->name());
        return names;
    };
    // C is tagged before A and yet listed after it: the order is that of the objects, not of the
    // tagging.
    c.SetTag("Coin");
    a.SetTag("Coin");
    EXPECT_EQ(tagged("Coin"), (std::vector<std::string>{"A", "C"}));
    // Objects start out with this tag and can be looked up by it like any other.
    EXPECT_EQ(tagged(GameObject::kUntagged), (std::vector<std::string>{"B"}));
    b.SetTag("Coin");
    // Retagging must take A off its old list as well as put it on the new one.
    a.SetTag("Enemy");
    EXPECT_EQ(tagged("Coin"), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(tagged("Enemy"), (std::vector<std::string>{"A"}));
    b.SetActive(false);
    EXPECT_EQ(tagged("Coin"), (std::vector<std::string>{"C"}));
    b.SetActive(true);
    scene->Destroy(c);
    Frames(1);
    EXPECT_EQ(tagged("Coin"), (std::vector<std::string>{"B"}));
    b.SetTag(GameObject::kUntagged);
    EXPECT_TRUE(tagged("Coin").empty());
    EXPECT_EQ(tagged(GameObject::kUntagged), (std::vector<std::string>{"B"}));
}

TEST_F(SceneFixture, InstantiatePlacement) {
    templates.Register("Thing", [](GameObject& root) { root.transform().SetLocalPosition({1, 2, 3}); });
    GameObject& parent = scene->CreateGameObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    // With the parent at x = 10 and a scale of 2, the template's local (1, 2, 3) lands at (10 + 2,
    // 4, 6) in the world.
    parent.transform().SetLocalScale({2, 2, 2});

    GameObject* local = scene->Instantiate("Thing", &parent.transform());
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(local->transform().position(), glm::vec3(12, 4, 6));

    // With true, the template's position is kept as a world position, so the parent's offset and
    // scale don't move it.
    GameObject* world = scene->Instantiate("Thing", &parent.transform(), true);
    EXPECT_EQ(world->transform().position(), glm::vec3(1, 2, 3));

    // The position and rotation given are in world space and replace the template's own, whatever
    // the parent's scale. A quarter turn about y brings forward onto +x.
    GameObject* placed =
        scene->Instantiate("Thing", glm::vec3(5, 5, 5), EulerToQuat({0, 90, 0}), &parent.transform());
    EXPECT_NEAR(glm::distance(placed->transform().position(), glm::vec3(5, 5, 5)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(placed->transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(placed->name(), "Thing");

    LogCapture log;
    // An unknown name isn't fatal: the result is null and the log names what was asked for.
    EXPECT_EQ(scene->Instantiate("Nope"), nullptr);
    EXPECT_TRUE(log.Contains("Nope"));
}

TEST_F(SceneFixture, FixedStepsFollowScaledTime) {
    GameObject& go = scene->CreateGameObject("Physics");
    Probe& p = AddProbe(go, "p");
    Frames(1);  // start
    p.fixedUpdates = 0;
    Frames(60);  // one second at 0.02 s steps
    // 60 frames of 1/60 s make 1 s of game time, and 1 / 0.02 is 50 steps; at half speed 0.5 /
    // 0.02 gives 25. A frame is shorter than a step, so some frames bring no step at all.
    EXPECT_EQ(p.fixedUpdates, 50);
    scene->time().timeScale = 0.5f;
    p.fixedUpdates = 0;
    Frames(60);
    EXPECT_EQ(p.fixedUpdates, 25);
    EXPECT_NEAR(scene->time().deltaTime, kFrame * 0.5f, 1e-7f);
    EXPECT_NEAR(scene->time().unscaledDeltaTime, kFrame, 1e-7f);
}

TEST_F(SceneFixture, ClearingTheSceneSendsDisableAndDestroy) {
    AddProbe(scene->CreateGameObject("A"), "a");
    Take();
    // Destroys the scene itself without destroying the object first; its teardown has to send the
    // closing calls, which the fixture's journal outlives to show.
    scene.reset();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
}

}  // namespace
