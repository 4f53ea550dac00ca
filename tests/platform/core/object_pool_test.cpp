// Reuse, delayed despawn and lifetime rules of the object pool.
#include "platform/core/object_pool.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/templates.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Counts the life cycle calls of one instance. A pooled object should show one Awake and one Start
// however often it is reused, while its enable and disable counts go up with each spawn and
// despawn.
struct LifeCounter : Behaviour {
    int awakes = 0, enables = 0, starts = 0, disables = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void Start() override { ++starts; }
    void OnDisable() override { ++disables; }
};

// Position, rotation and scale all differ from the defaults, so an instance reset to an identity
// pose instead of the template's would be noticed.
const glm::vec3 kTemplatePosition{0.0f, 1.0f, 0.5f};
const glm::vec3 kTemplateScale{1.0f, 2.0f, 1.0f};

// The scene holds a pointer to the template library, so the library is declared first: members are
// destroyed in reverse order, and the scene goes while the library still exists.
struct PoolFixture : ::testing::Test {
    TemplateLibrary templates;
    std::unique_ptr<Scene> scene;

    void SetUp() override {
        templates.Register("Stair", [](GameObject& root) {
            root.transform().SetLocalPosition(kTemplatePosition);
            root.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
            root.transform().SetLocalScale(kTemplateScale);
            root.AddComponent<LifeCounter>();
        });
        Services services;
        services.templates = &templates;
        scene = std::make_unique<Scene>(services);
    }
    ObjectPool& pool() { return scene->pool(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Frame(kFrame);
    }
    // Position and yaw are set in world space on an object without a parent. Tests use distinct
    // poses so that a child keeping its old parent's pose shows up.
    Transform& MakeParent(const char* name, const glm::vec3& position, float yaw) {
        Transform& t = scene->CreateGameObject(name).transform();
        t.SetPosition(position);
        t.SetEulerAngles({0.0f, yaw, 0.0f});
        return t;
    }
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Follows one instance through three spawns under two parents. The pointer comparisons prove the
// reuse, and the counters prove that it was not built again.
TEST_F(PoolFixture, ReusedInstanceComesBackWithAFreshPoseAndOnlyItsEnableCallsRepeat) {
    Transform& levelA = MakeParent("LevelA", {10.0f, 0.0f, 0.0f}, 0.0f);
    Transform& levelB = MakeParent("LevelB", {0.0f, 3.0f, 5.0f}, 45.0f);

    GameObject* first = pool().Spawn("Stair", &levelA);
    ASSERT_NE(first, nullptr);
    Frames(1);
    // The reference stays valid through the despawns below because the pool deactivates the
    // instance rather than destroying it.
    auto& life = *first->GetComponent<LifeCounter>();
    EXPECT_EQ(life.starts, 1);
    // Game code moves what it was given.
    first->transform().SetLocalPosition({7.0f, 7.0f, 7.0f});
    first->transform().SetLocalScale({3.0f, 3.0f, 3.0f});

    // Without a delay the despawn takes effect within the call, so the checks follow with no frame
    // between. The instance also leaves its parent, which lets it outlive a level that is
    // destroyed later.
    pool().Despawn(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(life.disables, 1);
    EXPECT_FALSE(first->transform().IsChildOf(levelA));
    EXPECT_EQ(pool().spawnedCount("Stair"), 0);
    EXPECT_EQ(pool().despawnedCount("Stair"), 1);

    GameObject* again = pool().Spawn("Stair", &levelB);
    EXPECT_EQ(again, first);
    EXPECT_TRUE(again->activeInHierarchy());
    EXPECT_EQ(again->transform().parent(), &levelB);
    // A frame has to run here, or a wrongly repeated Start might not have happened yet when it is
    // counted.
    Frames(1);
    EXPECT_EQ(life.awakes, 1);
    EXPECT_EQ(life.enables, 2);
    EXPECT_EQ(life.starts, 1);
    EXPECT_EQ(pool().spawnedCount("Stair"), 1);
    EXPECT_EQ(pool().despawnedCount("Stair"), 0);

    // The pose a fresh instance gets under the same parent.
    GameObject* fresh = scene->Instantiate("Stair", &levelB);
    ASSERT_NE(fresh, nullptr);
    ExpectNear(again->transform().localPosition(), kTemplatePosition);
    ExpectNear(again->transform().position(), fresh->transform().position());
    // Rotations are compared by angle, since a quaternion and its negation stand for the same
    // rotation.
    EXPECT_LT(AngleBetween(again->transform().rotation(), fresh->transform().rotation()), 0.01f);
    ExpectNear(again->transform().localScale(), kTemplateScale);

    // The world-pose spawn places it like Instantiate(name, position, rotation, parent).
    pool().Despawn(*again);
    const glm::vec3 spot{-2.0f, 0.0f, 9.0f};
    const glm::quat turn = EulerToQuat({0.0f, 30.0f, 0.0f});
    // The position is in world space although a parent is given: under levelA at x = 10, a world x
    // of -2 means a local x of -12. The scale still comes from the template.
    GameObject* placed = pool().Spawn("Stair", spot, turn, &levelA);
    EXPECT_EQ(placed, first);
    EXPECT_EQ(placed->transform().parent(), &levelA);
    ExpectNear(placed->transform().position(), spot);
    EXPECT_LT(AngleBetween(placed->transform().rotation(), turn), 0.01f);
    ExpectNear(placed->transform().localScale(), kTemplateScale);
    EXPECT_EQ(life.enables, 3);
    EXPECT_EQ(life.awakes, 1);
}

TEST_F(PoolFixture, DelayedDespawnWaitsForGameTimeAndRepeatsAreHarmless) {
    GameObject* stair = pool().Spawn("Stair");
    ASSERT_NE(stair, nullptr);
    auto& life = *stair->GetComponent<LifeCounter>();

    pool().Despawn(*stair, 0.5f);
    // A later request must not push back one that is already waiting, so the instance still goes
    // at 0.5 s.
    pool().Despawn(*stair, 2.0f);  // the earlier despawn stands
    // At half speed each frame adds 1/120 s of game time: 54 frames make 0.45 s, and 8 more make
    // about 0.52 s.
    scene->time().timeScale = 0.5f;
    Frames(54);  // 0.45 s of game time
    EXPECT_TRUE(stair->activeSelf());
    EXPECT_EQ(pool().spawnedCount("Stair"), 1);
    Frames(8);  // past 0.5 s
    EXPECT_FALSE(stair->activeSelf());
    EXPECT_EQ(life.disables, 1);

    // The instance is already resting in the pool, so this must not disable it again or list it
    // twice. A second entry could hand the same object to two callers.
    pool().Despawn(*stair);
    pool().Despawn(*stair, 0.1f);
    Frames(10);
    EXPECT_EQ(life.disables, 1);
    EXPECT_EQ(pool().despawnedCount("Stair"), 1);
    EXPECT_EQ(pool().spawnedCount("Stair"), 0);
}

TEST_F(PoolFixture, DestroyedInstancesAreDroppedAndNeverHandedOutAgain) {
    Transform& level = MakeParent("Level", {}, 0.0f);
    GameObject* kept = pool().Spawn("Stair", &level);
    GameObject* lost = pool().Spawn("Stair", &level);
    // A Ref turns false once its object is destroyed, which the raw pointers cannot show.
    Ref<GameObject> keptRef(kept), lostRef(lost);
    pool().Despawn(*kept);
    // This despawn is still waiting when the level is destroyed. The 90 frames below cover 1.5 s,
    // past its due time, so the pool has to drop the entry without touching the dead object.
    pool().Despawn(*lost, 1.0f);  // its parent goes first

    // Clearing the level takes the spawned instance with it but not the kept one.
    scene->Destroy(level.gameObject());
    Frames(90);
    EXPECT_FALSE(lostRef);
    ASSERT_TRUE(keptRef);
    EXPECT_EQ(pool().spawnedCount("Stair"), 0);
    EXPECT_EQ(pool().despawnedCount("Stair"), 1);

    EXPECT_EQ(pool().Spawn("Stair"), kept);
    pool().Despawn(*kept);
    // Destroys an instance while it rests in the pool. The next spawn has to skip the dead entry
    // and build a new object; the test asks keptRef rather than comparing addresses, as a new
    // object may get the old address.
    scene->DestroyImmediate(*kept);
    GameObject* next = pool().Spawn("Stair");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(keptRef);
    EXPECT_TRUE(next->activeInHierarchy());
    EXPECT_EQ(pool().spawnedCount("Stair"), 1);
    EXPECT_EQ(pool().despawnedCount("Stair"), 0);

    // A scene clear takes the pool's own root too; the pool starts over.
    scene->Clear();
    EXPECT_EQ(pool().despawnedCount("Stair"), 0);
    // One full round of spawn, despawn and spawn shows that reuse works again after the clear, not
    // just creation.
    GameObject* afterClear = pool().Spawn("Stair");
    ASSERT_NE(afterClear, nullptr);
    pool().Despawn(*afterClear);
    EXPECT_EQ(pool().Spawn("Stair"), afterClear);
}

// Each of the two misuses logs one warning that names the object or template, which gives the
// count of 2 at the end.
TEST_F(PoolFixture, ForeignObjectsAreDestroyedAndUnknownTemplatesRefused) {
    LogCapture log;
    GameObject& stranger = scene->CreateGameObject("Stranger");
    Ref<GameObject> ref(stranger);
    pool().Despawn(stranger);
    EXPECT_TRUE(log.Contains("Stranger"));
    // The destroyed object is checked only after a frame, so the test does not require it to be
    // gone within the call.
    Frames(1);
    EXPECT_FALSE(ref);

    EXPECT_EQ(pool().Spawn("NoSuchTemplate"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchTemplate"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
}

}  // namespace
