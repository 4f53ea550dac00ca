// Hierarchy and pose arithmetic of transforms.
#include "platform/core/transform.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/core/scene.h"

using namespace platform;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, EulerRoundTripAndAxes) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}},    {{0, 90, 0}, {1, 0, 0}},
        {{0, 270, 0}, {-1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}},  // pitching down by 90 looks at the ground
        {{30, 45, 60}, {}},
    };
    for (const Case& c : cases) {
        const glm::quat q = EulerToQuat(c.euler);
        const glm::vec3 back = QuatToEuler(q);
        EXPECT_LT(AngleBetween(EulerToQuat(back), q), 1e-2f)
            << c.euler.x << " " << c.euler.y << " " << c.euler.z;
        if (glm::length(c.forward) > 0) ExpectNear(q * glm::vec3(0, 0, 1), c.forward);
    }
    ExpectNear(QuatToEuler(EulerToQuat({30, 45, 60})), {30, 45, 60}, 1e-3f);
    ExpectNear(QuatToEuler(EulerToQuat({-10, -90, 0})), {350, 270, 0}, 1e-3f);
}

TEST(Transform, WorldPoseThroughParentsAndReparenting) {
    Scene scene;
    Transform& parent = scene.CreateGameObject("Parent").transform();
    Transform& child = scene.CreateGameObject("Child", &parent).transform();
    parent.SetPosition({0, 0, 10});
    parent.SetRotation(EulerToQuat({0, 90, 0}));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    ExpectNear(child.position(), {2, 0, 10});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.lossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.position()), {0, 0, 1});

    // Moving the parent moves the child.
    parent.SetPosition({0, 5, 10});
    ExpectNear(child.position(), {2, 5, 10});

    // Keeping the world pose: same place, new local values.
    Transform& other = scene.CreateGameObject("Other").transform();
    other.SetPosition({-3, 0, 0});
    child.SetParent(&other, true);
    ExpectNear(child.position(), {2, 5, 10});
    ExpectNear(child.localPosition(), {5, 5, 10});
    ExpectNear(child.lossyScale(), {2, 2, 2});

    // Keeping the local pose: same local values, new place.
    child.SetParent(&parent, false);
    ExpectNear(child.localPosition(), {5, 5, 10});
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(other.childCount(), 0);

    // A transform never becomes its own descendant.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
}

// A change is passed down a tree once until something below looks: every look in between
// (a version, a pose, a change list taken off) must still see the next change.
TEST(Transform, ChangesReachWatchersAndPosesBelowAfterEveryLook) {
    Scene scene;
    Transform& root = scene.CreateGameObject("Root").transform();
    Transform& middle = scene.CreateGameObject("Middle", &root).transform();
    Transform& leaf = scene.CreateGameObject("Leaf", &middle).transform();
    std::vector<Transform*> changed;
    leaf.SetChangeList(&changed);

    root.SetPosition({1, 0, 0});
    root.SetRotation(EulerToQuat({0, 90, 0}));  // passed down already: nothing new to see
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], &leaf);

    // The watcher takes the leaf off its list.
    changed.clear();
    leaf.ClearChanged();
    root.SetPosition({2, 0, 0});
    EXPECT_EQ(changed.size(), 1u) << "a change after the watcher's look reaches its list";

    // A look at the version alone (the leaf still on the list) must see the next change too.
    const uint64_t again = leaf.version();
    middle.SetLocalPosition({0, 1, 0});
    EXPECT_NE(leaf.version(), again);
    EXPECT_EQ(changed.size(), 1u) << "still on the list: appended once";

    // Poses read in between follow every change.
    ExpectNear(leaf.position(), {2, 1, 0});
    root.SetPosition({3, 0, 0});
    ExpectNear(leaf.position(), {3, 1, 0});
    middle.SetLocalPosition({0, 2, 0});
    root.SetRotation(glm::quat(1, 0, 0, 0));
    ExpectNear(leaf.position(), {3, 2, 0});

    // A list handed in later hears the next change, even of a tree marked before.
    Transform& late = scene.CreateGameObject("Late", &middle).transform();
    root.SetPosition({4, 0, 0});
    std::vector<Transform*> lateList;
    late.SetChangeList(&lateList);
    root.SetPosition({5, 0, 0});
    EXPECT_EQ(lateList.size(), 1u);
    ExpectNear(late.position(), {5, 2, 0});
    leaf.SetChangeList(nullptr);
    late.SetChangeList(nullptr);
}

TEST(Transform, ChildrenKeepOrderAndSiblingIndex) {
    Scene scene;
    Transform& root = scene.CreateGameObject("Root").transform();
    Transform& a = scene.CreateGameObject("A", &root).transform();
    Transform& b = scene.CreateGameObject("B", &root).transform();
    Transform& c = scene.CreateGameObject("C", &root).transform();
    EXPECT_EQ(root.GetChild(0), &a);
    EXPECT_EQ(root.GetChild(2), &c);
    EXPECT_EQ(root.GetChild(3), nullptr);
    c.SetAsFirstSibling();
    EXPECT_EQ(root.GetChild(0), &c);
    EXPECT_EQ(b.GetSiblingIndex(), 2);
    EXPECT_EQ(root.Find("B"), &b);
    EXPECT_TRUE(b.IsChildOf(root));
}

TEST(Transform, LookAtAndTranslate) {
    Scene scene;
    Transform& t = scene.CreateGameObject("Eye").transform();
    t.SetPosition({0, 0, 0});
    t.LookAt(glm::vec3(10, 0, 10));
    ExpectNear(t.forward(), glm::normalize(glm::vec3(1, 0, 1)));
    ExpectNear(t.up(), {0, 1, 0});
    t.Translate({0, 0, std::sqrt(2.0f)});  // along its own forward
    ExpectNear(t.position(), {1, 0, 1});
    t.Translate({0, 1, 0}, true);
    ExpectNear(t.position(), {1, 1, 1});
}

}  // namespace
