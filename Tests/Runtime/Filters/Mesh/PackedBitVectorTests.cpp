// Bit packing of floats and integers: codes, bit sizes, the stream layout and
// the degenerate sizes (0 bits, a range of 0, the top bit).
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Filters/Mesh/PackedBitVector.h"

TEST(PackedBitVector, FloatsAreTruncatedToTheirCodesAndUnpackInOrder)
{
    const float values[] = {0.0f, 0.5f, 1.0f};
    PackedBitVectorFloat packed;
    // The arguments after the values are floats per chunk, bytes between chunks, number of chunks,
    // bit size, and whether to adjust that size to the range. With 2 bits the top code is 3, so
    // 0.5 becomes 1.5 and is cut to 1.
    PackedBitVector::PackFloats(packed, values, 1, 4, 3, 2, false);
    EXPECT_EQ(packed.m_NumItems, 3u);
    EXPECT_EQ(packed.m_Range, 1.0f);
    EXPECT_EQ(packed.m_Start, 0.0f);
    EXPECT_EQ(packed.m_BitSize, 2);
    // Codes 0, 1, 3 at bits 0-1, 2-3, 4-5.
    ASSERT_EQ(packed.m_Data.size(), 1u);
    // Low bits come first: 0 + (1 << 2) + (3 << 4) = 52 = 0x34.
    EXPECT_EQ(packed.m_Data[0], 0x34);
    float out[3];
    PackedBitVector::UnpackFloats(packed, out, 1, 4);
    EXPECT_EQ(out[0], 0.0f);
    // Code 1 of 3 comes back as a third, not as 0.5. The value is written as a quotient by the
    // scale so that its rounding allows an exact comparison.
    EXPECT_EQ(out[1], 1.0f / ((1.0f / 1.0f) * 3.0f));
    EXPECT_EQ(out[2], 1.0f);
}

TEST(PackedBitVector, EqualValuesAndZeroBitsUnpackToTheStart)
{
    const float same[] = {2.5f, 2.5f, 2.5f, 2.5f};
    // A range of 0 has to work both with and without bits to store, since scaling by it would mean
    // dividing by zero.
    for (int bits : {0, 8})
    {
        PackedBitVectorFloat packed;
        PackedBitVector::PackFloats(packed, same, 2, 8, 2, bits, true);
        EXPECT_EQ(packed.m_Range, 0.0f);
        float out[4] = {};
        PackedBitVector::UnpackFloats(packed, out, 2, 8);
        for (float value : out)
            EXPECT_EQ(value, 2.5f) << bits;
    }
    // A level above 3 packs 0 bits: every value comes back as the start, not 0/0.
    const float spread[] = {-1.0f, 4.0f};
    PackedBitVectorFloat packed;
    PackedBitVector::PackFloats(packed, spread, 1, 4, 2, 0, false);
    EXPECT_TRUE(packed.m_Data.empty());
    float out[2];
    PackedBitVector::UnpackFloats(packed, out, 1, 4);
    EXPECT_EQ(out[0], -1.0f);
    EXPECT_EQ(out[1], -1.0f);
}

TEST(PackedBitVector, AdjustedBitsGrowWithTheRangeAndStayBelow32)
{
    // The base size changes with the base-2 logarithm of the range: range 3 adds 2 bits, 0.25
    // takes 2 away. The last two cases hit the limits: 1e-9 would go below zero and stops at 1,
    // while 1e30 would need over 100 and stops at 31.
    const struct
    {
        float low, high;
        int base;
        int expected;
    } cases[] = {{0, 1, 10, 10}, {0, 3, 10, 12}, {0, 0.25f, 10, 8}, {0, 1e-9f, 4, 1}, {0, 1e30f, 16, 31}};
    for (const auto& c : cases)
    {
        const float values[] = {c.low, c.high};
        PackedBitVectorFloat packed;
        PackedBitVector::PackFloats(packed, values, 2, 8, 1, c.base, true);
        EXPECT_EQ(packed.m_BitSize, c.expected) << c.high;
        float out[2];
        PackedBitVector::UnpackFloats(packed, out, 2, 8);
        // Each pair is just the lowest and highest value, which get the first and last code, so
        // even 1 bit restores both.
        EXPECT_EQ(out[0], c.low);
        EXPECT_NEAR(out[1], c.high, c.high * 1e-6f);
    }
}

TEST(PackedBitVector, StridedChunksAndAFirstItem)
{
    // Two chunks of two floats, 12 bytes apart (a third float is skipped).
    const float values[] = {0, 1, 99, 2, 3, 99};
    PackedBitVectorFloat packed;
    PackedBitVector::PackFloats(packed, values, 2, 12, 2, 16, false);
    EXPECT_EQ(packed.m_NumItems, 4u);
    // The range is 3 - 0; had the skipped 99 been read, it would be 99.
    EXPECT_EQ(packed.m_Range, 3.0f);
    float tail[2];
    // Starts at item 2 and reads one chunk of two. A 16-bit step here is 3 / 65535, about 0.00005,
    // which is below the tolerance.
    PackedBitVector::UnpackFloats(packed, tail, 2, 8, 2, 1);
    EXPECT_NEAR(tail[0], 2.0f, 1e-4f);
    EXPECT_NEAR(tail[1], 3.0f, 1e-4f);
}

TEST(PackedBitVector, IntsUseTheirIntegerBitLength)
{
    // The largest value sets the size for all items: 7 needs 3 bits, and three items take 9 bits,
    // so 2 bytes. All zeros need no bits and no bytes, yet still unpack to the right number of
    // zeros. The top-bit cases need the full 32 bits.
    const struct
    {
        std::vector<std::uint32_t> values;
        int bits;
        std::size_t bytes;
    } cases[] = {{{0, 5, 7}, 3, 2}, {{8}, 4, 1}, {{}, 0, 0}, {{0, 0}, 0, 0},
                 {{0x7FFFFFFFu}, 31, 4}, {{0x80000000u}, 32, 4}, {{0xFFFFFFFFu, 1}, 32, 8}};
    for (const auto& c : cases)
    {
        PackedBitVectorInt packed;
        PackedBitVector::PackInts(packed, c.values.data(), c.values.size());
        EXPECT_EQ(packed.m_BitSize, c.bits) << c.values.size();
        EXPECT_EQ(packed.m_Data.size(), c.bytes);
        std::vector<std::uint32_t> out(packed.m_NumItems);
        PackedBitVector::UnpackInts(packed, out.data());
        EXPECT_EQ(out, c.values);
    }
    const std::uint16_t shorts[] = {1, 65535, 300};
    PackedBitVectorInt packed;
    PackedBitVector::PackInts16(packed, shorts, 3);
    EXPECT_EQ(packed.m_BitSize, 16);
    std::uint16_t out[3];
    PackedBitVector::UnpackInts16(packed, out);
    EXPECT_EQ(out[1], 65535);
    EXPECT_EQ(out[2], 300);
}

TEST(PackedBitVector, ItemsLieLowBitFirstAcrossBytes)
{
    // 5, 6, 7 with 3 bits: 101 110 111 -> bits 0..8 = 1,0,1, 0,1,1, 1,1,1.
    const std::uint32_t values[] = {5, 6, 7};
    PackedBitVectorInt packed;
    PackedBitVector::PackInts(packed, values, 3);
    ASSERT_EQ(packed.m_Data.size(), 2u);
    // 5 + (6 << 3) + (7 << 6) = 501 = 0x1F5, so the third item is split: two of its bits end the
    // first byte and one starts the second.
    EXPECT_EQ(packed.m_Data[0], 0xF5);
    EXPECT_EQ(packed.m_Data[1], 0x01); // the bits past the last item stay 0
}

TEST(PackedBitVector, AStoredVectorIsSoundWithBytesForEveryItem)
{
    // The arguments are items, bytes and bits per item. Three items of 5 bits need 15 of the 16
    // bits present; a fourth would need 20.
    EXPECT_TRUE(PackedBitVector::IsSound(3, 2, 5));
    EXPECT_FALSE(PackedBitVector::IsSound(4, 2, 5));
    // Eight bytes would hold 33 bits, so it is the item size above 32 that is refused.
    EXPECT_FALSE(PackedBitVector::IsSound(1, 8, 33));
    // Items of 0 bits need no bytes, whatever their number.
    EXPECT_TRUE(PackedBitVector::IsSound(0xFFFFFFFFu, 0, 0));
    EXPECT_FALSE(PackedBitVector::IsSound(0xFFFFFFFFu, 16, 32));
}
