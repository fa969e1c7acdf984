// The index range check of client-memory draws: the largest index wherever
// it lies in the list (the scan runs in blocks of eight plus a tail).
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/VertexIndexRange.h"
#include "Tests/TestSupport/LogCapture.h"

TEST(VertexIndexRange, TheLargestIndexIsFoundInEveryPositionOfBlocksAndTail)
{
    EXPECT_EQ(LargestVertexIndex(nullptr, 0), -1);
    for (std::uint32_t count : {1u, 7u, 8u, 9u, 17u})
        for (std::uint32_t at = 0; at < count; ++at)
        {
            std::vector<std::uint16_t> indices(count, 3);
            indices[at] = 65535;
            EXPECT_EQ(LargestVertexIndex(indices.data(), count), 65535) << count << " indices, largest at " << at;
        }
}

TEST(VertexIndexRange, AnIndexPastTheVerticesIsReported)
{
    const std::uint16_t indices[] = {0, 1, 2, 2, 1, 3};
    EXPECT_TRUE(AreIndicesWithinVertices(indices, 6, 4));
    LogCapture log;
    EXPECT_FALSE(AreIndicesWithinVertices(indices, 6, 3));
    EXPECT_TRUE(log.Contains("Vertex index 3 is past the 3 vertices of the draw; nothing is drawn"));
}
