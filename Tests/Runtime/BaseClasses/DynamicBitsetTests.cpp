/*
 * Checks how dynamic_bitset keeps, fills and clears bits when its size changes, down to the raw
 * 32-bit words.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/DynamicBitset.h"

TEST(DynamicBitset, ResizeToSameSizeKeepsBits)
{
    dynamic_bitset bits;
    bits.resize(40);
    bits.set(3);
    bits.set(39);
    // The fill value applies to added bits only, and here there are none.
    bits.resize(40, true);
    EXPECT_TRUE(bits.test(3));
    EXPECT_TRUE(bits.test(39));
    EXPECT_FALSE(bits.test(4));
}

TEST(DynamicBitset, GrowingWithTrueSetsEveryNewBitIncludingOldTopBits)
{
    dynamic_bitset bits;
    bits.resize(10);
    bits.set(2);
    bits.resize(70, true);
    EXPECT_TRUE(bits.test(2));
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(bits.test(i), i == 2) << i;
    for (uint32_t i = 10; i < 70; ++i)
        EXPECT_TRUE(bits.test(i)) << i;
    // 70 bits are two full words and six bits, so the last word is 63.
    EXPECT_EQ(bits.num_words(), 3u);
    // Bits above the size stay clear, so word-wise use sees no stray bits.
    EXPECT_EQ(bits.words()[2], (1u << 6) - 1u);
}

TEST(DynamicBitset, ShrinkingClearsBitsAboveSizeAndZeroFrees)
{
    dynamic_bitset bits;
    bits.resize(64, true);
    bits.resize(33);
    EXPECT_EQ(bits.num_words(), 2u);
    // Only bit 32 survives in the second word.
    EXPECT_EQ(bits.words()[1], 1u);
    bits.resize(0);
    EXPECT_EQ(bits.size(), 0u);
    EXPECT_EQ(bits.words(), nullptr);
}
