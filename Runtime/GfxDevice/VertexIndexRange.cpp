#include "Runtime/GfxDevice/VertexIndexRange.h"

#include <algorithm>

#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

int LargestVertexIndex(const std::uint16_t* indices, std::uint32_t count)
{
    int largest = -1;
    for (std::uint32_t i = 0; i < count; ++i)
        largest = std::max(largest, int(indices[i]));
    return largest;
}

bool AreIndicesWithinVertices(const std::uint16_t* indices, std::uint32_t count, int vertexCount)
{
    const int largest = LargestVertexIndex(indices, count);
    if (largest < vertexCount)
        return true;
    ErrorString(Format("Vertex index %d is past the %d vertices of the draw; nothing is drawn", largest, vertexCount));
    return false;
}
