#pragma once
// The per-vertex work of the mesh's skinning unit.

#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"

// Smooth normals of a triangle list: each vertex's normal is the normalised
// sum of the face normals of the triangles that use it, weighted by their
// area; a vertex no triangle uses gets (0, 0, 0). Overwrites the first
// vertexCount normals and leaves the iterator one stride past the last.
void CalculateNormals(StrideIterator<Vector3f> positions, const std::uint32_t* triangles, std::uint32_t vertexCount,
                      std::uint32_t triangleCount, StrideIterator<Vector3f>& normals);
