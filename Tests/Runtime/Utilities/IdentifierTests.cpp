/*
 * Tests three ways of turning data into compact identifiers: version texts packed into 32 bits,
 * GUIDs written as hex text, and the 64-bit Murmur hash. Tables of inputs with fixed results pin
 * the exact output, so a change to an algorithm shows up as a wrong number. Random GUIDs are
 * checked by their fixed bits and for repeats.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Runtime/Utilities/Guid.h"
#include "Runtime/Utilities/MurmurHash.h"
#include "Runtime/Utilities/VersionNumber.h"

namespace
{
struct VersionCase
{
    const char* text;
    std::uint32_t packed;
};

// Decimal digits are stored as hex digits: two for the first number, one each for the next two,
// one for the type letter and three for the last number. So "10.2.3a12" gives 10, 2, 3, 4 for 'a',
// and 012, which is 0x10234012. Without a letter the type is 8, as for 'f'; an unknown letter
// gives 0.
TEST(VersionNumber, PackedNumbersOfKnownTexts)
{
    const VersionCase cases[] = {
        {"4.0.1f2", 0x04018002},
        {"1.6.0", 0x01608000},
        {"4.1", 0x04108000},
        {"10.2.3a12", 0x10234012},
        {"4.0.1x2", 0x04010002}, // unknown type letter
        {"3.5.7b1", 0x03576001},
        {"3.5.7B1", 0x03576001},
        {"3.5.7d123", 0x03572123},
        {"3.5.7r4", 0x03578004},
        {"3.5.7F", 0x03578000},
        {"4", 0x04008000},
        {"4.", 0x04008000},
        {"4.2.", 0x04208000},
        {"", 0},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(PackVersionNumber(c.text), c.packed) << '"' << c.text << "\" -> " << std::hex << PackVersionNumber(c.text);
}

TEST(Guid, HexTextWritesEachWordLowestNibbleFirst)
{
    // The first four bytes form the little-endian word 0x00000001. Written from its lowest nibble
    // up, it begins with the 1: "10000000".
    GuidBytes one = {};
    one.bytes[0] = 0x01;
    const std::string text = GuidToHexText(one);
    ASSERT_EQ(text.size(), 32u);
    EXPECT_EQ(text.substr(0, 8), "10000000");
    EXPECT_EQ(text.substr(8), std::string(24, '0'));

    GuidBytes mixed = {{0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0xab, 0, 0, 0, 0, 0xff, 0, 0, 0}};
    // 0x78563412 lowest nibble first, then 0xab000000, 0, 0x000000ff.
    EXPECT_EQ(GuidToHexText(mixed), "21436587" "000000ba" "00000000" "ff000000");
}

TEST(Guid, NewGuidsAreRandomVersionFourIdentifiers)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        const GuidBytes guid = NewGuid();
        // In a version 4 GUID the upper half of byte 6 holds the version, and the top two bits of
        // byte 8 are 10, the variant. The other bits are random.
        EXPECT_EQ(guid.bytes[6] >> 4, 4);
        EXPECT_EQ(guid.bytes[8] & 0xC0, 0x80);
        seen.insert(GuidToHexText(guid));
    }
    EXPECT_EQ(seen.size(), 64u);
}

struct HashCase
{
    const char* text;
    std::uint64_t seed;
    std::uint64_t hash;
};

// The hash takes 8 bytes at a time and then the remainder, so the lengths matter: "hello" is all
// remainder, "abcdefgh" is one full block, and "hello world" is a block plus 3 bytes.
TEST(MurmurHash, PublishedMurmurHash64A)
{
    const HashCase cases[] = {
        {"", 0, 0x0000000000000000ULL},
        {"", 1, 0xc6a4a7935bd064dcULL},
        {"a", 0, 0x071717d2d36b6b11ULL},
        {"hello", 0, 0x1e68d17c457bf117ULL},
        {"abcdefgh", 0, 0xafdb0257ff41aa98ULL},
        {"hello world", 0x9747b28c, 0x5afe4b039590ded9ULL},
        {"The quick brown fox jumps over the lazy dog", 0, 0x5589ca33042a861bULL},
        {"The quick brown fox jumps over the lazy dog", 0x1234, 0xf38241f13ae451dfULL},
    };
    for (const HashCase& c : cases)
        EXPECT_EQ(HashMurmur64(c.text, std::strlen(c.text), c.seed), c.hash) << '"' << c.text << '"';
}

TEST(MurmurHash, UnalignedDataHashesLikeAligned)
{
    alignas(8) char buffer[64] = {};
    const char text[] = "The quick brown fox jumps over the lazy dog";
    // Offset 3 in an 8-byte aligned buffer is certain to be misaligned. The terminator is left
    // out, so the result must equal the one in the table above for seed 0.
    std::memcpy(buffer + 3, text, sizeof(text) - 1);
    EXPECT_EQ(HashMurmur64(buffer + 3, sizeof(text) - 1, 0), 0x5589ca33042a861bULL);
}
} // namespace
