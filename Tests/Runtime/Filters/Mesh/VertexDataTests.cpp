// The vertex layout rule, resizing with conversion, and the stored form.
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Tests/Runtime/Filters/Mesh/ChannelMasks.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Serialises the value into bytes, replacing what was there. CompleteWriting comes before the
// return because callers measure and compare the buffer at once. The value is not const since the
// same Transfer method serves both reading and writing.
void WriteValueToVector(VertexData& value, ByteVector& bytes)
{
    bytes.clear();
    MemoryCacheWriter cache(bytes);
    StreamWriteTransfer transfer(0, 0, -2, 0);
    transfer.SetCacheWriter(cache);
    value.Transfer(transfer);
    transfer.CompleteWriting();
}

// Loads a value from bytes through the same Transfer that writes it. The result only says that the
// reader did not run past the end of the buffer. A layout that was rejected is reported separately
// by WasReadCorrupt, so tests check both.
bool ReadValueFromVector(VertexData& value, const ByteVector& bytes)
{
    // The reader's constructor takes a non-const vector, hence the cast; the range handed over
    // below runs from 0 to the full size.
    MemoryCacheReader cache(const_cast<ByteVector&>(bytes));
    StreamReadTransfer transfer;
    transfer.SetCacheReader(cache, 0, bytes.size());
    value.Transfer(transfer);
    return transfer.End() <= bytes.size();
}

// Finds a vertex's normal as raw half words. The stride counts bytes, so it is applied before the
// cast to a wider pointer. Fetch the pointer again after a Resize, which can change both the
// stride and the place of the channel.
std::uint16_t* HalfNormal(VertexData& data, std::uint32_t vertex)
{
    return reinterpret_cast<std::uint16_t*>(data.GetChannelDataPtr(kShaderChannelNormal) +
                                            std::size_t(data.GetChannelStride(kShaderChannelNormal)) * vertex);
}

// The float counterpart of HalfNormal, for any channel. It does not check the channel's format, so
// the caller must know that the current layout stores floats there.
float* FloatChannel(VertexData& data, int channel, std::uint32_t vertex)
{
    return reinterpret_cast<float*>(data.GetChannelDataPtr(channel) +
                                    std::size_t(data.GetChannelStride(channel)) * vertex);
}
} // namespace

TEST(VertexLayout, AllChannelsInOneStreamOfFloats)
{
    VertexData data;
    data.UpdateStreams(kShaderChannelsAll, 7, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    EXPECT_EQ(data.GetStream(0).stride, 60);
    EXPECT_EQ(data.GetDataSize(), 60u * 7u);
    // Running sums of the channel sizes in channel order: position 12, normal 12, colour 4, two UV
    // sets of 8 each, then tangent 16, which ends at the stride of 60.
    const int offsets[] = {0, 12, 24, 28, 36, 44};
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        EXPECT_EQ(data.GetChannel(c).offset, offsets[c]) << c;
        EXPECT_EQ(data.GetChannel(c).stream, 0) << c;
    }
    // With halves the position still takes 12 bytes, the normal 8, the colour 4, each UV set 4 and
    // the tangent 8, which makes 40.
    data.UpdateStreams(kShaderChannelsAll, 7, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutHalf));
    EXPECT_EQ(data.GetStream(0).stride, 40);
    // UpdateStreams only works out the layout. Sizes and offsets are known by now, yet no vertex
    // memory exists until Resize is called.
    EXPECT_EQ(data.GetDataPtr(), nullptr);
}

TEST(VertexLayout, SkinnedSplitPutsColourAndUvInAnAlignedSecondStream)
{
    VertexData data;
    // Mask 0x2F is every channel but the second UV set. Position, normal and tangent fill stream 0
    // with 12 + 12 + 16 = 40 bytes, so ten vertices end at 400, where stream 1 starts. Its colour
    // and UV add 12 bytes a vertex, giving 400 + 120 = 520.
    data.UpdateStreams(0x2F, 10, kStreamsLayoutSkinned, GetChannelsLayout(kChannelsLayoutFloat));
    EXPECT_EQ(data.GetStream(0).stride, 40);
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    EXPECT_EQ(data.GetChannel(kShaderChannelTangent).offset, 24);
    EXPECT_EQ(data.GetStream(1).stride, 12);
    EXPECT_EQ(data.GetStream(1).offset, 400u);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).offset, 4);
    EXPECT_EQ(data.GetChannel(kShaderChannelTexCoord0).stream, 1);
    EXPECT_EQ(data.GetDataSize(), 520u);
}

TEST(VertexLayout, AChannelNoStreamAllowsIsDropped)
{
    const StreamsLayout noUv2 = {{0x2F, 0, 0, 0}};
    VertexData data;
    // The request 0x1F includes the second UV set (bit 4), which the single stream mask 0x2F
    // leaves out, so 0x0F remains. The tangent (bit 5) is allowed by the stream but was not asked
    // for, so it does not appear either.
    data.UpdateStreams(0x1F, 3, noUv2, GetChannelsLayout(kChannelsLayoutFloat));
    EXPECT_EQ(data.GetChannelMask(), 0x0Fu);
    EXPECT_FALSE(data.HasChannel(kShaderChannelTexCoord1));
    EXPECT_TRUE(data.ConformsToStreamsLayout(noUv2));
    // Mask 0x07 has no place for the first UV set, which the data still holds, so the layouts do
    // not match.
    EXPECT_FALSE(data.ConformsToStreamsLayout(StreamsLayout{{0x07, 0, 0, 0}}));
    EXPECT_TRUE(data.ConformsToChannelsLayout(GetChannelsLayout(kChannelsLayoutFloat)));
    EXPECT_FALSE(data.ConformsToChannelsLayout(GetChannelsLayout(kChannelsLayoutHalf)));
}

TEST(VertexLayout, ResizingToNoVerticesKeepsTheSlack)
{
    VertexData data;
    data.Resize(5, 0x2F, kStreamsLayoutSkinned, GetChannelsLayout(kChannelsLayoutFloat));
    // With no vertices both streams collapse to offset 0 and the size is 0, but the data pointer
    // stays non-null. Code that tests the pointer therefore cannot use it to tell whether there
    // are vertices.
    data.Resize(0, 0x2F, kStreamsLayoutSkinned, GetChannelsLayout(kChannelsLayoutFloat));
    EXPECT_EQ(data.GetStream(0).offset, 0u);
    EXPECT_EQ(data.GetStream(1).offset, 0u);
    EXPECT_EQ(data.GetDataSize(), 0u);
    EXPECT_NE(data.GetDataPtr(), nullptr);
}

TEST(VertexLayout, ResizeKeepsVerticesInPlaceOrMovesStreamsWithTheirContents)
{
    VertexData single;
    single.Resize(100, 0x01, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    for (std::uint32_t v = 0; v < 100; ++v)
        FloatChannel(single, kShaderChannelVertex, v)[0] = float(v);
    // Shrinking with an unchanged layout keeps the stride, so each of the first 50 vertices must
    // still be found at its old index.
    single.Resize(50, 0x01, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    for (std::uint32_t v = 0; v < 50; ++v)
        ASSERT_EQ(FloatChannel(single, kShaderChannelVertex, v)[0], float(v));

    VertexData split;
    split.Resize(4, 0x0B, kStreamsLayoutSkinned, GetChannelsLayout(kChannelsLayoutFloat));
    for (std::uint32_t v = 0; v < 4; ++v)
        FloatChannel(split, kShaderChannelTexCoord0, v)[1] = 10.0f + float(v);
    // Mask 0x0B puts position and normal (24 bytes) in stream 0 and the UV in stream 1. Growing
    // from four vertices to six moves the start of stream 1 from 96 to 144, so its old contents
    // have to move along with it.
    split.Resize(6, 0x0B, kStreamsLayoutSkinned, GetChannelsLayout(kChannelsLayoutFloat));
    EXPECT_EQ(split.GetStream(1).offset, 144u);
    for (std::uint32_t v = 0; v < 4; ++v)
        EXPECT_EQ(FloatChannel(split, kShaderChannelTexCoord0, v)[1], 10.0f + float(v));
}

TEST(VertexConversion, HalfNormalsWidenToThreeExactFloats)
{
    struct Case
    {
        std::uint16_t half;
        float expected;
    };
    // The edges of the half format: one, the smallest subnormal (2 to the power -24), infinity,
    // negative zero, a plain negative number and the largest subnormal (1023 times the smallest).
    const Case cases[] = {{0x3C00, 1.0f},
                          {0x0001, std::ldexp(1.0f, -24)},
                          {0x7C00, std::numeric_limits<float>::infinity()},
                          {0x8000, -0.0f},
                          {0xC000, -2.0f},
                          {0x03FF, std::ldexp(1023.0f, -24)}};
    const std::uint32_t count = sizeof(cases) / sizeof(cases[0]);
    VertexData data;
    // The half layout stores a normal as four halves, the float layout as three floats. The second
    // Resize must therefore drop the fourth component while the stride grows from 12 + 8 = 20 to
    // 24.
    data.Resize(count, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutHalf));
    for (std::uint32_t v = 0; v < count; ++v)
    {
        std::uint16_t* n = HalfNormal(data, v);
        n[0] = cases[v].half;
        n[1] = 0x3C00;
        n[2] = 0x3800;
        n[3] = 0x3C00;
    }
    data.Resize(count, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    ASSERT_EQ(data.GetChannel(kShaderChannelNormal).dimension, 3);
    for (std::uint32_t v = 0; v < count; ++v)
    {
        const float* n = FloatChannel(data, kShaderChannelNormal, v);
        // Compared by bits, because == would accept +0.0 where -0.0 is expected.
        EXPECT_EQ(std::memcmp(&n[0], &cases[v].expected, 4), 0) << std::hex << cases[v].half;
        EXPECT_EQ(n[1], 1.0f);
        EXPECT_EQ(n[2], 0.5f);
    }
    // NaN is checked apart from the table, since its exact bits are not fixed by this test. The
    // next line makes sure that a negative subnormal keeps its sign.
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    EXPECT_TRUE(std::signbit(HalfToFloat(0x8001)));
}

TEST(VertexConversion, ByteNormalsWidenToSignedUnitFloatsAndDropTheFourth)
{
    VertexData data;
    data.Resize(1, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutByteNormals));
    std::int8_t* n = reinterpret_cast<std::int8_t*>(data.GetChannelDataPtr(kShaderChannelNormal));
    n[0] = 127;
    // Dividing by 127 alone would turn -128 into about -1.008, so this value checks that the
    // result stays within -1 to 1.
    n[1] = -128;
    n[2] = 0;
    n[3] = 55;
    data.Resize(1, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    const float* widened = FloatChannel(data, kShaderChannelNormal, 0);
    EXPECT_EQ(widened[0], 1.0f);
    EXPECT_EQ(widened[1], -1.0f);
    EXPECT_EQ(widened[2], 0.0f);
    EXPECT_EQ(data.GetStream(0).stride, 24);
}

TEST(VertexConversion, AnotherPairIsLoggedAndOnlyThatChannelSkipped)
{
    VertexData source;
    source.Resize(2, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutFloat));
    for (std::uint32_t v = 0; v < 2; ++v)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 3; ++i)
                FloatChannel(source, c, v)[i] = float(7 + v + i);
    VertexData destination;
    destination.Resize(2, 0x03, kStreamsLayoutSingle, GetChannelsLayout(kChannelsLayoutHalf));
    // A known fill pattern makes an untouched channel recognisable: a half that was never written
    // reads back as 0xABAB.
    std::memset(destination.GetDataPtr(), 0xAB, destination.GetDataSize());
    LogCapture log;
    CopyChannels(2, 0x03, source, destination);
    // One message for the normal channel, although two vertices are copied. The position has the
    // same format on both sides, so it still arrives: 7 + 1 + 2 = 10 for the last component of
    // vertex 1.
    EXPECT_EQ(log.Count("Unsupported conversion of vertex formats"), 1);
    EXPECT_EQ(FloatChannel(destination, kShaderChannelVertex, 1)[2], 10.0f);
    EXPECT_EQ(HalfNormal(destination, 1)[0], 0xABAB);
}

TEST(VertexTransfer, WriterToReaderKeepsTheLayoutAndBytes)
{
    VertexData written;
    written.Resize(3, 0x2F, kStreamsLayoutSkinned, GetChannelsLayout(kChannelsLayoutFloat));
    // Multiplying by 7 gives 256 different byte values before the pattern repeats, so data that
    // was shifted or swapped between streams would show up in the comparison.
    for (std::uint32_t i = 0; i < written.GetDataSize(); ++i)
        written.GetDataPtr()[i] = std::uint8_t(i * 7);
    ByteVector bytes;
    WriteValueToVector(written, bytes);
    // mask, count, 6 x 4 channel bytes, 4 x 12 stream bytes, size, data.
    EXPECT_EQ(bytes.size(), 8u + 4u + 24u + 4u + 48u + 4u + written.GetDataSize());

    VertexData read;
    ASSERT_TRUE(ReadValueFromVector(read, bytes));
    EXPECT_FALSE(read.WasReadCorrupt());
    EXPECT_EQ(read.GetChannelMask(), 0x2Fu);
    EXPECT_EQ(std::memcmp(&read.GetChannels(), &written.GetChannels(), sizeof(ChannelInfoArray)), 0);
    EXPECT_EQ(std::memcmp(&read.GetStreams(), &written.GetStreams(), sizeof(StreamInfoArray)), 0);
    ASSERT_EQ(read.GetDataSize(), written.GetDataSize());
    EXPECT_EQ(std::memcmp(read.GetDataPtr(), written.GetDataPtr(), written.GetDataSize()), 0);
    // Writing the loaded value again must give the same bytes, which shows that loading changed
    // nothing that gets stored.
    ByteVector again;
    WriteValueToVector(read, again);
    ASSERT_EQ(again.size(), bytes.size());
    EXPECT_EQ(std::memcmp(again.data(), bytes.data(), bytes.size()), 0);
}

namespace
{
// A stored layout: the mask, count, channel and stream records and a byte count (bytes all zero).
ByteVector StoredLayout(std::uint32_t mask, std::uint32_t count, const ChannelInfo* channels, int channelCount,
                        const StreamInfo* streams, int streamCount, std::uint32_t dataSize)
{
    ByteVector bytes;
    auto put = [&](const void* p, std::size_t n) {
        bytes.insert(bytes.end(), static_cast<const std::uint8_t*>(p), static_cast<const std::uint8_t*>(p) + n);
    };
    put(&mask, 4);
    put(&count, 4);
    put(&channelCount, 4);
    for (int c = 0; c < channelCount; ++c)
        put(&channels[c], 4);
    put(&streamCount, 4);
    for (int s = 0; s < streamCount; ++s)
    {
        put(&streams[s].channelMask, 4);
        put(&streams[s].offset, 4);
        put(&streams[s].stride, 1);
        put(&streams[s].dividerOp, 1);
        put(&streams[s].frequency, 2);
    }
    put(&dataSize, 4);
    // The data is padded to a multiple of four while the count written before it stays exact: 47
    // is stored as 47 but followed by 48 zero bytes.
    bytes.resize_initialized(bytes.size() + ((dataSize + 3u) & ~3u), 0);
    return bytes;
}
} // namespace

TEST(VertexTransfer, EmptyStoredStreamsReadAsOneFloatStreamOfTheChannels)
{
    const ChannelInfo channels[6] = {};
    const StreamInfo streams[4] = {};
    // The channel records are all zero as well, so the layout has to be rebuilt from the mask
    // alone: 12 + 12 + 8 = 32 bytes a vertex, and two vertices match the 64 stored bytes.
    const ByteVector bytes = StoredLayout(kVNU, 2, channels, 6, streams, 4, 64);
    VertexData read;
    ASSERT_TRUE(ReadValueFromVector(read, bytes));
    EXPECT_EQ(read.GetStream(0).stride, 32);
    EXPECT_EQ(read.GetChannel(kShaderChannelTexCoord0).offset, 24);
    EXPECT_EQ(read.GetChannelMask(), kVNU);
    EXPECT_EQ(read.GetDataSize(), 64u);
}

TEST(VertexTransfer, DamagedStoredLayoutsLoadWithoutVertices)
{
    ChannelInfo floats[6] = {{0, 0, 0, 3}, {0, 12, 0, 3}};
    const StreamInfo oneStream[4] = {{0x03, 0, 0, 24, 0}};
    struct Case
    {
        const char* what;
        std::uint32_t count;
        int badChannelField; // -1 none, 2 format, 3 dimension
        std::uint8_t badValue;
        std::uint32_t dataSize;
    };
    // The valid base is two vertices of 24 bytes, 48 in all, and each case departs from it. The
    // large count 0x0AAAAAAB times 24 is 4294967304, which is 8 past the 32-bit range and would
    // wrap to 8.
    const Case cases[] = {
        {"bytes short of the layout", 2, -1, 0, 47},
        {"format above 3", 2, 2, 4, 48},
        {"dimension above 4", 2, 3, 5, 48},
        {"count times stride past 32 bits", 0x0AAAAAABu, -1, 0, 0},
        // No bytes for any count, but widened to floats it would not fit in 32 bits.
        {"a stored channel without components", 0x40000000u, 3, 0, 0},
    };
    for (const Case& c : cases)
    {
        ChannelInfo channels[6];
        // A fresh copy for each case, so one damaged field does not carry over into the next.
        std::memcpy(channels, floats, sizeof(channels));
        if (c.badChannelField == 2)
            channels[1].format = c.badValue;
        if (c.badChannelField == 3)
            channels[1].dimension = c.badValue;
        const ByteVector bytes = StoredLayout(0x03, c.count, channels, 6, oneStream, 4, c.dataSize);
        VertexData read;
        // The return value is ignored on purpose: the buffer can be complete while the layout in
        // it is invalid, and it is the corrupt flag that has to report this.
        ReadValueFromVector(read, bytes);
        EXPECT_TRUE(read.WasReadCorrupt()) << c.what;
        EXPECT_EQ(read.GetVertexCount(), 0u) << c.what;
        EXPECT_EQ(read.GetChannelMask(), 0u) << c.what;
        EXPECT_NE(read.GetDataPtr(), nullptr) << c.what;
    }
}

TEST(VertexTransfer, AVertexCountWithoutAnyChannelIsCorruptButNoVerticesAreNot)
{
    const ChannelInfo channels[6] = {};
    const StreamInfo streams[4] = {};
    // No mask, or only bits past the six channels, with no records at all.
    for (std::uint32_t mask : {0u, 0x4000300u})
    {
        VertexData counted;
        ReadValueFromVector(counted, StoredLayout(mask, 50332928, channels, 0, streams, 0, 0));
        EXPECT_TRUE(counted.WasReadCorrupt()) << mask;
        EXPECT_EQ(counted.GetVertexCount(), 0u) << mask;
        EXPECT_EQ(counted.GetChannelMask(), 0u) << mask;
    }

    VertexData empty;
    // The same absence of channels is valid when the vertex count is 0 too, so an empty mesh is
    // not mistaken for a damaged one.
    ASSERT_TRUE(ReadValueFromVector(empty, StoredLayout(0, 0, channels, 6, streams, 4, 0)));
    EXPECT_FALSE(empty.WasReadCorrupt());
    EXPECT_EQ(empty.GetVertexCount(), 0u);
}

TEST(VertexTransfer, WrongRecordCountsKeepChannelsAndClearStreams)
{
    const ChannelInfo channels[6] = {{0, 0, 0, 3}};
    const StreamInfo streams[2] = {{0x01, 0, 0, 12, 0}, {}};
    // Two stream records are stored instead of four. The reader must still step over both to find
    // the byte count after them, and then lay the position out afresh with a stride of 12.
    const ByteVector bytes = StoredLayout(0x01, 1, channels, 6, streams, 2, 12);
    VertexData read;
    ASSERT_TRUE(ReadValueFromVector(read, bytes));
    // No stored stream: the stored mask in one float stream.
    EXPECT_EQ(read.GetChannelMask(), 0x01u);
    EXPECT_EQ(read.GetStream(0).stride, 12);
    EXPECT_FALSE(read.WasReadCorrupt());
}
