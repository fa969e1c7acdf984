// The device's static and dynamic batching over a recording buffer and
// chunk: merged and rebased indices, strip joins and padding, vertex range,
// world-space vertices, refused overflows and the batch statistics.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/ChannelAssigns.h"
#include "Tests/TestSupport/LogCapture.h"

namespace
{
// Stands in for the vertex buffer handed to EndStaticBatching and keeps the arguments of the
// latest draw. A second draw would overwrite the first, so a test that expects a single draw has
// to look at draws as well.
class RecordingVBO : public EmptyVBO
{
public:
    void DrawCustomIndexed(const ChannelAssigns&, const std::uint16_t* indices, std::uint32_t indexCount,
                           GfxPrimitiveType topology, std::uint32_t rangeBegin, std::uint32_t rangeEnd,
                           std::uint32_t vertexCount) override
    {
        // Copied rather than kept as a pointer, so the test can read the indices after the batch
        // has ended, whatever the device does with its merged list.
        drawnIndices.assign(indices, indices + indexCount);
        drawnTopology = topology;
        begin = rangeBegin;
        end = rangeEnd;
        vertices = vertexCount;
        ++draws;
    }
    std::vector<std::uint16_t> drawnIndices;
    // Starts at the count value, which is no real topology, so a draw that never came cannot pass
    // for one of some type.
    GfxPrimitiveType drawnTopology = kPrimitiveTypeCount;
    std::uint32_t begin = 0, end = 0, vertices = 0;
    int draws = 0;
};

// A chunk in plain memory that keeps what was written.
class RecordingChunk : public DynamicVBO
{
public:
    // The returned pointers lead into the two vectors and hold until the next GetChunk, whose
    // assign may move the storage and wipes the earlier contents.
    bool GetChunk(std::uint32_t mask, unsigned maxVertices, unsigned maxIndices, RenderMode mode, void** outVertices,
                  void** outIndices) override
    {
        // Comes before the sizing below, which reads the base class's m_LastChunkStride.
        BeginChunk(mask, mode);
        // A request for 0 vertices still gets room for 8. The 0xCD fill makes bytes that were
        // never written stand out from the small values the tests write.
        vertexBytes.assign(size_t(maxVertices == 0 ? 8 : maxVertices) * size_t(m_LastChunkStride), 0xCD);
        indices.assign(maxIndices, 0xCDCD);
        *outVertices = vertexBytes.data();
        *outIndices = indices.data();
        return true;
    }
    // The vectors keep their full requested size and contents after release. Tests therefore read
    // them once batching has ended, and take the used length from the chunk's counts instead of
    // from size().
    void ReleaseChunk(unsigned vertices, unsigned indexCount) override
    {
        // EndChunk wants somewhere to put the channel offsets; nothing here uses them afterwards.
        std::uint32_t offsets[kShaderChannelCount];
        EndChunk(vertices, indexCount, offsets);
    }
    void DrawChunk(const ChannelAssigns&) override { ++draws; }
    std::vector<std::uint8_t> vertexBytes;
    std::vector<std::uint16_t> indices;
    int draws = 0;
};

// Returning the recording chunk here sends dynamic batches into memory the tests can inspect.
// Static batches need no such hook, since their buffer is an argument of EndStaticBatching.
class BatchingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunk; }
    RecordingChunk chunk;
};

// A mesh of one stream: position then colour (stride 16), vertex i at (i, 2i, 3i) with colour bytes (i, i, i, 255).
struct PositionColorMesh
{
    // data.buffer points into this object's own bytes, so the mesh must outlive its batching
    // calls, and a copied mesh would still point at the original's storage. Counts up to 256 keep
    // the colour bytes distinct.
    explicit PositionColorMesh(int count) : bytes(size_t(count) * 16)
    {
        // Leaves the channels and streams not filled in below at zero.
        std::memset(&data, 0, sizeof(data));
        for (int i = 0; i < count; ++i)
        {
            const float position[3] = {float(i), float(2 * i), float(3 * i)};
            std::memcpy(&bytes[size_t(i) * 16], position, 12);
            const std::uint8_t color[4] = {std::uint8_t(i), std::uint8_t(i), std::uint8_t(i), 255};
            std::memcpy(&bytes[size_t(i) * 16 + 12], color, 4);
        }
        data.channels[kShaderChannelVertex] = {0, 0, kChannelFormatFloat, 3};
        // The colour starts at byte 12, right after three floats, and its four bytes count as one
        // element of the colour format.
        data.channels[kShaderChannelColor] = {0, 12, kChannelFormatColor, 1};
        data.streams[0].channelMask = kMask;
        data.streams[0].stride = 16;
        data.buffer = bytes.data();
        data.bufferSize = int(bytes.size());
        data.vertexCount = count;
    }
    // Also passed to BeginDynamicBatching, so the chunk holds the same two channels and the tests
    // can step through its vertices by 16 bytes.
    static constexpr std::uint32_t kMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    std::vector<std::uint8_t> bytes;
    VertexBufferData data;
};

// gtest builds a new fixture for each test, so statistics, chunk and log start afresh. The log is
// declared first and so outlives the device.
class Batching : public ::testing::Test
{
protected:
    LogCapture log;
    BatchingDevice device;
    ChannelAssigns channels;
};
} // namespace

// Joining repeats the last index of the first strip and the first index of the second, giving 0 1
// 2 3, 3 4, 4 5 6. That makes 9 indices, and repeating the final 6 brings the count to an even 10.
// The repeated indices form only degenerate triangles.
TEST_F(Batching, DynamicStripsOfFourAndThreeIndicesJoinAndPadToTen)
{
    PositionColorMesh mesh(8);
    const std::uint16_t first[4] = {0, 1, 2, 3};
    const std::uint16_t second[3] = {4, 5, 6};
    device.BeginDynamicBatching(channels, PositionColorMesh::kMask, 16, 16, kPrimitiveTriangleStripDeprecated);
    EXPECT_EQ(device.chunk.GetChunkRenderMode(), DynamicVBO::kDrawIndexedTriangleStrip);
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 0, 4, first, 0, 4);
    // The second mesh's vertices 4..6 land after the four already written: delta 0.
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 4, 3, second, 0, 3);
    device.EndDynamicBatching(0);
    ASSERT_EQ(device.chunk.GetChunkIndexCount(), 10u);
    const std::vector<std::uint16_t> expected = {0, 1, 2, 3, 3, 4, 4, 5, 6, 6};
    EXPECT_EQ(std::vector<std::uint16_t>(device.chunk.indices.begin(), device.chunk.indices.begin() + 10), expected);
    EXPECT_EQ(device.chunk.GetChunkVertexCount(), 7u);
    EXPECT_EQ(device.chunk.draws, 1);
}

// An index moves by the number of vertices already in the chunk minus the mesh's first vertex: 0 -
// 100 = -100, then 3 - 2 = +1. The offset before the index count is in bytes, so 2 skips one
// 16-bit index and leaves 4 5 5 4 3, which become 5 6 6 5 4.
TEST_F(Batching, DynamicIndicesAreRebasedOntoTheVerticesWrittenBefore)
{
    PositionColorMesh mesh(200);
    const std::uint16_t triangle[3] = {100, 101, 102};
    const std::uint16_t other[6] = {3, 4, 5, 5, 4, 3};
    device.BeginDynamicBatching(channels, PositionColorMesh::kMask, 64, 64, kPrimitiveTriangles);
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 100, 3, triangle, 0, 3); // delta -100
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 2, 4, other, 2, 5);      // from the second index, delta +1
    device.EndDynamicBatching(0);
    const std::vector<std::uint16_t> expected = {0, 1, 2, 5, 6, 6, 5, 4};
    EXPECT_EQ(std::vector<std::uint16_t>(device.chunk.indices.begin(), device.chunk.indices.begin() + 8), expected);
    EXPECT_EQ(device.chunk.GetChunkIndexCount(), 8u);
}

// The batch is later drawn as one, so each mesh's matrix has to be applied while its vertices are
// copied.
TEST_F(Batching, DynamicVerticesAreWrittenInWorldSpaceWithTheirColours)
{
    PositionColorMesh mesh(4);
    const std::uint16_t indices[3] = {0, 1, 2};
    Matrix4x4f matrix;
    matrix.SetTranslate(Vector3f(10.0f, 20.0f, 30.0f));
    device.BeginDynamicBatching(channels, PositionColorMesh::kMask, 8, 8, kPrimitiveTriangles);
    device.DynamicBatchMesh(matrix, mesh.data, 1, 3, indices, 0, 3);
    device.EndDynamicBatching(0);
    for (int v = 0; v < 3; ++v)
    {
        float position[3];
        std::memcpy(position, &device.chunk.vertexBytes[size_t(v) * 16], 12);
        // Copying began at mesh vertex 1, so chunk vertex 0 is source 1: (1, 2, 3) moved by (10,
        // 20, 30) gives (11, 22, 33).
        const int source = v + 1;
        EXPECT_EQ(position[0], 10.0f + source);
        EXPECT_EQ(position[1], 20.0f + 2 * source);
        EXPECT_EQ(position[2], 30.0f + 3 * source);
        EXPECT_EQ(device.chunk.vertexBytes[size_t(v) * 16 + 12], source);
        EXPECT_EQ(device.chunk.vertexBytes[size_t(v) * 16 + 15], 255);
    }
}

// A refused mesh must leave the batch as it was: the counts stay at the first mesh's 4 and 4, it
// is not counted as a draw call, and a later mesh may still be tried.
TEST_F(Batching, DynamicMeshesThatDoNotFitOrReachPastTheirVerticesAreRefused)
{
    PositionColorMesh mesh(10);
    const std::uint16_t strip[4] = {0, 1, 2, 3};
    device.BeginDynamicBatching(channels, PositionColorMesh::kMask, 8, 9, kPrimitiveTriangleStripDeprecated);
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 0, 4, strip, 0, 4);
    // 4 + 2 joining indices would make 10 of 9.
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 4, 4, strip, 0, 4);
    EXPECT_EQ(log.Count("Dynamic batch cannot hold"), 1);
    // Would fit the chunk, with 4 + 3 of 8 vertices and 4 + 2 + 2 of 9 indices. It is refused
    // because vertices 8 to 10 reach beyond the mesh's 10.
    device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 8, 3, strip, 0, 2);
    EXPECT_EQ(log.Count("past its 10 vertices"), 1);
    device.EndDynamicBatching(0);
    EXPECT_EQ(device.chunk.GetChunkIndexCount(), 4u);
    EXPECT_EQ(device.chunk.GetChunkVertexCount(), 4u);
    EXPECT_EQ(device.GetStats().counters.batchedDrawCalls, 1);
}

// Static vertices stay where they are in the buffer, so indices are merged unchanged. The range
// runs from the lowest first vertex, 40, to one past the highest, 100 + 3 = 103, while the vertex
// count is the sum 3 + 4 and leaves out the gap between the meshes.
TEST_F(Batching, StaticBatchingDrawsFromTheLowestFirstVertex)
{
    RecordingVBO vbo;
    const std::uint16_t a[3] = {100, 101, 102};
    const std::uint16_t b[6] = {40, 41, 42, 42, 41, 43};
    device.BeginStaticBatching(channels, kPrimitiveTriangles);
    device.StaticBatchMesh(100, 3, a, 0, 3);
    device.StaticBatchMesh(40, 4, b, 0, 6);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0);
    ASSERT_EQ(vbo.draws, 1);
    EXPECT_EQ(vbo.begin, 40u);
    EXPECT_EQ(vbo.end, 103u);
    EXPECT_EQ(vbo.vertices, 7u);
    const std::vector<std::uint16_t> expected = {100, 101, 102, 40, 41, 42, 42, 41, 43};
    EXPECT_EQ(vbo.drawnIndices, expected);
}

// The first strip has an odd 3 indices, so its last one is repeated to make 4 before the joining
// pair 2, 10. Starting the next strip at an even position keeps its winding: 4 + 2 + 4 = 10.
TEST_F(Batching, StaticStripsAreJoinedAndPaddedLikeDynamicOnes)
{
    RecordingVBO vbo;
    const std::uint16_t first[3] = {0, 1, 2};
    const std::uint16_t second[4] = {10, 11, 12, 13};
    device.BeginStaticBatching(channels, kPrimitiveTriangleStripDeprecated);
    device.StaticBatchMesh(0, 3, first, 0, 3);
    device.StaticBatchMesh(10, 4, second, 0, 4);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0);
    const std::vector<std::uint16_t> expected = {0, 1, 2, 2, 2, 10, 10, 11, 12, 13};
    EXPECT_EQ(vbo.drawnIndices, expected);
    EXPECT_EQ(vbo.drawnTopology, kPrimitiveTriangleStripDeprecated);
}

TEST_F(Batching, StaticIndicesPastTheMergedListAreRefused)
{
    RecordingVBO vbo;
    std::vector<std::uint16_t> strip(49150);
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = std::uint16_t(i & 0x7FFF);
    const std::uint16_t small[2] = {1, 2};
    device.BeginStaticBatching(channels, kPrimitiveTriangleStripDeprecated);
    device.StaticBatchMesh(0, 32768, strip.data(), 0, 49150);
    // 2 fit exactly, but the 2 joining indices make 4.
    device.StaticBatchMesh(0, 3, small, 0, 2);
    EXPECT_EQ(log.Count("Static batch cannot hold 4 more indices"), 1);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0);
    EXPECT_EQ(vbo.drawnIndices.size(), 49150u);
    EXPECT_EQ(device.GetStats().counters.batchedDrawCalls, 1);
}

// Static: 6 + 3 indices make 3 triangles over 4 + 4 vertices. Dynamic: twice 6 indices make 4
// triangles over 8 vertices, filling the chunk's 8 and 12 exactly, which must still be accepted.
// Each Begin/End pair is one batch, and each merged mesh one batched draw call.
TEST_F(Batching, BatchStatisticsAddUp)
{
    RecordingVBO vbo;
    PositionColorMesh mesh(8);
    const std::uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    device.BeginStaticBatching(channels, kPrimitiveTriangles);
    device.StaticBatchMesh(0, 4, triangles, 0, 6);
    device.StaticBatchMesh(4, 4, triangles, 0, 3);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0);
    device.BeginDynamicBatching(channels, PositionColorMesh::kMask, 8, 12, kPrimitiveTriangles);
    for (int i = 0; i < 2; ++i)
        device.DynamicBatchMesh(Matrix4x4f(), mesh.data, 0, 4, triangles, 0, 6);
    device.EndDynamicBatching(0);
    const GfxDeviceStats::Counters& counters = device.GetStats().counters;
    EXPECT_EQ(counters.batches, 2);
    EXPECT_EQ(counters.batchedDrawCalls, 4);
    EXPECT_EQ(counters.batchedTriangles, 3 + 4);
    EXPECT_EQ(counters.batchedVertices, 8 + 8);
    EXPECT_GE(counters.batchTime, 0.0f);
}
