#pragma once
// Draws from processor memory read vertices by index straight from the
// copy: an index past the vertices (a damaged mesh) would read past the
// data. Both OpenGL ES devices check their client-memory draws here.

#include <cstdint>

// -1 for no indices.
int LargestVertexIndex(const std::uint16_t* indices, std::uint32_t count);
// True when every index is below vertexCount; otherwise logs "Vertex index
// %d is past the %d vertices of the draw; nothing is drawn" and is false.
bool AreIndicesWithinVertices(const std::uint16_t* indices, std::uint32_t count, int vertexCount);
