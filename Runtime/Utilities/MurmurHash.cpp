/*
 * Turns a byte range into 64 bits: the seed is mixed with the length, the full eight-byte blocks
 * are scrambled and folded in one by one, then the left-over bytes, and a closing shift, multiply
 * and shift carry high bits down into the low ones. Multiplications wrap on purpose, being
 * unsigned.
 */
#include "Runtime/Utilities/MurmurHash.h"

#include <cstring>

namespace
{
const std::uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;
const int kShift = 47;

// Blocks are read as little-endian words whatever the alignment of the data.
std::uint64_t ReadBlock(const std::uint8_t* bytes)
{
    std::uint64_t value;
    std::memcpy(&value, bytes, sizeof(value));
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    value = __builtin_bswap64(value);
#endif
    return value;
}

// Puts byte i at bit 8 * i, the same order as ReadBlock: bytes 01 02 give 0x0201. The caller
// passes at most 7, so the shift stays below 64.
std::uint64_t ReadTail(const std::uint8_t* bytes, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return value;
}
} // namespace

std::uint64_t HashMurmur64(const void* data, std::size_t length, std::uint64_t seed)
{
    const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
    // The published routine takes a 32-bit length.
    std::uint64_t hash = seed ^ (static_cast<std::uint64_t>(static_cast<std::uint32_t>(length)) * kMultiplier);

    const std::size_t blockCount = length / 8;
    for (std::size_t block = 0; block < blockCount; ++block)
    {
        std::uint64_t k = ReadBlock(bytes + block * 8);
        k *= kMultiplier;
        k ^= k >> kShift;
        k *= kMultiplier;
        hash ^= k;
        hash *= kMultiplier;
    }

    // A length of 13 gives one block and a tail of 5 bytes, read from offset 8.
    const std::size_t tail = length & 7;
    if (tail != 0)
    {
        hash ^= ReadTail(bytes + blockCount * 8, tail);
        hash *= kMultiplier;
    }

    hash ^= hash >> kShift;
    hash *= kMultiplier;
    hash ^= hash >> kShift;
    return hash;
}
