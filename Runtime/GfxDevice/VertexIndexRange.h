#pragma once
// Index lists both OpenGL ES devices share. Draws from processor memory read
// vertices by index straight from the copy: an index past the vertices (a
// damaged mesh) would read past the data, so client-memory draws are checked
// here.

#include <cstdint>

// -1 for no indices.
int LargestVertexIndex(const std::uint16_t* indices, std::uint32_t count);
// True when every index is below vertexCount; otherwise logs "Vertex index
// %d is past the %d vertices of the draw; nothing is drawn" and is false.
bool AreIndicesWithinVertices(const std::uint16_t* indices, std::uint32_t count, int vertexCount);

// Two triangles per quad of four vertices (v+1, v+2, v, v+2, v+3, v), for
// quadCount quads; indices holds quadCount * 6 entries.
void FillQuadIndices(std::uint16_t* indices, int quadCount);
