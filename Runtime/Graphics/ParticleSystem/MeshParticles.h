#pragma once
// Mesh particles (render mode 4): every particle draws one of up to four
// meshes of its renderer's mesh cache, picked from its seed, placed at the
// particle, turned about its axis of rotation and scaled by its size. The
// chosen meshes are copied into indexed chunks of the device's dynamic
// vertex buffer (16-bit indices, so at most 65536 vertices a chunk) and
// drawn with the particle matrix as world matrix.
//
// Sections: the meshes; one particle's vertices; the draw.

#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

class ChannelAssigns;
class ParticleBuffer;
class ParticleSystemRenderer;
class RenderParticleData;
struct ParticleRenderParams;

// ---- The meshes -------------------------------------------------------------------------------------
// One usable mesh of the cache, as its vertices are copied. A channel the
// mesh lacks reads as a constant (stride 0): normal and tangent zero,
// colour white, texture coordinate (0, 0).
struct MeshSource
{
    uint32_t vertexCount;
    StrideIterator<Vector3f> positions;
    StrideIterator<Vector3f> normals;
    StrideIterator<Vector4f> tangents;
    StrideIterator<ColorRGBA8> colors;
    StrideIterator<Vector2f> uvs;
    const uint16_t* indices; // a triangle list
    uint32_t indexCount;
};

enum : int { kMaxParticleMeshes = 4 };

// The cache positions 0, 1, 2, 3 up to the first without indices, without
// a mesh or whose mesh has no readable positions; returns how many (N).
int BuildMeshSources(const ParticleSystemRenderer& renderer, MeshSource out[kMaxParticleMeshes]);
// The mesh of a particle with this seed among N: the same every frame.
int ChooseParticleMesh(uint32_t randomSeed, int meshCount);

// ---- One particle's vertices -------------------------------------------------------------------------------
// Normal (2) and tangent (32) as the pass asks for them; a tangent brings
// the normal along: 0, 2 or 34.
uint32_t MeshParticleNormalTangentMask(uint32_t requestedChannels);
// The chunk's channels: position, colour, first texture coordinate and the mask's.
uint32_t MeshParticleChannelMask(uint32_t normalTangentMask);
// Bytes of one vertex of the chunk.
uint32_t MeshParticleVertexStride(uint32_t normalTangentMask);

// Writes the mesh's vertices for one particle at out, exactly their bytes:
// positions by model, normals and tangents by rotation (the model without
// the size), colours ((1 + mesh) x particle) >> 8 per channel. False for a
// mask other than 0, 2 or 34 (nothing written). Uses the widest kernels.
bool WriteMeshVertices(uint32_t normalTangentMask, const MeshSource& mesh, ColorRGBA8 particleColor,
                       const Matrix4x4f& model, const Matrix4x4f& rotation, uint8_t* out);

// The writers: the plain loop; the vector kernels (SSE2 where the build has
// it, else the plain loop); the wide kernels (AVX where the processor runs
// it and the mesh's position and normal strides are 0 or at least 12, else
// the vector ones); the widest (AVX-512 where the processor runs it, for
// normals without tangents; else the wide ones). Each computes every value
// with the plain loop's sums in its order, so all give the same bits. The
// wide and widest kernels read a position or normal as 16 bytes for every
// vertex but the last: a reader of stride 0 must point at 16 readable bytes.
enum MeshVertexWriter
{
    kMeshVertexPlainLoop = 0,
    kMeshVertexVectorKernels = 1,
    kMeshVertexWideKernels = 2,
    kMeshVertexWidestKernels = 3,
};
bool WriteMeshVertices(uint32_t normalTangentMask, const MeshSource& mesh, ColorRGBA8 particleColor,
                       const Matrix4x4f& model, const Matrix4x4f& rotation, uint8_t* out, MeshVertexWriter writer);

// ---- The draw ----------------------------------------------------------------------------------------------
// Step 10 of a draw in mesh mode: data.count particles of buffer (which
// carries the axes of rotation), placed in the world by particleMatrix.
// False when a chunk could not be had: the rest is not drawn this frame.
bool DrawMeshParticles(const ParticleRenderParams& params, const ParticleSystemRenderer& renderer,
                       const ParticleBuffer& buffer, const RenderParticleData& data, const Matrix4x4f& particleMatrix,
                       const ChannelAssigns& channels);
