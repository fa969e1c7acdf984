#include <gtest/gtest.h>

#include <cstdint>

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
