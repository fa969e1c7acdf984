/*
 * Packs floats and unsigned integers into a dense bit stream and restores them. Packing first
 * scans the values to settle the bit size (and for floats the start and range), then sizes a
 * zeroed byte array and writes one code per item; unpacking walks the same bit positions with the
 * stored settings. Both directions meet in WriteBits and ReadBits, which do no bounds checks, so
 * stored data should pass IsSound before it is unpacked.
 */
#include "Runtime/Filters/Mesh/PackedBitVector.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PackedBitVector
{
namespace
{
// Rounds up to whole bytes: 3 items of 5 bits are 15 bits, so 2 bytes. The 64-bit product keeps
// large item counts from wrapping.
std::size_t ByteCount(std::uint64_t items, int bits) { return std::size_t((items * std::uint64_t(bits) + 7) / 8); }

// 8 bits give 255. At 31 bits the float rounds up to 2147483648, one more than the largest code.
float LargestCode(int bits) { return float(double((std::uint64_t(1) << bits) - 1)); }

template <class Value>
void PackIntsImpl(PackedBitVectorInt& vector, const Value* values, std::size_t count)
{
    // The largest value sets one width for all: {3, 9, 4} needs 4 bits each, 12 bits in 2 bytes.
    // Empty or all-zero input ends with 0 bits and no data.
    std::uint32_t largest = 0;
    for (std::size_t i = 0; i < count; ++i)
        largest = std::max<std::uint32_t>(largest, values[i]);
    // An integer bit length: counting it in single precision loses a bit at 0x80000000.
    const int bits = BitLength(largest);
    vector.m_NumItems = std::uint32_t(count);
    vector.m_BitSize = std::uint8_t(bits);
    // The bytes must start at zero because WriteBits only ORs bits in.
    vector.m_Data.assign(ByteCount(count, bits), 0);
    for (std::size_t i = 0; i < count; ++i)
        WriteBits(vector.m_Data.data(), std::uint64_t(i) * bits, values[i], bits);
}

template <class Value>
void UnpackIntsImpl(const PackedBitVectorInt& vector, Value* out)
{
    const int bits = vector.m_BitSize;
    for (std::uint32_t i = 0; i < vector.m_NumItems; ++i)
        out[i] = Value(bits == 0 ? 0 : ReadBits(vector.m_Data.data(), std::uint64_t(i) * bits, bits));
}
} // namespace

int BitLength(std::uint32_t value)
{
    int bits = 0;
    while (bits < 32 && (std::uint64_t(value) >> bits) != 0)
        ++bits;
    return bits;
}

// Splits the value at byte boundaries, low bits first. Writing 13 (binary 1101) in 4 bits at
// position 6 puts 01 in the top two bits of byte 0 and 11 in the lowest two of byte 1.
void WriteBits(std::uint8_t* data, std::uint64_t bitPosition, std::uint32_t value, int bits)
{
    while (bits > 0)
    {
        const int shift = int(bitPosition & 7);
        const int take = std::min(8 - shift, bits);
        data[bitPosition >> 3] |= std::uint8_t((value & ((1u << take) - 1)) << shift);
        value = take == 32 ? 0 : value >> take;
        bitPosition += take;
        bits -= take;
    }
}

// Gathers the pieces in the order WriteBits laid them: for 13 at position 6, 01 gives 1, then 11
// shifted up by 2 adds 12. With 0 bits it returns 0 without touching the data.
std::uint32_t ReadBits(const std::uint8_t* data, std::uint64_t bitPosition, int bits)
{
    std::uint32_t value = 0;
    int done = 0;
    while (done < bits)
    {
        const int shift = int(bitPosition & 7);
        const int take = std::min(8 - shift, bits - done);
        value |= std::uint32_t((data[bitPosition >> 3] >> shift) & ((1u << take) - 1)) << done;
        bitPosition += take;
        done += take;
    }
    return value;
}

bool IsSound(std::uint32_t numItems, std::size_t dataSize, int bitSize)
{
    return bitSize <= 32 && dataSize >= ByteCount(numItems, bitSize);
}

void PackFloats(PackedBitVectorFloat& vector, const float* values, int itemsPerChunk, int chunkStride,
                int chunkCount, int bitSize, bool adjustBitSize)
{
    // The stride is in bytes, so floats can be picked out of interleaved vertices: 3 items with a
    // stride of 24 skip the 12 bytes after each position.
    auto chunk = [&](int c) {
        return reinterpret_cast<const float*>(reinterpret_cast<const std::uint8_t*>(values) +
                                              std::ptrdiff_t(c) * chunkStride);
    };
    float minimum = std::numeric_limits<float>::infinity();
    float maximum = -std::numeric_limits<float>::infinity();
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i)
        {
            // The running bound is the first argument, so a NaN value loses the comparison and
            // leaves the bounds alone; it is later stored as code 0 and unpacks as the start.
            minimum = std::min(minimum, chunk(c)[i]);
            maximum = std::max(maximum, chunk(c)[i]);
        }
    vector.m_Range = maximum - minimum;
    vector.m_Start = minimum;
    // Adjusting keeps the step size roughly constant whatever the range: with 10 base bits, a
    // range of 6 adds 3 for 13 bits, and a range of 0.25 takes away 2 for 8 bits.
    int bits = bitSize;
    // A range of 0 (or none at all) keeps the base bits; a 32-bit code would
    // not survive the float product below, and an adjusted size under 1 would
    // lose every value, so the size stays within 1..31 (0 stays 0).
    if (adjustBitSize && bits > 0 && vector.m_Range > 0.0f && std::isfinite(vector.m_Range))
        bits = std::max(1, bits + int(std::ceil(std::log2(vector.m_Range))));
    bits = std::min(std::max(bits, 0), 31);
    const std::uint64_t count = std::uint64_t(std::max(chunkCount, 0)) * std::uint64_t(std::max(itemsPerChunk, 0));
    vector.m_NumItems = std::uint32_t(count);
    vector.m_BitSize = std::uint8_t(bits);
    vector.m_Data.assign(ByteCount(count, bits), 0);
    if (bits == 0)
        return;
    const float scale = 1.0f / vector.m_Range;
    const float largest = LargestCode(bits);
    std::uint64_t position = 0;
    for (int c = 0; c < chunkCount; ++c)
        for (int i = 0; i < itemsPerChunk; ++i, position += bits)
        {
            // With start -1, range 4 and 8 bits, the value 1 gives 0.5, times 255 is 127.5, cut
            // down to code 127.
            const float quotient = (chunk(c)[i] - vector.m_Start) * scale;
            // A NaN quotient (a range of 0) gives code 0.
            const float clamped = std::isnan(quotient) ? 0.0f : std::min(std::max(quotient, 0.0f), 1.0f);
            // A product rounded up past the largest code (31 bits in a float) keeps the largest.
            const std::uint64_t code = std::min<std::uint64_t>(std::uint64_t(clamped * largest),
                                                               (std::uint64_t(1) << bits) - 1);
            WriteBits(vector.m_Data.data(), position, std::uint32_t(code), bits);
        }
}

void UnpackFloats(const PackedBitVectorFloat& vector, float* out, int itemsPerChunk, int chunkStride,
                  int firstItem, int chunkCount)
{
    if (itemsPerChunk <= 0)
        return;
    const int bits = vector.m_BitSize;
    // Whole chunks only: 10 items at 3 per chunk give 3.
    if (chunkCount < 0)
        chunkCount = int(vector.m_NumItems / std::uint32_t(itemsPerChunk));
    // Codes per unit of value: 255 / 4 = 63.75 for 8 bits over a range of 4. A range of 0 makes
    // this infinite, and code 0 divided by it is 0, which leaves the start.
    const float scale = (1.0f / vector.m_Range) * (bits == 0 ? 0.0f : LargestCode(bits));
    // firstItem counts single floats, not chunks: item 6 at 10 bits starts at bit 60.
    std::uint64_t position = std::uint64_t(std::max(firstItem, 0)) * bits;
    for (int c = 0; c < chunkCount; ++c)
    {
        float* chunk = reinterpret_cast<float*>(reinterpret_cast<std::uint8_t*>(out) + std::ptrdiff_t(c) * chunkStride);
        for (int i = 0; i < itemsPerChunk; ++i, position += bits)
        {
            // 0 bits carry no code: every item is the start (0/0 would be NaN).
            if (bits == 0)
            {
                chunk[i] = vector.m_Start;
                continue;
            }
            const float code = float(ReadBits(vector.m_Data.data(), position, bits));
            // Code 127 at 63.75 codes per unit, with start -1, comes back as about 0.992 for a
            // packed 1.
            chunk[i] = code / scale + vector.m_Start;
        }
    }
}

void PackInts(PackedBitVectorInt& vector, const std::uint32_t* values, std::size_t count)
{
    PackIntsImpl(vector, values, count);
}

// The bit size follows the values and not their type, so both widths share one stored format.
void PackInts16(PackedBitVectorInt& vector, const std::uint16_t* values, std::size_t count)
{
    PackIntsImpl(vector, values, count);
}

void UnpackInts(const PackedBitVectorInt& vector, std::uint32_t* out) { UnpackIntsImpl(vector, out); }

// Values above 65535 lose their high bits here.
void UnpackInts16(const PackedBitVectorInt& vector, std::uint16_t* out) { UnpackIntsImpl(vector, out); }
} // namespace PackedBitVector
