/*
 * Exercises a doubly linked list that can be changed while it is walked. Between BeginWalk and the
 * matching RemoveMarked a removal just marks its node, so pointers held by the walker stay good;
 * the outermost RemoveMarked then takes the marked nodes out. Outside a walk a removal unlinks at
 * once. Further tests cover moving, assigning and reusing nodes, where the identity of a node
 * matters as well as its value. Fill builds the lists and Values reads them back, checking the
 * links both ways.
 */
#include "morvanelib/core/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using CIntList = CList<int>;

// Values from head to tail; the walk back from the tail must agree.
std::vector<int> Values(const CIntList& list)
{
    std::vector<int> forward;
    for (auto* node = list.GetHead(); node; node = node->next)
        forward.push_back(node->value);
    std::vector<int> backward;
    // Putting each value at the front turns the backward walk round, so a wrong prev link shows up
    // as a difference from the forward one.
    for (auto* node = list.GetTail(); node; node = node->prev)
        backward.insert(backward.begin(), node->value);
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(static_cast<int>(forward.size()), list.GetSize());
    return forward;
}

// In a list that was empty before, each value equals its position, which makes the expected
// vectors below easy to follow.
void Fill(CIntList& list, int count)
{
    for (int value = 0; value < count; ++value)
        list.AddTail(value);
}

TEST(ListTest, RemovalDuringWalkOnlyMarksUntilRemoveMarked)
{
    CIntList list;
    Fill(list, 6);
    std::vector<int> visited;
    list.BeginWalk();
    for (auto* node = list.GetHead(); node;) {
        auto* next = node->next;
        visited.push_back(node->value);
        if (node->value == 2) {
            // One removal hits the current node, one a node ahead and one a node already passed.
            // All three stay linked, counted and findable until RemoveMarked.
            EXPECT_TRUE(list.RemoveNode(node));
            EXPECT_TRUE(list.Remove(5));
            EXPECT_TRUE(list.Remove(0));
            EXPECT_EQ(list.GetSize(), 6);
            EXPECT_NE(list.Find(5), nullptr);
        }
        node = next;
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    list.RemoveMarked();
    EXPECT_FALSE(list.IsWalking());
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(list.Find(5), nullptr);
}

TEST(ListTest, NodesAddedDuringWalkAreVisited)
{
    CIntList list;
    Fill(list, 2);
    std::vector<int> visited;
    list.BeginWalk();
    // The next link is read after the body has run, so a node appended by the body is reached even
    // when it is the last.
    for (auto* node = list.GetHead(); node; node = node->next) {
        visited.push_back(node->value);
        if (node->value == 0)
            list.AddTail(7);
    }
    list.RemoveMarked();
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 7}));
}

TEST(ListTest, RemovingEndsWhileWalkingMarksThemInPlace)
{
    CIntList list;
    Fill(list, 3);
    list.BeginWalk();
    auto* head = list.GetHead();
    EXPECT_TRUE(list.RemoveHead());
    // The head is still the marked node 0, so this second call marks it again and does not move on
    // to 1. That is why 1 survives.
    EXPECT_TRUE(list.RemoveHead());
    EXPECT_TRUE(list.RemoveTail());
    EXPECT_EQ(list.GetHead(), head);
    EXPECT_TRUE(head->deleted);
    EXPECT_TRUE(list.GetTail()->deleted);
    EXPECT_EQ(list.GetSize(), 3);
    list.RemoveMarked();
    EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

TEST(ListTest, NestedWalkFreesOnlyAtTheOutermostEnd)
{
    CIntList list;
    Fill(list, 3);
    list.BeginWalk();
    auto* first = list.GetHead();
    list.BeginWalk();
    list.RemoveNode(first);
    // This ends the inner walk alone. The outer one may still stand on the first node, so that
    // node has to stay linked.
    list.RemoveMarked();
    EXPECT_TRUE(list.IsWalking());
    EXPECT_EQ(list.GetHead(), first);
    EXPECT_EQ(list.GetSize(), 3);
    list.RemoveMarked();
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
}

TEST(ListTest, RemovalOutsideWalkUnlinksAtOnce)
{
    struct Case {
        const char* name;
        bool (*remove)(CIntList&);
        std::vector<int> left;
    };
    // The last two lambdas negate the result, so that true means the expected outcome in each row:
    // removing an absent value or a null node reports false and changes nothing.
    const Case cases[] = {
        {"head", [](CIntList& l) { return l.RemoveHead(); }, {1, 2, 3}},
        {"tail", [](CIntList& l) { return l.RemoveTail(); }, {0, 1, 2}},
        {"middle", [](CIntList& l) { return l.Remove(2); }, {0, 1, 3}},
        {"absent", [](CIntList& l) { return !l.Remove(9); }, {0, 1, 2, 3}},
        {"null node", [](CIntList& l) { return !l.RemoveNode(nullptr); }, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIntList list;
        Fill(list, 4);
        EXPECT_TRUE(c.remove(list));
        EXPECT_EQ(Values(list), c.left);
    }
}

TEST(ListTest, RemovingFromEmptyListFails)
{
    CIntList list;
    EXPECT_FALSE(list.RemoveHead());
    EXPECT_FALSE(list.RemoveTail());
    list.AddHead(1);
    EXPECT_TRUE(list.RemoveTail());
    EXPECT_TRUE(list.IsEmpty());
    // Removing the last node has to clear both ends, otherwise a later insertion would link to a
    // node that is gone.
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
}

TEST(ListTest, InsertAtEndsFallsBackToAddHeadAndAddTail)
{
    CIntList list;
    Fill(list, 2);
    list.InsertBefore(10, list.GetHead());
    // A null anchor means append here. The list goes from 10 0 1 to 10 0 1 11, and 12 then follows
    // 11 as the new tail.
    list.InsertAfter(11, nullptr);
    list.InsertAfter(12, list.GetTail());
    list.InsertBefore(13, list.GetTail());
    list.InsertAfter(14, list.GetHead());
    EXPECT_EQ(Values(list), (std::vector<int>{10, 14, 0, 1, 11, 13, 12}));
    EXPECT_EQ(list.GetHeadData(), 10);
    EXPECT_EQ(list.GetTailData(), 12);
}

// The node itself moves: pointers to it stay good, the ends follow.
TEST(ListTest, MoveAfterRelinksTheSameNode)
{
    CIntList list;
    Fill(list, 4);
    auto* last = list.GetTail();
    // Unlike InsertAfter, a null anchor here means the front of the list.
    list.MoveAfter(last, nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 0, 1, 2}));
    EXPECT_EQ(list.GetHead(), last);
    list.MoveAfter(last, list.GetTail());
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.GetTail(), last);
    auto* first = list.GetHead();
    list.MoveAfter(first, first->next->next);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 0, 3}));
    // Moving a node behind its own predecessor, or behind itself, must change nothing. Unlinking
    // first and then using the node as its own anchor would lose it.
    list.MoveAfter(first, first->prev);
    list.MoveAfter(first, first);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 0, 3}));
}

TEST(ListTest, AssignmentCopiesMarkedNodesAndEndsTheWalk)
{
    CIntList source;
    Fill(source, 3);
    source.BeginWalk();
    // The head is merely marked because the source is being walked. The copy still receives its
    // value, but not the mark.
    source.RemoveHead();
    CIntList copy;
    copy.AddTail(9);
    copy.BeginWalk();
    copy = source;
    EXPECT_EQ(Values(copy), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(copy.IsWalking());
    EXPECT_FALSE(copy.GetHead()->deleted);
    // Self-assignment must not empty the list before its values have been read.
    copy = copy;
    EXPECT_EQ(Values(copy), (std::vector<int>{0, 1, 2}));
}

TEST(ListTest, AppendAllKeepsOwnNodesAndCanAppendItself)
{
    CIntList list;
    Fill(list, 2);
    CIntList other;
    other.AddTail(5);
    list.AppendAll(other);
    // The appended nodes land in the list being read, so the copying has to stop at the old tail
    // or it would not end.
    list.AppendAll(list);
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 5, 0, 1, 5}));
}

TEST(ListTest, RemoveAllKeepsTheWalkGoing)
{
    CIntList list;
    Fill(list, 3);
    list.BeginWalk();
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_TRUE(list.IsWalking());
    list.AddTail(4);
    // The walk is still open after RemoveAll, so this just marks the new node and the size stays
    // 1.
    list.RemoveHead();
    EXPECT_EQ(list.GetSize(), 1);
}

// The kept nodes come back in their order, as new ones: unmarked, with the
// values given, linked only where they are added.
TEST(ListTest, RemoveAllKeepingNodesReusesTheNodesForTheNextValues)
{
    CIntList list;
    Fill(list, 3);
    std::vector<CIntList::CNode*> nodes;
    for (auto* node = list.GetHead(); node; node = node->next)
        nodes.push_back(node);
    list.BeginWalk();
    // The middle node leaves the list before the others are kept, so nodes[0] and nodes[2] are the
    // two that come back. The pointer nodes[1] is not used after this.
    list.RemoveNode(nodes[1]);
    list.RemoveMarked();
    list.RemoveAllKeepingNodes();
    EXPECT_TRUE(Values(list).empty());
    EXPECT_EQ(list.GetHead(), nullptr);
    // Kept nodes are handed out in their old order whichever end they go to: 7 gets nodes[0] and 8
    // gets nodes[2].
    list.AddTail(7);
    list.AddHead(8);
    EXPECT_EQ(Values(list), (std::vector<int>{8, 7}));
    EXPECT_EQ(list.GetTail(), nodes[0]);
    EXPECT_EQ(list.GetHead(), nodes[2]);
    // A node marked in a walk is kept marked, and reused unmarked.
    list.BeginWalk();
    list.RemoveTail();
    list.RemoveAllKeepingNodes();
    // Closes the walk, although the node marked in it is already among the kept ones. The three
    // values that follow take nodes[2], nodes[0] and one further node.
    list.RemoveMarked();
    for (int value : {4, 5, 6})
        list.AddTail(value);
    EXPECT_EQ(Values(list), (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(list.GetHead(), nodes[2]);
    EXPECT_EQ(list.GetHead()->next, nodes[0]);
    EXPECT_FALSE(nodes[0]->deleted);
    list.RemoveAllKeepingNodes();
    // RemoveAll right after keeping nodes must leave a list that can still be added to.
    list.RemoveAll();
    list.AddTail(1);
    EXPECT_EQ(Values(list), (std::vector<int>{1}));
}

TEST(ListTest, DeleteAllFreesThePointedObjects)
{
    int destroyed = 0;
    // Each object counts its own destruction through the pointer, so a missed or repeated delete
    // would change the total from 2.
    struct CCounted {
        int* destroyed;
        ~CCounted() { ++*destroyed; }
    };
    CList<CCounted*> list;
    list.AddTail(new CCounted{&destroyed});
    list.AddTail(new CCounted{&destroyed});
    list.DeleteAll();
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(list.IsEmpty());
}

// Assignment gives the list's own nodes the other's values: a list assigned
// one as long keeps every node, a longer one frees its last, a shorter one
// makes the nodes it lacks.
TEST(ListTest, AssignmentKeepsTheOwnNodesForTheOthersValues)
{
    CIntList list;
    Fill(list, 3);
    const auto* head = list.GetHead();
    const auto* tail = list.GetTail();
    CIntList same;
    for (int value : {7, 8, 9})
        same.AddTail(value);
    list = same;
    EXPECT_EQ(Values(list), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(list.GetHead(), head);
    EXPECT_EQ(list.GetTail(), tail);

    CIntList shorter;
    shorter.AddTail(4);
    list = shorter;
    EXPECT_EQ(Values(list), (std::vector<int>{4}));
    EXPECT_EQ(list.GetHead(), head);
    EXPECT_EQ(list.GetTail(), head);

    CIntList longer;
    Fill(longer, 4);
    list = longer;
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list.GetHead(), head);

    list = CIntList();
    EXPECT_EQ(Values(list), std::vector<int>());
    EXPECT_EQ(list.GetHead(), nullptr);
    EXPECT_EQ(list.GetTail(), nullptr);
    // Adding after the assignment from an empty list shows that both ends were reset and hold no
    // stale pointer.
    list.AddTail(5);
    EXPECT_EQ(Values(list), (std::vector<int>{5}));
}

// A kept node of RemoveAllKeepingNodes serves an assignment that needs more
// nodes than the list holds.
TEST(ListTest, AssignmentAfterKeepingNodesTakesTheKeptOnes)
{
    CIntList list;
    Fill(list, 2);
    list.RemoveAllKeepingNodes();
    CIntList other;
    // Two nodes are kept but three values arrive, so one more node has to be made.
    Fill(other, 3);
    list = other;
    EXPECT_EQ(Values(list), (std::vector<int>{0, 1, 2}));
}

}  // namespace
