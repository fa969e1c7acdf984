#pragma once
// Bakes a range of a mesh's vertices into world space for dynamic batching:
// positions as points, normals and tangents as directions, colours and
// texture coordinates copied. The destination is packed in channel order
// (position 12, normal 12, colour 4, uv 8, uv2 8, tangent 16 bytes, each only
// when wanted), the layout of a chunk vertex.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

// One channel of the source: its first element and its stream's stride; a
// null pointer means the channel is not wanted.
struct StridedChannel
{
    const void* pointer = nullptr;
    int stride = 0;
};

// multiStream: some wanted channel lives in a stream other than stream 0.
// Single-stream meshes in the usual channel combinations pass normals and
// tangents through the matrix's own 3x3; the others through the 3x3 divided
// by the length of its first column (a uniform scale removed).
void TransformVerticesStrided(const StridedChannel& position, const StridedChannel& normal,
                              const StridedChannel& color, const StridedChannel& uv, const StridedChannel& uv2,
                              const StridedChannel& tangent, std::uint8_t* destination, const Matrix4x4f& matrix,
                              unsigned vertexCount, bool multiStream);
