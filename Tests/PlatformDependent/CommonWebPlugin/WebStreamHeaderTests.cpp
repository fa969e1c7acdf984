/*
 * Checks how the web stream header parser classifies a byte range: complete, in need of more data,
 * or invalid. Most inputs come from MakeWebHeader, so writer and parser are tested against each
 * other; the rest are assembled by hand to reach states the writer would not give. The tests hand
 * over truncated, altered or oversized headers through one helper and compare the returned status,
 * then the parsed fields where the header is complete.
 */
#include <gtest/gtest.h>

#include "PlatformDependent/CommonWebPlugin/OvanaWebStream.h"
#include "DataTools/WebContainerWriter/WebContainerWriter.h"

namespace
{
// Passes the range as begin and end pointers, so a length below bytes.size() imitates a download
// that has only partly arrived. The length must not exceed bytes.size().
int Parse(const Bytes& bytes, std::size_t length, WebStreamHeader& header)
{
    return OvanaWebStream::ParseHeader(header, bytes.data(), bytes.data() + length);
}

TEST(WebStreamHeader, EveryCutGivesMoreDataAndTheWholeHeaderParses)
{
    for (std::uint32_t version : {1u, 2u, 3u})
    {
        WebContainerOptions options;
        options.streamVersion = version;
        options.levelsBeforeLoad = 1;
        options.levelEnds = {100, 200};
        const Bytes header = MakeWebHeader(options, 500, 200);
        // Stops one byte short of the full header, so even a cut inside the last field has to ask
        // for more instead of reporting an error.
        for (std::size_t cut = 0; cut < header.size(); ++cut)
        {
            WebStreamHeader parsed;
            EXPECT_EQ(Parse(header, cut, parsed), kWebStreamHeaderNeedsMoreData) << version << " cut " << cut;
        }
        WebStreamHeader parsed;
        ASSERT_EQ(Parse(header, header.size(), parsed), kWebStreamHeaderComplete);
        EXPECT_TRUE(parsed.parsed);
        EXPECT_TRUE(parsed.compressed);
        EXPECT_EQ(parsed.streamVersion, version);
        EXPECT_EQ(parsed.firstVersion, "3.x.x");
        EXPECT_EQ(parsed.secondVersion, "4.0.1f1");
        EXPECT_EQ(parsed.headerSize, header.size());
        EXPECT_EQ(parsed.levelsBeforeLoad, 1u);
        ASSERT_EQ(parsed.LevelCount(), 2u);
        EXPECT_EQ(parsed.levels[0].first, 500u);
        EXPECT_EQ(parsed.levels[0].uncompressedEnd, 100u);
        EXPECT_EQ(parsed.levels[1].uncompressedEnd, 200u);
        // Version 1 leaves the complete size at 0. From version 2 it is the header plus the 500
        // bytes passed to MakeWebHeader.
        EXPECT_EQ(parsed.completeFileSize, version >= 2 ? header.size() + 500 : 0u);
    }
}

TEST(WebStreamHeader, VersionThreeConsumesFourMoreBytesThanVersionTwo)
{
    WebContainerOptions options;
    options.streamVersion = 2;
    const std::size_t two = MakeWebHeader(options, 10, 10).size();
    options.streamVersion = 3;
    const Bytes three = MakeWebHeader(options, 10, 10);
    EXPECT_EQ(three.size(), two + 4);
    WebStreamHeader parsed;
    EXPECT_EQ(Parse(three, three.size(), parsed), kWebStreamHeaderComplete);
}

TEST(WebStreamHeader, SignatureSelectsCompression)
{
    WebContainerOptions options;
    options.compressed = false;
    const Bytes raw = MakeWebHeader(options, 10, 10);
    WebStreamHeader parsed;
    ASSERT_EQ(Parse(raw, raw.size(), parsed), kWebStreamHeaderComplete);
    EXPECT_FALSE(parsed.compressed);
}

TEST(WebStreamHeader, InvalidHeadersGiveTwo)
{
    WebContainerOptions options;
    // Three levels are required before loading but only two level ends exist, a contradiction that
    // more data cannot resolve, hence invalid.
    options.levelsBeforeLoad = 3;
    options.levelEnds = {10, 20};
    const Bytes tooManyBeforeLoad = MakeWebHeader(options, 10, 20);
    WebStreamHeader parsed;
    EXPECT_EQ(Parse(tooManyBeforeLoad, tooManyBeforeLoad.size(), parsed), kWebStreamHeaderInvalid);

    for (const char* signature : {"OvanaWe", "ovanaweb", "OvanaWebX", "", "GlimmerWeb"})
    {
        // The extra 1 copies the terminating zero, so "OvanaWe" is a finished, wrong signature and
        // not a prefix still waiting for its "b". Padding to 64 bytes rules out shortness as the
        // cause.
        Bytes bytes(signature, signature + std::string(signature).size() + 1);
        bytes.resize(64, 0);
        EXPECT_EQ(Parse(bytes, bytes.size(), parsed), kWebStreamHeaderInvalid) << signature;
    }
}

TEST(WebStreamHeader, BytesThatCannotBeginASignatureAreRefusedAtOnce)
{
    struct Case
    {
        std::string bytes;
        int expected;
    };
    // A strict prefix may still become valid, so "OvanaRaw" without its terminator waits, while
    // "OvanaRawX" has a wrong byte where the zero belongs. The run of 4000 letters already fails
    // at its second byte.
    const Case cases[] = {
        {std::string(4000, 'O'), kWebStreamHeaderInvalid},
        {"x", kWebStreamHeaderInvalid},
        {"Ovana", kWebStreamHeaderNeedsMoreData},
        {"OvanaR", kWebStreamHeaderNeedsMoreData},
        {"OvanaRaw", kWebStreamHeaderNeedsMoreData},
        {"OvanaRawX", kWebStreamHeaderInvalid},
        {"", kWebStreamHeaderNeedsMoreData},
    };
    for (const Case& c : cases)
    {
        const Bytes bytes(c.bytes.begin(), c.bytes.end());
        WebStreamHeader parsed;
        EXPECT_EQ(Parse(bytes, bytes.size(), parsed), c.expected) << c.bytes.substr(0, 12);
    }
}

TEST(WebStreamHeader, HeaderSizeBeyondTheBytesGivenNeedsMoreData)
{
    WebContainerOptions options;
    const Bytes header = MakeWebHeader(options, 10, 10);
    Bytes lying = header;
    // headerSize sits after signature (9), version (4), "3.x.x\0" (6), "4.0.1f1\0" (8) and a word (4).
    const std::size_t at = 9 + 4 + 6 + 8 + 4;
    // The field is big-endian, so its lowest byte is at offset 31 + 3 and the claimed size grows
    // by one. Appending a single byte then satisfies the claim.
    lying[at + 3] = static_cast<std::uint8_t>(lying[at + 3] + 1);
    WebStreamHeader parsed;
    EXPECT_EQ(Parse(lying, lying.size(), parsed), kWebStreamHeaderNeedsMoreData);
    lying.push_back(0);
    EXPECT_EQ(Parse(lying, lying.size(), parsed), kWebStreamHeaderComplete);
}

TEST(WebStreamHeader, HugeLevelCountOnlyReadsWhatIsThere)
{
    Bytes bytes;
    const std::string signature = "OvanaRaw";
    bytes.insert(bytes.end(), signature.begin(), signature.end());
    bytes.push_back(0);
    AppendBigEndian(bytes, 3);
    bytes.push_back(0);
    bytes.push_back(0);
    AppendBigEndian(bytes, 0);
    AppendBigEndian(bytes, 40);  // headerSize
    AppendBigEndian(bytes, 0);
    AppendBigEndian(bytes, 0xFFFFFFFFu);  // levelCount
    // The level count ends at byte 31, which leaves 33 bytes for over four billion levels. The
    // claimed headerSize of 40 fits within 64, so it is the level count that makes the parser ask
    // for more.
    bytes.resize(64, 0);
    WebStreamHeader parsed;
    EXPECT_EQ(Parse(bytes, bytes.size(), parsed), kWebStreamHeaderNeedsMoreData);
}
} // namespace
