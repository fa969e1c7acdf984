#pragma once
// Bakes a range of a mesh's vertices into world space for dynamic batching:
// positions as points, normals and tangents as directions, colours and
// texture coordinates copied. The destination is packed in channel order
// (position 12, normal 12, colour 4, uv 8, uv2 8, tangent 16 bytes, each only
// when wanted), the layout of a chunk vertex.
//
// Single-stream meshes in the usual channel combinations go through one of
// three tables of kernels (indexed by the words of colour and texture
// coordinates per vertex), which read every channel with the position's
// stride and pass directions through the matrix's own 3x3 (with AVX, a
// vertex's position and normal in one 256-bit vector); everything else
// goes through the general loop, which honours each channel's stride and
// removes a uniform scale from directions.
//
// Sections: channels; path choice; the transform.

#include <cstdint>

#include "Runtime/Math/Matrix4x4.h"

// ---- Channels -----------------------------------------------------------------------------------
// One channel of the source: its first element and its stream's stride; a
// null pointer means the channel is not wanted.
struct StridedChannel
{
    const void* pointer = nullptr;
    int stride = 0;
};

// ---- Path choice --------------------------------------------------------------------------------
enum VertexTransformTable
{
    kVertexTransformPositions = 0,
    kVertexTransformPositionsNormals = 1,
    kVertexTransformPositionsNormalsTangents = 2,
    kVertexTransformGeneralLoop = 3,
};

struct VertexTransformPath
{
    VertexTransformTable table;
    // Words of colour and texture coordinates per vertex (0 to 5): the entry of a
    // table.
    int extraWords;
};

// Which path TransformVerticesStrided takes for the wanted channels.
VertexTransformPath ChooseVertexTransformPath(bool normal, bool color, bool uv, bool uv2, bool tangent,
                                              bool multiStream);

// Bytes of one packed destination vertex (position always counted).
int PackedVertexSize(bool normal, bool color, bool uv, bool uv2, bool tangent);

// ---- The transform ------------------------------------------------------------------------------
// multiStream: some wanted channel lives in a stream other than stream 0.
// Writes exactly vertexCount packed vertices and reads nothing outside the
// source elements; a vertex count of 0 writes nothing.
void TransformVerticesStrided(const StridedChannel& position, const StridedChannel& normal, const StridedChannel& color,
                              const StridedChannel& uv, const StridedChannel& uv2, const StridedChannel& tangent,
                              std::uint8_t* destination, const Matrix4x4f& matrix, unsigned vertexCount,
                              bool multiStream);

// The kernel families: vector (SSE2 where the processor has it, scalar
// otherwise), scalar, and wide (AVX where the processor has it, vector
// otherwise: what TransformVerticesStrided uses). All compute every value in
// the same order, so their results are the same bit for bit.
enum VertexTransformKernels
{
    kVertexTransformVectorKernels = 0,
    kVertexTransformScalarKernels = 1,
    kVertexTransformWideKernels = 2,
};

// Whether the vector kernels are built into this program (the scalar ones stand
// in otherwise).
bool HasVectorVertexTransformKernels();
// Whether the wide kernels are built and this processor runs them.
bool HasWideVertexTransformKernels();

void TransformVerticesStridedWith(VertexTransformKernels kernels, const StridedChannel& position,
                                  const StridedChannel& normal, const StridedChannel& color, const StridedChannel& uv,
                                  const StridedChannel& uv2, const StridedChannel& tangent, std::uint8_t* destination,
                                  const Matrix4x4f& matrix, unsigned vertexCount, bool multiStream);
