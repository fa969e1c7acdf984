/*
 * Checks the CRC-32 and SHA-1 helpers against published digests. A CRC is a running value passed
 * from Begin through the Feed calls to End, so where the input is split must not matter. SHA-1 is
 * one call that returns the digest as hex text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PlatformDependent/CommonWebPlugin/CRC32.h"
#include "PlatformDependent/CommonWebPlugin/SHA1String.h"

namespace
{
const std::uint8_t* Text(const char* text) { return reinterpret_cast<const std::uint8_t*>(text); }

TEST(CRC32, CheckValueAndEmptyInput)
{
    const char* check = "123456789";
    EXPECT_EQ(CRC32End(CRC32Feed(CRC32Begin(), Text(check), 9)), 0xCBF43926u);
    EXPECT_EQ(CRC32End(CRC32Begin()), 0u);
}

TEST(CRC32, FeedingInPiecesMatchesOneFeed)
{
    const char* text = "The quick brown fox jumps over the lazy dog";
    const std::size_t length = std::strlen(text);
    const std::uint32_t whole = CRC32End(CRC32Feed(CRC32Begin(), Text(text), length));
    EXPECT_EQ(whole, 0x414FA339u);
    // Both ends are included: split 0 and split 43 give one Feed a length of zero, which must
    // leave the running value unchanged.
    for (std::size_t split = 0; split <= length; ++split)
    {
        std::uint32_t crc = CRC32Feed(CRC32Begin(), Text(text), split);
        crc = CRC32Feed(crc, Text(text) + split, length - split);
        EXPECT_EQ(CRC32End(crc), whole) << split;
    }
}

TEST(SHA1String, KnownDigestsAsLowerCaseHex)
{
    struct Case
    {
        const char* text;
        const char* digest;
    };
    // The 56-character text leaves no room for the padding and the eight-byte length in one
    // 64-byte block, so it needs a second one.
    const Case cases[] = {
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeSHA1String(c.text), c.digest) << c.text;
}
} // namespace
