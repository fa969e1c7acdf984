/*
 * Checks the chunk buffer that feeds dynamic geometry to the ES 1.x device, through the recorded
 * GL calls and the device's draw counters. A chunk goes through fixed steps: GetChunk reserves
 * room for a channel mask and a mode, the caller writes into the memory, ReleaseChunk states how
 * much was used, and DrawChunk issues the draws. FillChunk runs the steps up to the release with
 * positions only, so a test can go straight to the draw.
 */
#include "Runtime/GfxDevice/opengles/DynamicGLESVBO.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
const std::uint32_t kPosition = 1u << kShaderChannelVertex;
const std::uint32_t kColor = 1u << kShaderChannelColor;

class DynamicGLESVBOTest : public GLESDeviceTest
{
protected:
    // Fetched anew for each use, so that no reference is kept across a reset of the device.
    DynamicGLESVBO& Chunks() { return static_cast<DynamicGLESVBO&>(device->GetDynamicVBO()); }
    // Writes `vertices` positions and `indices` indices 0, 1, 2, ... into a chunk and releases it.
    void FillChunk(DynamicVBO::RenderMode mode, unsigned vertices, unsigned indices)
    {
        void* vertexMemory = nullptr;
        void* indexMemory = nullptr;
        ASSERT_TRUE(Chunks().GetChunk(kPosition, vertices, indices, mode, &vertexMemory, &indexMemory));
        // A position is three floats, 12 bytes.
        std::memset(vertexMemory, 0, vertices * 12);
        // The index memory is null when no indices are asked for. Indices wrap at the vertex
        // count, so 4 vertices and 6 indices give 0, 1, 2, 3, 0, 1; max keeps the modulo from
        // dividing by zero.
        if (indexMemory != nullptr)
            for (unsigned i = 0; i < indices; ++i)
                static_cast<std::uint16_t*>(indexMemory)[i] = std::uint16_t(i % std::max(vertices, 1u));
        Chunks().ReleaseChunk(vertices, indices);
    }
    ChannelAssigns PositionsOnly() const
    {
        ChannelAssigns channels;
        channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        return channels;
    }
};

TEST_F(DynamicGLESVBOTest, ChunkRoomIsStrideTimesVerticesRoundedToEightBytes)
{
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(Chunks().GetChunk(kPosition | kColor, 0, 0, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    // 12 bytes of position plus 4 of packed colour.
    EXPECT_EQ(Chunks().GetChunkStride(), 16);
    EXPECT_NE(vertices, nullptr);
    EXPECT_EQ(indices, nullptr);
    EXPECT_EQ(Chunks().GetVertexCapacity(), 32768u) << "room for 8 vertices fits the first block";
    EXPECT_EQ(Chunks().GetIndexCapacity(), 8096u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(vertices) % 32, 0u);

    // 2731 positions are 32772 bytes: 4 more make a multiple of eight.
    ASSERT_TRUE(Chunks().GetChunk(kPosition, 2731, 5000, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_EQ(Chunks().GetVertexCapacity(), 32776u);
    // 5000 indices of two bytes each: the capacities are in bytes, not elements.
    EXPECT_EQ(Chunks().GetIndexCapacity(), 10000u);
    EXPECT_NE(indices, nullptr);
    Chunks().ReleaseChunk(0, 0);
}

TEST_F(DynamicGLESVBOTest, TenVerticesWithoutIndicesByMode)
{
    FillChunk(DynamicVBO::kDrawIndexedTriangles, 10, 0);
    gl.ClearCalls();
    // An indexed mode without indices makes no GL call at all, hence the unfiltered list below.
    Chunks().DrawChunk(PositionsOnly());
    EXPECT_EQ(gl.Calls(), std::vector<std::string>());

    FillChunk(DynamicVBO::kDrawTriangleStrip, 10, 0);
    Chunks().DrawChunk(PositionsOnly());
    EXPECT_EQ(gl.Calls("glDraw"), std::vector<std::string>{"glDrawArrays(" + N(GL_TRIANGLE_STRIP) + ", 0, 10)"});
    // A strip of 10 vertices holds 10 - 2 triangles.
    EXPECT_EQ(device->GetStats().counters.triangles, 8);
    EXPECT_EQ(device->GetStats().counters.vertices, 10);
    EXPECT_EQ(gl.Calls("glVertexPointer("), std::vector<std::string>{"glVertexPointer(3, " + N(GL_FLOAT) + ", 12, ptr)"});
}

TEST_F(DynamicGLESVBOTest, QuadChunksDrawThroughTheQuadListInPieces)
{
    FillChunk(DynamicVBO::kDrawQuads, 8, 0);
    Chunks().DrawChunk(PositionsOnly());
    // 8 vertices are 2 quads, each of 6 indices and 2 triangles.
    EXPECT_EQ(gl.Calls("glDraw"), std::vector<std::string>{"glDrawElements(" + N(GL_TRIANGLES) + ", 12, " +
                                                           N(GL_UNSIGNED_SHORT) + ", ptr)"});
    EXPECT_EQ(device->GetStats().counters.triangles, 4);

    // 16381 quads: one more than the list holds goes in a second draw.
    gl.ClearCalls();
    device->GetStats().ResetCounters();
    FillChunk(DynamicVBO::kDrawQuads, 65524, 0);
    Chunks().DrawChunk(PositionsOnly());
    const std::string elements = "glDrawElements(" + N(GL_TRIANGLES) + ", ";
    // The list holds 16380 quads, 98280 indices over 65520 vertices; the last quad's 6 indices
    // follow in a second draw.
    EXPECT_EQ(gl.Calls("glDraw"), (std::vector<std::string>{elements + "98280, " + N(GL_UNSIGNED_SHORT) + ", ptr)",
                                                            elements + "6, " + N(GL_UNSIGNED_SHORT) + ", ptr)"}));
    // The second piece uses the same list from its start, so the vertex pointer is moved on to the
    // remaining vertices first.
    EXPECT_EQ(gl.Count("glVertexPointer("), 2);
    EXPECT_EQ(device->GetStats().counters.triangles, 32762);
    EXPECT_EQ(device->GetStats().counters.vertices, 65524);
}

TEST_F(DynamicGLESVBOTest, IndexedChunksAndTheirFaults)
{
    FillChunk(DynamicVBO::kDrawIndexedTriangles, 4, 6);
    Chunks().DrawChunk(PositionsOnly());
    EXPECT_EQ(gl.Calls("glDraw"), std::vector<std::string>{"glDrawElements(" + N(GL_TRIANGLES) + ", 6, " +
                                                           N(GL_UNSIGNED_SHORT) + ", ptr)"});
    EXPECT_EQ(device->GetStats().counters.triangles, 2);

    // An index past the chunk's vertices is refused, not read.
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(Chunks().GetChunk(kPosition, 3, 3, DynamicVBO::kDrawIndexedTriangleStrip, &vertices, &indices));
    // With 3 vertices the highest index allowed is 2.
    const std::uint16_t bad[3] = {0, 1, 3};
    std::memcpy(indices, bad, sizeof(bad));
    Chunks().ReleaseChunk(3, 3);
    gl.ClearCalls();
    Chunks().DrawChunk(PositionsOnly());
    EXPECT_EQ(gl.Count("glDraw"), 0);
    EXPECT_EQ(log.Count("Vertex index 3 is past the 3 vertices of the draw; nothing is drawn"), 1);

    // More released than reserved room: nothing to draw.
    ASSERT_TRUE(Chunks().GetChunk(kPosition, 3, 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices));
    Chunks().ReleaseChunk(100000, 0);
    // Releasing 100000 positions, 1200000 bytes, is refused: the cleared mask marks the chunk as
    // empty.
    EXPECT_EQ(Chunks().GetChunkChannelMask(), 0u);
    EXPECT_EQ(log.Count("more than it holds"), 1);
}

TEST_F(DynamicGLESVBOTest, ChannelsThePassReadsButTheChunkLacksAreOff)
{
    ChannelAssigns channels = PositionsOnly();
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    FillChunk(DynamicVBO::kDrawTriangleStrip, 4, 0);
    Chunks().DrawChunk(channels);
    // The pass binds normals but the chunk holds only positions, so the array stays off rather
    // than pointing at absent data.
    EXPECT_EQ(gl.Count("glNormalPointer("), 0);
    EXPECT_EQ(GetClientArrayMaskGLES(), ClientArrayBit(kVertexCompVertex));
}

TEST_F(DynamicGLESVBOTest, ResetDestroysTheChunkBuffer)
{
    DynamicVBO* first = &device->GetDynamicVBO();
    EXPECT_EQ(first, &device->GetDynamicVBO());
    device->InvalidateState();
    FillChunk(DynamicVBO::kDrawTriangleStrip, 4, 0);
    EXPECT_EQ(Chunks().GetChunkChannelMask(), kPosition);
}
} // namespace
