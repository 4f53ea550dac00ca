// The registry's lists: the order things were added survives removals (draw order and camera
// ties depend on it), and a list of many survives most of them going at once.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/registry_list.h"

namespace {

using platform::RegistryList;

std::vector<int> Values(const RegistryList<int>& list) {
    std::vector<int> out;
    for (const int* p : list)
        out.push_back(*p);
    return out;
}

TEST(RegistryList, KeepsTheOrderAddedThroughRemovalsAndAddsOnce) {
    int items[5] = {0, 1, 2, 3, 4};
    RegistryList<int> list;
    for (int& i : items)
        list.Add(&i);
    list.Add(&items[2]);  // already listed
    list.Remove(&items[1]);
    list.Remove(&items[1]);  // no longer listed
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 3, 4}));
    list.Add(&items[1]);  // back at the end
    list.Remove(&items[3]);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 2, 4, 1}));
    EXPECT_EQ(list.size(), 4u);
}

TEST(RegistryList, ManyRemovedAtOnceLeaveTheRestInOrder) {
    std::vector<int> items(1000);
    RegistryList<int> list;
    for (int i = 0; i < 1000; ++i) {
        items[static_cast<size_t>(i)] = i;
        list.Add(&items[static_cast<size_t>(i)]);
    }
    // Every one but each hundredth, first to last, as a scene being cleared takes them off.
    for (int i = 0; i < 1000; ++i)
        if (i % 100 != 0) list.Remove(&items[static_cast<size_t>(i)]);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 100, 200, 300, 400, 500, 600, 700, 800, 900}));
    for (int i = 0; i < 1000; i += 100)
        list.Remove(&items[static_cast<size_t>(i)]);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(Values(list).empty());
}

}  // namespace
