/*
 * Checks a heap that keeps pointers to items ordered by their cost: the smallest comes out first,
 * and equal costs leave in the order they came. The items belong to the test and must outlive
 * their stay in the heap.
 */
#include <gtest/gtest.h>

#include <vector>

#include "source/map/dynamicheap.h"

namespace {

struct CItem
{
    const char* name;
    int cost;
};

TEST(DynamicHeapTest, PopsTheSmallestFirstAndEqualKeysInArrivalOrder)
{
    CItem five{"5", 5}, threeA{"3a", 3}, threeB{"3b", 3}, one{"1", 1};
    CDynamicHeap<CItem> heap;
    EXPECT_EQ(heap.Top(), nullptr);
    // The level is the largest power of two not above the count: three items give 2, four give 4,
    // and an empty heap gives 0.
    const int levels[] = {1, 2, 2, 4};
    int index = 0;
    for (CItem* item : {&five, &threeA, &threeB, &one}) {
        heap.Insert(item);
        EXPECT_EQ(heap.GetCount(), index + 1);
        EXPECT_EQ(heap.GetLevel(), static_cast<unsigned int>(levels[index++]));
    }
    EXPECT_EQ(heap.Top(), &one);
    EXPECT_EQ(heap.GetCount(), 4);
    std::vector<std::string> popped;
    while (CItem* item = heap.Pop())
        popped.push_back(item->name);
    EXPECT_EQ(popped, (std::vector<std::string>{"1", "3a", "3b", "5"}));
    EXPECT_EQ(heap.Pop(), nullptr);
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(heap.GetLevel(), 0u);
}

TEST(DynamicHeapTest, VisitsTheRootThenItsSubtreesAndLeavesPayloadsToTheCaller)
{
    CItem a{"a", 1}, b{"b", 2}, c{"c", 3};
    CDynamicHeap<CItem> heap;
    for (CItem* item : {&a, &b, &c})
        heap.Insert(item);
    std::vector<std::string> visited;
    heap.ForEach([&](CItem* item) { visited.push_back(item->name); });
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "c"}));
    heap.RemoveAll();
    EXPECT_TRUE(heap.IsEmpty());
    EXPECT_EQ(b.cost, 2);
}

TEST(DynamicHeapTest, AManyItemHeapPopsInCostOrder)
{
    std::vector<CItem> items;
    // As 101 is prime, the hundred costs are all different and arrive out of order: 0, 37, 74, 10
    // and so on.
    for (int index = 0; index < 100; ++index)
        items.push_back({"", (index * 37) % 101});
    CDynamicHeap<CItem> heap;
    // Addresses are taken only after the vector is full, since growing it would move the items.
    for (CItem& item : items)
        heap.Insert(&item);
    int last = -1;
    while (CItem* item = heap.Pop()) {
        EXPECT_GE(item->cost, last);
        last = item->cost;
    }
}

} // namespace
