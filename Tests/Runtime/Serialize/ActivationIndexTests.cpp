// The activation queue's index against a plain map: inserts, replacements,
// removals that shift runs back, emptying by generation, growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "Runtime/Serialize/ActivationIndex.h"
#include "Runtime/Serialize/ActivationQueue.h"

namespace
{
using Index = ActivationIndex<ActivationQueue::Node>;

ActivationQueue::Node* NodeAt(std::vector<ActivationQueue::Node>& nodes, size_t i) { return &nodes[i % nodes.size()]; }

void ExpectSame(const Index& index, const std::map<int32_t, ActivationQueue::Node*>& expected,
                const std::vector<int32_t>& keys)
{
    EXPECT_EQ(expected.size(), index.Size());
    for (int32_t key : keys)
    {
        const auto found = expected.find(key);
        EXPECT_EQ(found != expected.end() ? found->second : nullptr, index.Find(key)) << key;
    }
}
} // namespace

// Keys as loads make them: runs of even IDs upwards from a file's block,
// run-time IDs downwards, and IDs far apart, so runs meet in the table.
TEST(ActivationIndex, MatchesAMapThroughInsertsRemovalsAndClears)
{
    std::vector<int32_t> keys;
    for (int32_t i = 0; i < 3000; ++i)
        keys.push_back(2 + 2 * i);
    for (int32_t i = 0; i < 500; ++i)
        keys.push_back(-2 - 2 * i);
    for (int32_t i = 0; i < 500; ++i)
        keys.push_back((1 << 20) + i * 2 * 4099);
    keys.push_back(INT32_MAX - 1);
    keys.push_back(INT32_MIN);

    std::vector<ActivationQueue::Node> nodes(97);
    std::mt19937 random(7);
    Index index;
    std::map<int32_t, ActivationQueue::Node*> expected;
    for (int round = 0; round < 3; ++round)
    {
        for (size_t i = 0; i < keys.size(); ++i)
        {
            ASSERT_TRUE(index.Set(keys[i], NodeAt(nodes, i + round)));
            expected[keys[i]] = NodeAt(nodes, i + round);
        }
        // A key set again keeps one slot and takes the new value.
        ASSERT_TRUE(index.Set(keys[5], NodeAt(nodes, 50)));
        expected[keys[5]] = NodeAt(nodes, 50);
        ExpectSame(index, expected, keys);

        // Removal only when the key maps to the given value.
        index.EraseIfMapsTo(keys[5], NodeAt(nodes, 51));
        EXPECT_EQ(NodeAt(nodes, 50), index.Find(keys[5]));
        std::vector<int32_t> shuffled = keys;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        shuffled.resize(shuffled.size() / 2);
        for (int32_t key : shuffled)
        {
            index.EraseIfMapsTo(key, expected[key]);
            expected.erase(key);
        }
        ExpectSame(index, expected, keys);

        const size_t slots = index.SlotCount();
        index.Clear();
        expected.clear();
        ExpectSame(index, expected, keys);
        EXPECT_EQ(slots, index.SlotCount());
    }
}

TEST(ActivationIndex, ReserveMakesRoomOnceAndKeepsTheKeys)
{
    std::vector<ActivationQueue::Node> nodes(4);
    Index index;
    EXPECT_EQ(nullptr, index.Find(2));
    index.EraseIfMapsTo(2, &nodes[0]);
    ASSERT_TRUE(index.Set(2, &nodes[0]));
    ASSERT_TRUE(index.Reserve(10000));
    const size_t slots = index.SlotCount();
    EXPECT_GE(slots, 20000u);
    EXPECT_EQ(&nodes[0], index.Find(2));
    for (int32_t i = 2; i <= 10000; ++i)
        ASSERT_TRUE(index.Set(2 * i, &nodes[i % 4]));
    EXPECT_EQ(slots, index.SlotCount());
    for (int32_t i = 2; i <= 10000; ++i)
        ASSERT_EQ(&nodes[i % 4], index.Find(2 * i)) << i;
}
