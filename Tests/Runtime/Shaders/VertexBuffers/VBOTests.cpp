// The vertex buffer bases: the processor-side copy and its stream layout,
// mapping, stream modes, quad conversion and the chunk bookkeeping both
// devices share.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Shaders/VertexBuffers/VBO.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// A BufferedVBO with the device parts left empty, its copy reachable.
class CopyVBO : public BufferedVBO
{
public:
    // Runs only the base's copy step, so a test sees the layout the base chose with no device work
    // after it.
    void UpdateVertexData(const VertexBufferData& buffer) override { BufferVertexData(buffer); }
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const ChannelAssigns&, std::uint32_t, std::uint32_t, GfxPrimitiveType, std::uint32_t,
                 std::uint32_t) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const std::uint16_t*, std::uint32_t, GfxPrimitiveType,
                           std::uint32_t, std::uint32_t, std::uint32_t) override {}
    bool IsVertexBufferLost() const override { return false; }
    // modes is indexed by stream mode; a stream whose mode is false there gets no room in the
    // copy.
    void BufferSelected(const VertexBufferData& buffer, const bool modes[kStreamModeCount])
    {
        BufferVertexStreams(buffer, modes);
    }
};

class ChunkVBO : public DynamicVBO
{
public:
    // Opens the bookkeeping and writes neither out pointer, so a caller's vertices pointer stays
    // null and must not be written through.
    bool GetChunk(std::uint32_t mask, unsigned, unsigned, RenderMode mode, void**, void**) override
    {
        BeginChunk(mask, mode);
        return true;
    }
    // EndChunk closes the chunk, fills the offsets and tells whether there is anything to draw;
    // both answers are kept for the test to read afterwards.
    void ReleaseChunk(unsigned vertices, unsigned indices) override { drawable = EndChunk(vertices, indices, offsets); }
    void DrawChunk(const ChannelAssigns&) override {}
    std::uint32_t offsets[kShaderChannelCount] = {};
    bool drawable = false;
};

// Fields not set here stay zero. The stride is narrowed to eight bits, so only 0 to 255 come
// through unchanged.
StreamInfo Stream(std::uint32_t mask, std::uint32_t offset, int stride)
{
    StreamInfo info = {};
    info.channelMask = mask;
    info.offset = offset;
    info.stride = std::uint8_t(stride);
    return info;
}

// Two streams of ten vertices: positions (stride 12) and colour + uv (stride 12 + 8 = 20, at byte 120).
struct TwoStreamMesh
{
    TwoStreamMesh()
    {
        // Channels and streams not filled in below keep an empty mask and zero sizes, which marks
        // them as absent.
        std::memset(&data, 0, sizeof(data));
        // Neighbouring bytes differ, so a copy shifted by a few bytes fails the comparisons.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = std::uint8_t(i);
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        data.channels[kShaderChannelColor] = {1, 0, kChannelFormatColor, 1};
        data.channels[kShaderChannelTexCoord0] = {1, 4, kChannelFormatFloat, 2};
        data.streams[0] = Stream(1u << kShaderChannelVertex, 0, 12);
        // Colour takes bytes 0 to 3 and uv bytes 4 to 11. The other 8 bytes of the 20-byte stride
        // belong to no channel, yet they are copied too: 10 vertices give 200 bytes.
        data.streams[1] = Stream((1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0), 120, 8 + 4 + 8);
        data.buffer = bytes.data();
        data.bufferSize = int(bytes.size());
        data.vertexCount = 10;
    }
    // Filled before the constructor body runs, so bytes.data() is valid there. The description
    // only points into this vector, so the mesh must live as long as its description is used for
    // copying.
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(120 + 200);
    VertexBufferData data;
};
} // namespace

TEST(BufferedVBO, StreamsStartAtMultiplesOf16AndTheCopyHasSixteenSpareBytes)
{
    TwoStreamMesh mesh;
    CopyVBO vbo;
    vbo.UpdateVertexData(mesh.data);
    EXPECT_EQ(vbo.GetBufferedStreams()[0].offset, 0u);
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 128u); // 120 rounded up
    EXPECT_EQ(vbo.GetVertexDataSize(), 336);              // 128 + 200 rounded up
    // 336 + 16: the spare bytes count as memory but not as vertex data.
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 352);
    EXPECT_EQ(vbo.GetVertexCount(), 10);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vbo.GetVertexData()) % 32, 0u);
    // Each stream is compared by itself because the copy has 8 padding bytes between them, at 120
    // to 127, that the source lacks.
    EXPECT_EQ(std::memcmp(vbo.GetVertexData(), mesh.bytes.data(), 120), 0);
    EXPECT_EQ(std::memcmp(vbo.GetVertexData() + 128, mesh.bytes.data() + 120, 200), 0);

    int stride = 0;
    // The stream's start in the copy, 128, plus the channel's offset within a vertex, 4.
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelTexCoord0, stride), vbo.GetVertexData() + 128 + 4);
    EXPECT_EQ(stride, 20);
    // An absent channel also resets the stride, which still held 20 from the call before.
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelNormal, stride), nullptr);
    EXPECT_EQ(stride, 0);
}

TEST(BufferedVBO, AStreamWithoutChannelsOrOfAnUnselectedModeGetsNoSpace)
{
    TwoStreamMesh mesh;
    // Only the mask is emptied; the source stride stays 12. The mask alone decides that the stream
    // is dropped.
    mesh.data.streams[0].channelMask = 0;
    CopyVBO vbo;
    vbo.UpdateVertexData(mesh.data);
    EXPECT_EQ(vbo.GetBufferedStreams()[0].stride, 0);
    // With stream 0 gone, stream 1 moves to the front, and its 200 bytes round up to 208.
    EXPECT_EQ(vbo.GetBufferedStreams()[1].offset, 0u);
    EXPECT_EQ(vbo.GetVertexDataSize(), 208);

    TwoStreamMesh again;
    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    // Stream 0 was given no mode and is still copied below, so index 0 is the mode that streams
    // start in.
    const bool onlyDefault[kStreamModeCount] = {true, false, false};
    vbo.BufferSelected(again.data, onlyDefault);
    // The second fill replaces the first layout: now stream 1 is left out and stream 0's 120 bytes
    // round up to 128.
    EXPECT_EQ(vbo.GetBufferedStreams()[1].channelMask, 0u);
    EXPECT_EQ(vbo.GetVertexDataSize(), 128);
}

TEST(BufferedVBO, OnlyStreamsInAModeOtherThanDefaultCanBeMapped)
{
    TwoStreamMesh mesh;
    CopyVBO vbo;
    VertexStreamData stream;
    EXPECT_FALSE(vbo.MapVertexStream(stream, 0)); // no copy yet
    vbo.UpdateVertexData(mesh.data);
    EXPECT_FALSE(vbo.MapVertexStream(stream, 1)); // default mode
    // The mode can change after the copy was made; mapping then works without a second update.
    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    ASSERT_TRUE(vbo.MapVertexStream(stream, 1));
    // The mapped view points straight into the copy, so what is written through it lands there
    // with no transfer step.
    EXPECT_EQ(stream.buffer, vbo.GetVertexData() + 128);
    EXPECT_EQ(stream.stride, 20);
    EXPECT_EQ(stream.vertexCount, 10);
    EXPECT_EQ(stream.channelMask, mesh.data.streams[1].channelMask);
    EXPECT_TRUE(vbo.IsVertexStreamMapped(1));
    vbo.UnmapVertexStream(1);
    EXPECT_FALSE(vbo.IsVertexStreamMapped(1));
}

TEST(VBO, AStreamCountsForItsModeOnlyWhenItHasChannels)
{
    TwoStreamMesh mesh;
    mesh.data.streams[1].channelMask = 0;
    CopyVBO vbo;
    vbo.SetVertexStreamMode(1, kStreamModeDynamic);
    vbo.UpdateVertexData(mesh.data);
    EXPECT_FALSE(vbo.HasStreamWithMode(kStreamModeDynamic));
    // Stream 0 has channels, so setting its mode is enough, even after the copy was made.
    vbo.SetVertexStreamMode(0, kStreamModeDynamic);
    EXPECT_TRUE(vbo.HasStreamWithMode(kStreamModeDynamic));
}

TEST(VBO, QuadsBecomeTwoTrianglesEachAsFarAsTheDestinationHoldsThem)
{
    const std::uint16_t quads[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    std::uint16_t triangles[12];
    // Leaves 0xFFFF in each index, a value no quad here uses, so untouched entries can be
    // recognised.
    std::memset(triangles, 0xFF, sizeof(triangles));
    // The second argument is the destination's size in bytes: 12 indices of 2 bytes. Quad 0 1 2 3
    // becomes 0 1 2 and 0 2 3, which share the diagonal 0-2 and keep the winding.
    ConvertQuadsToTriangles(triangles, 24, quads, 2);
    const std::uint16_t expected[12] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7};
    EXPECT_EQ(std::memcmp(triangles, expected, sizeof(expected)), 0);

    std::memset(triangles, 0xFF, sizeof(triangles));
    // One quad needs 12 bytes. Of 20 bytes, 8 are left after the first, too few for the second,
    // which is dropped whole rather than cut to one triangle.
    ConvertQuadsToTriangles(triangles, 20, quads, 2);
    EXPECT_EQ(std::memcmp(triangles, expected, 12), 0);
    EXPECT_EQ(triangles[6], 0xFFFF);
}

TEST(VBO, ChannelSizesFollowTheFloatLayout)
{
    const int sizes[kShaderChannelCount] = {12, 12, 4, 8, 8, 16};
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        EXPECT_EQ(GetDefaultChannelByteSize(channel), sizes[channel]);
    EXPECT_EQ(GetDefaultVertexStride((1u << kShaderChannelVertex) | (1u << kShaderChannelColor)), 16);
    // 12 + 12 + 4 + 8 + 8 + 16 = 60, the sum of the table above.
    EXPECT_EQ(GetDefaultVertexStride(kShaderChannelsAll), 60);
    // Indexed by format number; format 4 yields 0 instead of a size.
    const int formatSizes[] = {4, 2, 4, 1, 0};
    for (int format = 0; format < 5; ++format)
        EXPECT_EQ(GetChannelFormatSize(format), formatSizes[format]);
}

TEST(DynamicVBO, AReleasedChunkLaysItsChannelsOutInOrderOrHasNothingToDraw)
{
    struct Case
    {
        DynamicVBO::RenderMode mode;
        unsigned vertices, indices;
        bool drawable;
    };
    // Indexed modes need both vertices and indices, while the plain strip and the quads need
    // vertices only. So 10 vertices with 0 indices draw as a strip but not as indexed triangles.
    const Case cases[] = {
        {DynamicVBO::kDrawIndexedTriangles, 10, 0, false}, {DynamicVBO::kDrawTriangleStrip, 10, 0, true},
        {DynamicVBO::kDrawQuads, 8, 0, true},              {DynamicVBO::kDrawIndexedTriangleStrip, 4, 0, false},
        {DynamicVBO::kDrawIndexedTriangles, 0, 6, false},  {DynamicVBO::kDrawIndexedTriangles, 3, 3, true},
    };
    const std::uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTangent);
    for (const Case& c : cases)
    {
        ChunkVBO chunk;
        void* vertices = nullptr;
        chunk.GetChunk(mask, 16, 16, c.mode, &vertices, nullptr);
        EXPECT_TRUE(chunk.IsChunkLent());
        // 12 for the position, 4 for the colour and 16 for the tangent, with no padding.
        EXPECT_EQ(chunk.GetChunkStride(), 32);
        chunk.ReleaseChunk(c.vertices, c.indices);
        EXPECT_FALSE(chunk.IsChunkLent());
        EXPECT_EQ(chunk.drawable, c.drawable) << "mode " << c.mode << " vertices " << c.vertices;
        // A chunk with nothing to draw also loses its channel mask.
        EXPECT_EQ(chunk.GetChunkChannelMask(), c.drawable ? mask : 0u);
        if (c.drawable)
        {
            EXPECT_EQ(chunk.offsets[kShaderChannelVertex], 0u);
            EXPECT_EQ(chunk.offsets[kShaderChannelColor], 12u);
            // Each channel starts where the one before it ends: 0 + 12 = 12, then 12 + 4 = 16.
            EXPECT_EQ(chunk.offsets[kShaderChannelTangent], 16u);
            EXPECT_EQ(chunk.offsets[kShaderChannelNormal], 0u);
        }
    }
}

TEST(BufferedVBO, ADescriptionWithoutBytesKeepsTheCopyAndAddsOnlyChannelsLyingInIt)
{
    TwoStreamMesh mesh;
    CopyVBO vbo;
    vbo.UpdateVertexData(mesh.data);
    const std::uint8_t* copy = vbo.GetVertexData();
    const std::vector<std::uint8_t> before(copy, copy + vbo.GetVertexDataSize());

    // uv2 reading the uv data, a normal in a stream laid out otherwise, and more vertices.
    VertexBufferData redescribed = mesh.data;
    // A null buffer makes this a new description of the bytes already held, not a new copy.
    redescribed.buffer = nullptr;
    // Must be ignored: the copy holds ten vertices, and a count of 40 would send readers past its
    // end.
    redescribed.vertexCount = 40;
    redescribed.channels[kShaderChannelTexCoord1] = redescribed.channels[kShaderChannelTexCoord0];
    // Stream 1 keeps its stride of 20, so the added channel reads bytes that the copy really has.
    redescribed.streams[1].channelMask |= 1u << kShaderChannelTexCoord1;
    redescribed.channels[kShaderChannelNormal] = {0, 12, kChannelFormatFloat, 3};
    // At stride 24 a normal could sit at byte 12, but the copy packs positions every 12 bytes,
    // where byte 12 is already the next vertex's position. The normal is therefore refused and the
    // stride stays 12.
    redescribed.streams[0] = Stream(0x03, 0, 24);
    vbo.UpdateVertexData(redescribed);

    EXPECT_EQ(vbo.GetVertexData(), copy);
    EXPECT_EQ(vbo.GetRuntimeMemorySize(), 352);
    EXPECT_EQ(vbo.GetVertexCount(), 10);
    EXPECT_EQ(std::vector<std::uint8_t>(copy, copy + vbo.GetVertexDataSize()), before);
    int stride = 0;
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelTexCoord1, stride), vbo.GetVertexData() + 128 + 4);
    EXPECT_EQ(stride, 20);
    EXPECT_EQ(vbo.GetChannelPointer(kShaderChannelNormal, stride), nullptr);
    EXPECT_EQ(vbo.GetBufferedStreams()[0].stride, 12);
    EXPECT_EQ(vbo.GetStreams()[1].channelMask & (1u << kShaderChannelTexCoord1), 1u << kShaderChannelTexCoord1);
}
