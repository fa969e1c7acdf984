/*
 * Finds the largest value in a 16-bit index list, uses it to refuse draws that would reach past
 * their vertices, and separately writes the index pattern that draws each four vertices as two
 * triangles.
 */
#include "Runtime/GfxDevice/VertexIndexRange.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

int LargestVertexIndex(const std::uint16_t* indices, std::uint32_t count)
{
    if (count == 0)
        return -1;
    // Eight running maxima: one would chain every comparison on the last, and
    // a mesh's index list is scanned whole.
    std::uint16_t lanes[8] = {};
    std::uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
        for (int lane = 0; lane < 8; ++lane)
            lanes[lane] = std::max(lanes[lane], indices[i + lane]);
    std::uint16_t largest = *std::max_element(lanes, lanes + 8);
    // Takes the up to seven indices left over: of 19, the lanes cover 16 and this loop 3.
    for (; i < count; ++i)
        largest = std::max(largest, indices[i]);
    return int(largest);
}

bool AreIndicesWithinVertices(const std::uint16_t* indices, std::uint32_t count, int vertexCount)
{
    // An empty list gives -1, so it passes even with zero vertices.
    const int largest = LargestVertexIndex(indices, count);
    if (largest < vertexCount)
        return true;
    ErrorString(Format("Vertex index %d is past the %d vertices of the draw; nothing is drawn", largest, vertexCount));
    return false;
}

void FillQuadIndices(std::uint16_t* indices, int quadCount)
{
    for (int quad = 0; quad < quadCount; ++quad)
    {
        // Indices wrap past 65535, so quadCount must not exceed 16384. Quad 1 gives 5, 6, 4, 6, 7,
        // 4.
        const std::uint16_t first = std::uint16_t(quad * 4);
        std::uint16_t* out = &indices[quad * 6];
        out[0] = std::uint16_t(first + 1);
        out[1] = std::uint16_t(first + 2);
        out[2] = first;
        out[3] = std::uint16_t(first + 2);
        out[4] = std::uint16_t(first + 3);
        out[5] = first;
    }
}
