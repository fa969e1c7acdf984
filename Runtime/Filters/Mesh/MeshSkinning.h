#pragma once
// The skinning unit: the skin job record, the deformation of a mesh's
// stream 0 (positions, and when present normals and tangents) by 1, 2 or 4
// blended bone matrices, the composition of the skin matrices, and smooth
// normal recalculation.
//
// Skinning first offers a record to the vector kernels (AVX-512 for
// positions and normals and AVX for tangents where the processor has them,
// else SSE2), which handle the packed float layouts
// (stride 12, 24 or 40) with a fixed order of operations, and falls back to
// the plain loops, which take every stride and offset from the record and
// compute the same sums in the same order, so both give the same bits.
//
// Sections: the record; skinning; the kernels; the plain loops; matrices;
// normals.

#include <cstdint>

#include "Runtime/Filters/Mesh/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"

// ---- The record -------------------------------------------------------------------------------
// One deformation. The record owns only cachedPose; the mesh data and the
// destination belong to their owners and must outlive the job.
struct SkinMeshInfo
{
    std::int32_t bonesPerVertex; // 1, 2 or 4; any other value skins nothing
    const void* compactSkin;     // one influence entry per vertex: 4, 16 or 32 bytes
    std::int32_t boneCount;
    const void* inVertices;
    void* outVertices;
    std::int32_t inStride;
    std::int32_t outStride;
    std::int32_t copyDataOffset;
    std::int32_t copyDataSize;
    std::int32_t normalOffset;
    std::int32_t tangentOffset;
    bool skinNormals;
    bool skinTangents;
    std::int32_t vertexCount;
    Matrix4x4f* cachedPose;

    // Every field zero.
    SkinMeshInfo();
    // boneCount x 64 bytes, 64-byte aligned, under "Skinning"; a block an
    // earlier record released is used again when one is large enough.
    void Allocate(int bones);
    // Gives cachedPose back when set and forgets it, so a second release does nothing.
    void Release();
};

// Records whose matrices are allocated and not yet released, over every
// thread: each allocation must come back exactly once.
int GetLiveSkinPoseCount();

// ---- Skinning ---------------------------------------------------------------------------------
void SkinMesh(const SkinMeshInfo& info);
// The job entry the device submits for each record (its user data): SkinMesh, then 0.
unsigned SkinMeshJob(void* info);
// The vector kernels: false (nothing written) for tangents without normals.
// A vertex count of 0 or below, or a bones-per-vertex other than 1, 2 or 4,
// writes nothing and returns true.
bool SkinMeshWithKernels(const SkinMeshInfo& info);
void SkinMeshGeneric(const SkinMeshInfo& info);

// The kernel families: vector (SSE2 where the build has it, the scalar twins
// otherwise), wide (AVX where the processor has it, the vector ones
// otherwise) and widest (positions, with or without normals, by AVX-512
// where the processor has it, tangents as wide: what SkinMeshWithKernels
// uses). Every family
// computes each value with the plain loops' sums in their order, so all
// give the same bits.
enum SkinKernelFamily
{
    kSkinVectorKernels = 0,
    kSkinWideKernels = 1,
    kSkinWidestKernels = 2,
};
bool SkinMeshWithKernels(const SkinMeshInfo& info, SkinKernelFamily family);

// ---- The kernels ------------------------------------------------------------------------------
// Each (pose, source begin, source end, influences, destination) with the
// stride fixed per kernel: 12 for Pos, 24 for PosNormal, 40 for
// PosNormalTangent; the source end is begin + vertex count x stride, and
// the count must be at least 1. They read exactly the source vertices and
// write exactly the destination vertices.
void SkinVertices1BonePos(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences,
                          void* out);
void SkinVertices1BonePosNormal(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences,
                                void* out);
void SkinVertices1BonePosNormalTangent(const Matrix4x4f* pose, const void* begin, const void* end,
                                       const void* influences, void* out);
void SkinVertices2BonesPos(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences,
                           void* out);
void SkinVertices2BonesPosNormal(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences,
                                 void* out);
void SkinVertices2BonesPosNormalTangent(const Matrix4x4f* pose, const void* begin, const void* end,
                                        const void* influences, void* out);
void SkinVertices4BonesPos(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences,
                           void* out);
void SkinVertices4BonesPosNormal(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences,
                                 void* out);
void SkinVertices4BonesPosNormalTangent(const Matrix4x4f* pose, const void* begin, const void* end,
                                        const void* influences, void* out);
// Whether the kernels above use vector instructions on this build (else they
// are their scalar twins).
bool HasVectorSkinningKernels();
// Whether the wide kernels are built and this processor runs them.
bool HasWideSkinningKernels();
// Whether the widest kernels are built and this processor runs them.
bool HasWidestSkinningKernels();

// ---- The plain loops --------------------------------------------------------------------------
void SkinVertices1BonePos(const SkinMeshInfo& info);
void SkinVertices1BonePosNormal(const SkinMeshInfo& info);
void SkinVertices1BonePosNormalTangent(const SkinMeshInfo& info);
void SkinVertices2BonesPos(const SkinMeshInfo& info);
void SkinVertices2BonesPosNormal(const SkinMeshInfo& info);
void SkinVertices2BonesPosNormalTangent(const SkinMeshInfo& info);
void SkinVertices4BonesPos(const SkinMeshInfo& info);
void SkinVertices4BonesPosNormal(const SkinMeshInfo& info);
void SkinVertices4BonesPosNormalTangent(const SkinMeshInfo& info);

// ---- Matrices ---------------------------------------------------------------------------------
// out[i] = base x (a[i] x b[i]), the inner product formed first; column j of
// a product is col0 x b(0, j) + col1 x b(1, j) + col2 x b(2, j) + col3 x
// b(3, j) in that order. No alignment required.
void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count);

// ---- Normals ----------------------------------------------------------------------------------
// Smooth normals of a triangle list: each vertex's normal is the normalised
// sum of the face normals of the triangles that use it, weighted by their
// area; a vertex no triangle uses gets (0, 0, 0). Overwrites the first
// vertexCount normals and leaves the iterator one stride past the last.
void CalculateNormals(StrideIterator<Vector3f> positions, const std::uint32_t* triangles, std::uint32_t vertexCount,
                      std::uint32_t triangleCount, StrideIterator<Vector3f>& normals);
