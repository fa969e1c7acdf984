#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "Runtime/Allocator/LiveBlockBitmap.h"

TEST(LiveBlockBitmap, CoversTheWhole64BitAddressSpace)
{
    LiveBlockBitmap bitmap;
    // Addresses that agree in their low 32 bits, or differ only in bit 63.
    const uintptr_t addresses[] = {
        0x10, 0x0000000100000010ull, 0x00007FFFFFFFFFF0ull, 0x8000000000000010ull, 0xFFFFFFFFFFFFFFF0ull,
    };
    for (uintptr_t address : addresses)
        ASSERT_TRUE(bitmap.Add(address));
    for (uintptr_t address : addresses)
    {
        EXPECT_TRUE(bitmap.Contains(address)) << std::hex << address;
        EXPECT_FALSE(bitmap.Contains(address + 16)) << std::hex << address;
    }
    EXPECT_FALSE(bitmap.Contains(0x0000000200000010ull));
    bitmap.Remove(0x10);
    EXPECT_FALSE(bitmap.Contains(0x10));
    EXPECT_TRUE(bitmap.Contains(0x0000000100000010ull));
    for (uintptr_t address : addresses)
        if (address != 0x10)
            bitmap.Remove(address);
    EXPECT_EQ(bitmap.GetNodeBytes(), 0u);
}

TEST(LiveBlockBitmap, NodesLiveOnlyAboveLiveBits)
{
    LiveBlockBitmap bitmap;
    ASSERT_TRUE(bitmap.Add(0x1000));
    const size_t onePath = bitmap.GetNodeBytes();
    ASSERT_TRUE(bitmap.Add(0x1010)); // same leaf
    EXPECT_EQ(bitmap.GetNodeBytes(), onePath);
    bitmap.Remove(0x1000, false);
    bitmap.Remove(0x1010, false);
    EXPECT_EQ(bitmap.GetNodeBytes(), onePath); // kept for a re-add that cannot fail
    bitmap.FreeEmptyNodes(0x1000);
    EXPECT_EQ(bitmap.GetNodeBytes(), 0u);
}

TEST(LiveBlockBitmap, MisalignedAddressesAreNeverContained)
{
    LiveBlockBitmap bitmap;
    ASSERT_TRUE(bitmap.Add(0x2000));
    for (uintptr_t offset = 1; offset < 16; ++offset)
        EXPECT_FALSE(bitmap.Contains(0x2000 + offset));
    bitmap.Remove(0x2000);
}

TEST(LiveBlockBitmap, RemoveAnswersWhetherTheBitWasSet)
{
    LiveBlockBitmap bitmap;
    ASSERT_TRUE(bitmap.Add(0x4000));
    const size_t onePath = bitmap.GetNodeBytes();
    // Same leaf, another leaf under the same parent, another path, misaligned.
    const uintptr_t absent[] = {0x4010, 0x8000, 0x0000123400004000ull, 0x4008};
    for (uintptr_t address : absent)
        EXPECT_FALSE(bitmap.Remove(address)) << std::hex << address;
    EXPECT_EQ(bitmap.GetNodeBytes(), onePath);
    EXPECT_TRUE(bitmap.Contains(0x4000));
    EXPECT_TRUE(bitmap.Remove(0x4000));
    EXPECT_FALSE(bitmap.Remove(0x4000));
    EXPECT_EQ(bitmap.GetNodeBytes(), 0u);
}

namespace
{
// The node bytes a table over exactly these addresses holds: one node for
// every distinct prefix at every level.
struct NodeBytesModel
{
    size_t leafBytes = 0;
    size_t innerBytes = 0;

    NodeBytesModel()
    {
        LiveBlockBitmap probe;
        probe.Add(0);
        const size_t onePath = probe.GetNodeBytes();
        probe.Add(uintptr_t(1) << (4 + LiveBlockBitmap::kBitsPerLevel)); // the next leaf
        leafBytes = probe.GetNodeBytes() - onePath;
        innerBytes = (onePath - leafBytes) / LiveBlockBitmap::kInnerLevels;
        probe.Remove(0);
        probe.Remove(uintptr_t(1) << (4 + LiveBlockBitmap::kBitsPerLevel));
    }

    size_t Expected(const std::set<uintptr_t>& live) const
    {
        if (live.empty())
            return 0;
        size_t bytes = innerBytes; // the root
        for (int level = 0; level < LiveBlockBitmap::kInnerLevels; ++level)
        {
            const int shift = 4 + (level + 1) * LiveBlockBitmap::kBitsPerLevel;
            std::set<uintptr_t> prefixes;
            for (uintptr_t address : live)
                prefixes.insert(address >> shift);
            bytes += prefixes.size() * (level == 0 ? leafBytes : innerBytes);
        }
        return bytes;
    }
};
} // namespace

// Random adds and removes over addresses that share a leaf, a leaf's parent
// or nothing, checked against a plain set: the cached leaf and parent must
// never answer for a node that was freed or replaced, and every node lives
// exactly as long as a bit beneath it.
TEST(LiveBlockBitmap, AgreesWithASetThroughNodeChurn)
{
    const NodeBytesModel model;
    ASSERT_GT(model.leafBytes, 0u);
    ASSERT_GT(model.innerBytes, model.leafBytes);
    const uintptr_t regions[] = {
        0x0000555500000000ull, // leaves side by side
        0x0000555500004000ull,
        0x0000555501000000ull, // the next leaf parent
        0x00007F0000000000ull, // far away
        0xFFFF800000000000ull,
    };
    std::vector<uintptr_t> pool;
    for (uintptr_t region : regions)
        for (uintptr_t offset : {0x0ull, 0x10ull, 0x3FF0ull, 0x4000ull, 0xFFFFF0ull})
            pool.push_back(region + offset);

    LiveBlockBitmap bitmap;
    std::set<uintptr_t> live;
    std::mt19937 random(1234);
    for (int step = 0; step < 20000; ++step)
    {
        const uintptr_t address = pool[random() % pool.size()];
        if (live.count(address))
        {
            const bool keepNodes = random() % 4 == 0;
            ASSERT_TRUE(bitmap.Remove(address, !keepNodes)) << step;
            if (keepNodes)
                bitmap.FreeEmptyNodes(address);
            live.erase(address);
        }
        else
        {
            ASSERT_TRUE(bitmap.Add(address)) << step;
            live.insert(address);
        }
        const uintptr_t probe = pool[random() % pool.size()];
        ASSERT_EQ(bitmap.Contains(probe), live.count(probe) == 1) << std::hex << probe << " at step " << std::dec << step;
        ASSERT_EQ(bitmap.GetNodeBytes(), model.Expected(live)) << step;
    }
    for (uintptr_t address : pool)
        EXPECT_EQ(bitmap.Contains(address), live.count(address) == 1) << std::hex << address;
    for (uintptr_t address : live)
        EXPECT_TRUE(bitmap.Remove(address));
    EXPECT_EQ(bitmap.GetNodeBytes(), 0u);
}
