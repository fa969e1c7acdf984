/*
 * Tests an intrusive doubly linked list: the node is part of the member, and the list links nodes
 * without owning them. The head is itself a node in a ring, so an empty list is a head linked to
 * itself. Inserting, moving, swapping and removing only change links, and most tests compare the
 * values found by walking the ring from the head.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Utilities/LinkedList.h"

namespace
{
struct Member
{
    // The node is given the address of its member, which GetData returns later. A member therefore
    // has to stay at its address while it is linked.
    explicit Member(int v) : value(v), node(this) {}
    int value;
    ListNode<Member> node;
};

std::vector<int> Values(List<Member>& list)
{
    std::vector<int> values;
    for (ListNode<Member>& node : list)
        values.push_back(node.GetData()->value);
    return values;
}

// The lists are declared after the members and so are destroyed first, while the nodes they link
// still exist.
class LinkedListTest : public ::testing::Test
{
protected:
    Member a{1}, b{2}, c{3}, d{4};
    List<Member> list;
    List<Member> other;
};

TEST_F(LinkedListTest, AppendedMembersComeOutOldestFirst)
{
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(a.node.IsInList());
    list.push_back(a.node);
    list.push_back(b.node);
    list.push_front(c.node);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(list.size_slow(), 3u);
    EXPECT_TRUE(a.node.IsInList());
    // An empty head links to itself.
    EXPECT_EQ(other.head().GetNext(), &other.head());
    EXPECT_EQ(other.head().GetPrev(), &other.head());
}

TEST_F(LinkedListTest, InsertingAMemberOfAnotherListMovesIt)
{
    list.push_back(a.node);
    list.push_back(b.node);
    // No explicit removal is needed: inserting a linked node takes it out of its old list first.
    other.push_back(a.node);
    EXPECT_EQ(Values(list), std::vector<int>{2});
    EXPECT_EQ(Values(other), std::vector<int>{1});

    ListNode<Member>::InsertBefore(b.node, c.node);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 2}));
    // Inserting a node before itself must leave the ring as it is.
    ListNode<Member>::InsertBeforeUnlessSame(b.node, b.node);
    EXPECT_EQ(Values(list), (std::vector<int>{3, 2}));
}

TEST_F(LinkedListTest, RemovingTwiceIsHarmless)
{
    list.push_back(a.node);
    list.push_back(b.node);
    a.node.RemoveFromList();
    EXPECT_FALSE(a.node.IsInList());
    // Removal sets the links to null, which is how the second call can tell that there is nothing
    // to do.
    EXPECT_EQ(a.node.GetNext(), nullptr);
    a.node.RemoveFromList();
    EXPECT_EQ(Values(list), std::vector<int>{2});
}

TEST_F(LinkedListTest, MembersLeaveWhenDestroyed)
{
    {
        // Destroyed at the end of this scope while linked between a and b. Its destructor has to
        // join the two neighbours, or the walk below would run into a dead node.
        Member temporary(9);
        list.push_back(a.node);
        list.push_back(temporary.node);
        list.push_back(b.node);
    }
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
}

TEST_F(LinkedListTest, AppendClearAndSwap)
{
    list.push_back(a.node);
    other.push_back(b.node);
    other.push_back(c.node);
    list.append(other);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(other.empty());

    // Unlinks the members without destroying them, so a, b and c can be inserted again below.
    list.clear();
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(b.node.IsInList());

    // An empty list swapped with one of two members.
    other.push_back(a.node);
    other.push_back(b.node);
    // The heads stay where they are and exchange their rings, so the outer links of the first and
    // last member must be turned to the new head. The emptied list has to link to itself again and
    // not to the head it was swapped with.
    list.swap(other);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.head().GetNext(), &other.head());
    EXPECT_EQ(a.node.GetPrev(), &list.head());
    EXPECT_EQ(b.node.GetNext(), &list.head());

    other.push_back(c.node);
    // The remaining case, where both lists have members.
    list.swap(other);
    EXPECT_EQ(Values(list), std::vector<int>{3});
    EXPECT_EQ(Values(other), (std::vector<int>{1, 2}));
}

TEST_F(LinkedListTest, IteratorSurvivesRemovalOfTheVisitedMember)
{
    for (Member* m : {&a, &b, &c, &d})
        list.push_back(m->node);
    std::vector<int> visited;
    for (auto it = list.begin(); it != list.end();)
    {
        // Steps on before the node may be removed. Removal clears the node's links, so an iterator
        // still on it could not find the next one.
        ListNode<Member>& node = *it++;
        visited.push_back(node.GetData()->value);
        if (node.GetData()->value % 2 == 0)
            node.RemoveFromList();
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));
}

TEST_F(LinkedListTest, SafeWalkReachesEveryOtherMemberOnceWhenOneLeaves)
{
    for (Member* m : {&a, &b, &c})
        list.push_back(m->node);
    std::vector<int> visited;
    // Unlike the loop above, the callback does not have to care about the iteration: it may unlink
    // the member it was called with.
    ForEachListData(list.head(), [&](Member* member) {
        visited.push_back(member->value);
        if (member == &b)
            member->node.RemoveFromList();
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3}));

    // The walk stops as soon as the list has become empty.
    visited.clear();
    // The list holds 1 and 3 at this point. The call for 1 clears it, so 3 is not visited.
    ForEachListData(list.head(), [&](Member* member) {
        visited.push_back(member->value);
        list.clear();
    });
    EXPECT_EQ(visited, std::vector<int>{1});
}
} // namespace
