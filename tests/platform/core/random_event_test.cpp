// Seedable random numbers and event lists.
#include <gtest/gtest.h>

#include "platform/core/event_list.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"

using namespace platform;

// Draws from generators with fixed seeds to check their sequences and ranges, then raises an event
// list and compares the order in which its listeners wrote to a shared vector. Fixed seeds make
// the statistical bounds repeatable: they hold on every run or on none. The event half mixes
// persistent listeners, each tied to a game object, with runtime ones removed by id.
TEST(Random, SameSeedSameSequenceAndRangesHoldTheirEnds) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const float x = a.Value();
        EXPECT_EQ(x, b.Value());
        differs |= x != c.Value();
    }
    EXPECT_TRUE(differs);

    Random r(7);
    int counts[3] = {0, 0, 0};
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 30000; ++i) {
        const int k = r.Range(0, 3);
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 3);  // upper end excluded
        ++counts[k];
        const float f = r.Range(2.0f, 4.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 4.0f);
        lo = std::min(lo, r.Value());
        hi = std::max(hi, r.Value());
        ASSERT_LE(glm::length(r.InsideUnitSphere()), 1.0f + 1e-6f);
    }
    // 30000 draws over three values average 10000 each, with a standard deviation of about 82, so
    // a margin of 500 is roughly six of them.
    for (int n : counts)
        EXPECT_NEAR(n, 10000, 500);
    EXPECT_LT(lo, 1e-3f);
    EXPECT_GT(hi, 1.0f - 1e-3f);
    EXPECT_EQ(r.Range(5, 5), 5);
}

TEST(EventList, AuthoredListenersFirstThenRuntimeAndDeadTargetsSkipped) {
    Scene scene;
    GameObject& target = scene.CreateGameObject("Target");
    GameObject& doomed = scene.CreateGameObject("Doomed");
    EventList<int> list;
    std::vector<std::string> calls;
    // Added before the authored listener yet expected after it, so the order can't come from the
    // order of adding.
    const int id = list.AddListener([&](int v) { calls.push_back("runtime " + std::to_string(v)); });
    list.AddPersistentListener(target, [&](int v) { calls.push_back("authored " + std::to_string(v)); });
    list.AddPersistentListener(doomed, [&](int) { calls.push_back("doomed"); });
    DestroyImmediate(doomed);
    list.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"authored 3", "runtime 3"}));

    // A listener that removes itself while raised doesn't disturb the others.
    calls.clear();
    // Captured by reference, because the id is known only once AddListener has returned.
    int selfId = 0;
    selfId = list.AddListener([&](int) {
        calls.push_back("once");
        list.RemoveListener(selfId);
    });
    list.Invoke(1);
    list.Invoke(2);
    list.RemoveListener(id);
    list.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"authored 1", "runtime 1", "once", "authored 2", "runtime 2",
                                               "authored 4"}));
}
