// Sections: the record; skinning; the kernels (blending, scalar and SSE2
// arithmetic, the family, the wide family); the plain loops; matrices;
// normals.
#include "Runtime/Filters/Mesh/MeshSkinning.h"

#include <atomic>
#include <cmath>
#include <cstring>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Math/ProcessorFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define OVANA_SKINNING_SSE2 1
#else
#define OVANA_SKINNING_SSE2 0
#endif

// The wide kernels are built for AVX alone and chosen at run time, so the
// program still runs on processors without it.
#if OVANA_SKINNING_SSE2 && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define OVANA_SKINNING_AVX 1
#else
#define OVANA_SKINNING_AVX 0
#endif

// ---- The record -------------------------------------------------------------------------------
namespace
{
std::atomic<int> gLiveSkinPoses{0};

// Released pose blocks, kept for the next frame's records so that a frame
// that skins the same renderers makes no heap call. Records are made and
// released on the main thread, but the lock keeps a stray caller safe.
struct FreePose
{
    void* block;
    std::size_t bytes;
};
const int kMaxFreePoses = 64;
FreePose gFreePoses[kMaxFreePoses];
int gFreePoseCount = 0;
std::atomic_flag gFreePoseLock = ATOMIC_FLAG_INIT;

class FreePoseLock
{
public:
    FreePoseLock()
    {
        while (gFreePoseLock.test_and_set(std::memory_order_acquire))
        {
        }
    }
    ~FreePoseLock() { gFreePoseLock.clear(std::memory_order_release); }
};

// The smallest kept block that holds the bytes, or null.
void* TakeFreePose(std::size_t bytes)
{
    FreePoseLock lock;
    int best = -1;
    for (int i = 0; i < gFreePoseCount; ++i)
        if (gFreePoses[i].bytes >= bytes && (best < 0 || gFreePoses[i].bytes < gFreePoses[best].bytes))
            best = i;
    if (best < 0)
        return nullptr;
    void* block = gFreePoses[best].block;
    gFreePoses[best] = gFreePoses[--gFreePoseCount];
    return block;
}

// False when the list is full: the caller frees the block.
bool KeepFreePose(void* block, std::size_t bytes)
{
    FreePoseLock lock;
    if (gFreePoseCount == kMaxFreePoses)
        return false;
    gFreePoses[gFreePoseCount++] = {block, bytes};
    return true;
}

// Each block starts with its size, the pose 64 bytes after it.
const std::size_t kPoseHeader = 64;
} // namespace

int GetLiveSkinPoseCount()
{
    return gLiveSkinPoses.load();
}

SkinMeshInfo::SkinMeshInfo()
    : bonesPerVertex(0), compactSkin(nullptr), boneCount(0), inVertices(nullptr), outVertices(nullptr), inStride(0),
      outStride(0), copyDataOffset(0), copyDataSize(0), normalOffset(0), tangentOffset(0), skinNormals(false),
      skinTangents(false), vertexCount(0), cachedPose(nullptr)
{
}

void SkinMeshInfo::Allocate(int bones)
{
    boneCount = bones;
    cachedPose = nullptr;
    if (bones <= 0)
        return;
    const std::size_t bytes = std::size_t(bones) * 64;
    std::uint8_t* block = static_cast<std::uint8_t*>(TakeFreePose(bytes));
    if (block == nullptr)
    {
        block = static_cast<std::uint8_t*>(OVANA_MALLOC_ALIGNED(kMemSkinning, bytes + kPoseHeader, 64));
        std::memcpy(block, &bytes, sizeof(bytes));
    }
    cachedPose = reinterpret_cast<Matrix4x4f*>(block + kPoseHeader);
    ++gLiveSkinPoses;
}

void SkinMeshInfo::Release()
{
    if (cachedPose == nullptr)
        return;
    std::uint8_t* block = reinterpret_cast<std::uint8_t*>(cachedPose) - kPoseHeader;
    std::size_t bytes;
    std::memcpy(&bytes, block, sizeof(bytes));
    if (!KeepFreePose(block, bytes))
        OVANA_FREE(kMemSkinning, block);
    cachedPose = nullptr;
    --gLiveSkinPoses;
}

// ---- Skinning ---------------------------------------------------------------------------------
void SkinMesh(const SkinMeshInfo& info)
{
    if (!SkinMeshWithKernels(info))
        SkinMeshGeneric(info);
}

unsigned SkinMeshJob(void* info)
{
    SkinMesh(*static_cast<const SkinMeshInfo*>(info));
    return 0;
}

// ---- The kernels ------------------------------------------------------------------------------
namespace
{
enum SkinChannels
{
    kSkinPos = 0,
    kSkinPosNormal = 1,
    kSkinPosNormalTangent = 2,
};

constexpr int kPackedStride[3] = {12, 24, 40};
constexpr int kInfluenceSize[5] = {0, 4, 16, 0, 32};
const int kPrefetchAhead = 256;

// One influence entry: weights then indices; one bone has an index only.
template <int kBones>
inline void ReadInfluence(const std::uint8_t* entry, float* weights, std::int32_t* indices)
{
    if (kBones == 1)
        std::memcpy(indices, entry, 4);
    else
    {
        std::memcpy(weights, entry, 4 * kBones);
        std::memcpy(indices, entry + 4 * kBones, 4 * kBones);
    }
}

inline float ReadFloat(const std::uint8_t* at)
{
    float value;
    std::memcpy(&value, at, 4);
    return value;
}

// Scalar arithmetic, lane by lane the sums of the vector code in the same
// order: M = pose[i0] w0, then + pose[i1] w1, ...; p' = ((c0 px + c1 py) +
// c2 pz) + c3; d' = (c0 dx + c1 dy) + c2 dz.
struct ScalarMatrix
{
    float m[16];
};

template <int kBones>
inline ScalarMatrix BlendScalar(const Matrix4x4f* pose, const float* w, const std::int32_t* index)
{
    ScalarMatrix blended;
    const float* first = pose[index[0]].m_Data;
    if (kBones == 1)
    {
        std::memcpy(blended.m, first, 64);
        return blended;
    }
    for (int k = 0; k < 16; ++k)
        blended.m[k] = first[k] * w[0];
    for (int b = 1; b < kBones; ++b)
    {
        const float* next = pose[index[b]].m_Data;
        for (int k = 0; k < 16; ++k)
            blended.m[k] = blended.m[k] + next[k] * w[b];
    }
    return blended;
}

inline void StorePointScalar(std::uint8_t* out, const ScalarMatrix& M, const std::uint8_t* in)
{
    const float x = ReadFloat(in), y = ReadFloat(in + 4), z = ReadFloat(in + 8);
    float result[3];
    for (int r = 0; r < 3; ++r)
        result[r] = ((M.m[r] * x + M.m[4 + r] * y) + M.m[8 + r] * z) + M.m[12 + r];
    std::memcpy(out, result, 12);
}

inline void StoreDirectionScalar(std::uint8_t* out, const ScalarMatrix& M, const std::uint8_t* in)
{
    const float x = ReadFloat(in), y = ReadFloat(in + 4), z = ReadFloat(in + 8);
    float result[3];
    for (int r = 0; r < 3; ++r)
        result[r] = (M.m[r] * x + M.m[4 + r] * y) + M.m[8 + r] * z;
    std::memcpy(out, result, 12);
}

// The tangent: its direction through the 3x3, w (the binormal's sign) as it is.
inline void StoreTangentScalar(std::uint8_t* out, const ScalarMatrix& M, const std::uint8_t* in)
{
    StoreDirectionScalar(out, M, in);
    std::memcpy(out + 12, in + 12, 4);
}

#if OVANA_SKINNING_SSE2
struct VectorMatrix
{
    __m128 c0, c1, c2, c3;
};

inline VectorMatrix LoadPose(const Matrix4x4f& m)
{
    return {_mm_loadu_ps(m.m_Data), _mm_loadu_ps(m.m_Data + 4), _mm_loadu_ps(m.m_Data + 8),
            _mm_loadu_ps(m.m_Data + 12)};
}

template <int kBones>
inline VectorMatrix BlendVector(const Matrix4x4f* pose, const float* w, const std::int32_t* index)
{
    VectorMatrix M = LoadPose(pose[index[0]]);
    if (kBones == 1)
        return M;
    const __m128 w0 = _mm_set1_ps(w[0]);
    M.c0 = _mm_mul_ps(M.c0, w0);
    M.c1 = _mm_mul_ps(M.c1, w0);
    M.c2 = _mm_mul_ps(M.c2, w0);
    M.c3 = _mm_mul_ps(M.c3, w0);
    for (int b = 1; b < kBones; ++b)
    {
        const VectorMatrix next = LoadPose(pose[index[b]]);
        const __m128 wb = _mm_set1_ps(w[b]);
        M.c0 = _mm_add_ps(M.c0, _mm_mul_ps(next.c0, wb));
        M.c1 = _mm_add_ps(M.c1, _mm_mul_ps(next.c1, wb));
        M.c2 = _mm_add_ps(M.c2, _mm_mul_ps(next.c2, wb));
        M.c3 = _mm_add_ps(M.c3, _mm_mul_ps(next.c3, wb));
    }
    return M;
}

inline __m128 Direction(const VectorMatrix& M, const std::uint8_t* in)
{
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(M.c0, _mm_set1_ps(ReadFloat(in))),
                                 _mm_mul_ps(M.c1, _mm_set1_ps(ReadFloat(in + 4)))),
                      _mm_mul_ps(M.c2, _mm_set1_ps(ReadFloat(in + 8))));
}

// Exactly 12 bytes: the low pair, then the third lane.
inline void Store3(std::uint8_t* out, __m128 v)
{
    _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
    _mm_store_ss(reinterpret_cast<float*>(out + 8), _mm_movehl_ps(v, v));
}

inline __m128 Point(const VectorMatrix& M, const std::uint8_t* in)
{
    return _mm_add_ps(Direction(M, in), M.c3);
}

// The tangent's direction with its own w (the binormal's sign) in the last lane.
inline __m128 TangentVector(const VectorMatrix& M, const std::uint8_t* in)
{
    const __m128 t = _mm_loadu_ps(reinterpret_cast<const float*>(in));
    const __m128 direction = Direction(M, in);
    return _mm_shuffle_ps(direction, _mm_unpackhi_ps(direction, t), _MM_SHUFFLE(3, 0, 1, 0));
}

// A position or normal as 16 bytes, whose last 4 fall on the next field or
// vertex and are written again by its store; or, for the last field of the
// last vertex, exactly 12.
template <bool kExact>
inline void Store3Or4(std::uint8_t* out, __m128 v)
{
    if (kExact)
        Store3(out, v);
    else
        _mm_storeu_ps(reinterpret_cast<float*>(out), v);
}

// One vertex: every store but the last vertex's last 12-byte one overlaps
// the next (a tangent ends the vertex with exactly its 16 bytes).
template <int kChannels, bool kLast>
inline void StoreVertexVector(std::uint8_t* to, const VectorMatrix& M, const std::uint8_t* in)
{
    Store3Or4<kLast && kChannels == 0>(to, Point(M, in));
    if (kChannels >= 1)
        Store3Or4<kLast && kChannels == 1>(to + 12, Direction(M, in + 12));
    if (kChannels == 2)
        _mm_storeu_ps(reinterpret_cast<float*>(to + 24), TangentVector(M, in + 24));
}
#endif

// The family: one vertex per step of the fixed stride, reading its influence
// entry once and writing exactly its vertices; nothing when begin reaches end.
template <int kBones, int kChannels, bool kLast>
inline void SkinOnePacked(const Matrix4x4f* pose, const std::uint8_t* in, const std::uint8_t* entry,
                          std::uint8_t* to)
{
    __builtin_prefetch(in + kPrefetchAhead);
    if (kBones == 4)
        __builtin_prefetch(entry + kPrefetchAhead);
    float w[4];
    std::int32_t index[4];
    ReadInfluence<kBones>(entry, w, index);
#if OVANA_SKINNING_SSE2
    const VectorMatrix M = BlendVector<kBones>(pose, w, index);
    StoreVertexVector<kChannels, kLast>(to, M, in);
#else
    const ScalarMatrix M = BlendScalar<kBones>(pose, w, index);
    StorePointScalar(to, M, in);
    if (kChannels >= kSkinPosNormal)
        StoreDirectionScalar(to + 12, M, in + 12);
    if (kChannels == kSkinPosNormalTangent)
        StoreTangentScalar(to + 24, M, in + 24);
#endif
}

template <int kBones, int kChannels>
void SkinPacked(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences, void* out)
{
    constexpr int kStride = kPackedStride[kChannels];
    const std::uint8_t* in = static_cast<const std::uint8_t*>(begin);
    const std::uint8_t* const stop = static_cast<const std::uint8_t*>(end);
    const std::uint8_t* entry = static_cast<const std::uint8_t*>(influences);
    std::uint8_t* to = static_cast<std::uint8_t*>(out);
    if (in >= stop)
        return;
    for (; in + kStride < stop; in += kStride, to += kStride, entry += kInfluenceSize[kBones])
        SkinOnePacked<kBones, kChannels, false>(pose, in, entry, to);
    SkinOnePacked<kBones, kChannels, true>(pose, in, entry, to);
}

#if OVANA_SKINNING_AVX
// The wide family: the same sums lane for lane, built for AVX. Each column
// pair of a pose is one 256-bit read, so a blend takes half the products
// and sums; the vertex arithmetic reads matrix columns and coordinates
// straight from memory (VEX forms need no alignment).
struct WideMatrix
{
    __m256 c01, c23;
};

// The entry's weights and indices are read where the arithmetic needs
// them, and the bones' steps are written out: a loop over them, or the
// entry copied to the stack first, cost more than the blend.
inline const float* PoseOf(const Matrix4x4f* pose, const std::uint8_t* indexAt)
{
    std::int32_t index;
    std::memcpy(&index, indexAt, 4);
    return pose[index].m_Data;
}

template <int kBones>
__attribute__((target("avx"))) inline WideMatrix BlendWidePairs(const Matrix4x4f* pose, const std::uint8_t* entry)
{
    const std::uint8_t* indices = entry + (kBones == 1 ? 0 : 4 * kBones);
    const float* first = PoseOf(pose, indices);
    WideMatrix M{_mm256_loadu_ps(first), _mm256_loadu_ps(first + 8)};
    if (kBones > 1)
    {
        const __m256 w0 = _mm256_broadcast_ss(reinterpret_cast<const float*>(entry));
        M.c01 = _mm256_mul_ps(M.c01, w0);
        M.c23 = _mm256_mul_ps(M.c23, w0);
#pragma GCC unroll 4
        for (int b = 1; b < kBones; ++b)
        {
            const float* next = PoseOf(pose, indices + 4 * b);
            const __m256 wb = _mm256_broadcast_ss(reinterpret_cast<const float*>(entry + 4 * b));
            M.c01 = _mm256_add_ps(M.c01, _mm256_mul_ps(_mm256_loadu_ps(next), wb));
            M.c23 = _mm256_add_ps(M.c23, _mm256_mul_ps(_mm256_loadu_ps(next + 8), wb));
        }
    }
    return M;
}

template <int kBones>
__attribute__((target("avx"))) inline VectorMatrix BlendWide(const Matrix4x4f* pose, const std::uint8_t* entry)
{
    const WideMatrix M = BlendWidePairs<kBones>(pose, entry);
    return {_mm256_castps256_ps128(M.c01), _mm256_extractf128_ps(M.c01, 1), _mm256_castps256_ps128(M.c23),
            _mm256_extractf128_ps(M.c23, 1)};
}

// A vertex's position and normal in the two halves of one 256-bit vector,
// each column in both halves, so one splat, one product and one sum serve
// both. The normal's half adds -0 where the position's adds the
// translation: -0 + x is x for every x, -0 included, so each half gives the
// bits of its own sums. The normal's half is read as 16 bytes, 4 past the
// normal (the tangent, or the next vertex: not for a last vertex without
// tangents), and stored so too, the next store writing them again.
struct PairColumns
{
    __m256 c0, c1, c2, c3;
};

template <int kBones>
__attribute__((target("avx"))) inline PairColumns PairColumnsOf(const Matrix4x4f* pose, const std::uint8_t* entry)
{
    const __m256 minusZero = _mm256_set1_ps(-0.0f);
    if (kBones == 1)
    {
        const float* m = PoseOf(pose, entry);
        return {_mm256_broadcast_ps(reinterpret_cast<const __m128*>(m)),
                _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 4)),
                _mm256_broadcast_ps(reinterpret_cast<const __m128*>(m + 8)),
                _mm256_insertf128_ps(minusZero, _mm_loadu_ps(m + 12), 0)};
    }
    const WideMatrix M = BlendWidePairs<kBones>(pose, entry);
    return {_mm256_permute2f128_ps(M.c01, M.c01, 0x00), _mm256_permute2f128_ps(M.c01, M.c01, 0x11),
            _mm256_permute2f128_ps(M.c23, M.c23, 0x00), _mm256_permute2f128_ps(M.c23, minusZero, 0x21)};
}

template <int kChannels>
__attribute__((target("avx"))) inline void StorePointAndNormalWide(const PairColumns& M, const std::uint8_t* in,
                                                                   std::uint8_t* to)
{
    const __m256 pn = _mm256_loadu2_m128(reinterpret_cast<const float*>(in + 12), reinterpret_cast<const float*>(in));
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(M.c0, _mm256_permute_ps(pn, 0x00)),
                                                                 _mm256_mul_ps(M.c1, _mm256_permute_ps(pn, 0x55))),
                                                   _mm256_mul_ps(M.c2, _mm256_permute_ps(pn, 0xAA))),
                                     M.c3);
    _mm_storeu_ps(reinterpret_cast<float*>(to), _mm256_castps256_ps128(sum));
    _mm_storeu_ps(reinterpret_cast<float*>(to + 12), _mm256_extractf128_ps(sum, 1));
    if (kChannels == 2)
    {
        const VectorMatrix columns{_mm256_castps256_ps128(M.c0), _mm256_castps256_ps128(M.c1),
                                   _mm256_castps256_ps128(M.c2), _mm256_castps256_ps128(M.c3)};
        _mm_storeu_ps(reinterpret_cast<float*>(to + 24),
                      _mm_blend_ps(Direction(columns, in + 24), _mm_loadu_ps(reinterpret_cast<const float*>(in + 24)), 8));
    }
}

// One bone: the pose's own columns, read where the arithmetic needs them.
template <int kBones>
__attribute__((target("avx"))) inline VectorMatrix PoseWide(const Matrix4x4f* pose, const std::uint8_t* entry)
{
    if (kBones > 1)
        return BlendWide<kBones>(pose, entry);
    const float* m = PoseOf(pose, entry);
    return {_mm_loadu_ps(m), _mm_loadu_ps(m + 4), _mm_loadu_ps(m + 8), _mm_loadu_ps(m + 12)};
}

__attribute__((target("avx"))) inline __m128 TangentWide(const VectorMatrix& M, const std::uint8_t* in)
{
    return _mm_blend_ps(Direction(M, in), _mm_loadu_ps(reinterpret_cast<const float*>(in)), 8);
}

template <int kBones, int kChannels, bool kLast>
__attribute__((target("avx"))) inline void SkinOneWide(const Matrix4x4f* pose, const std::uint8_t* in,
                                                       const std::uint8_t* entry, std::uint8_t* to)
{
    // Normals share the position's arithmetic, but for the last vertex
    // without tangents, whose normal ends the streams.
    if (kChannels >= 1 && !(kLast && kChannels == 1))
    {
        StorePointAndNormalWide<kChannels>(PairColumnsOf<kBones>(pose, entry), in, to);
        return;
    }
    const VectorMatrix M = PoseWide<kBones>(pose, entry);
    Store3Or4<kLast && kChannels == 0>(to, Point(M, in));
    if (kChannels >= 1)
        Store3Or4<kLast && kChannels == 1>(to + 12, Direction(M, in + 12));
    if (kChannels == 2)
        _mm_storeu_ps(reinterpret_cast<float*>(to + 24), TangentWide(M, in + 24));
}

// Positions alone: two vertices in the halves of one 256-bit vector, each
// half with its own vertex's columns, so one splat, one product and one sum
// serve both. The second vertex's position is read as 16 bytes and stored
// so (its fourth lane falls on the next vertex, written after it): not for
// the last vertex.
template <int kBones>
__attribute__((target("avx"))) inline PairColumns TwoVerticesColumns(const Matrix4x4f* pose, const std::uint8_t* first,
                                                                    const std::uint8_t* second)
{
    // One bone too: two 256-bit reads of each pose (which a record keeps
    // 64-byte aligned) and four permutes cost less than eight 128-bit reads
    // into place.
    const WideMatrix A = BlendWidePairs<kBones>(pose, first);
    const WideMatrix B = BlendWidePairs<kBones>(pose, second);
    return {_mm256_permute2f128_ps(A.c01, B.c01, 0x20), _mm256_permute2f128_ps(A.c01, B.c01, 0x31),
            _mm256_permute2f128_ps(A.c23, B.c23, 0x20), _mm256_permute2f128_ps(A.c23, B.c23, 0x31)};
}

template <int kBones>
__attribute__((target("avx"))) inline void SkinTwoPositionsWide(const Matrix4x4f* pose, const std::uint8_t* in,
                                                                const std::uint8_t* entry, std::uint8_t* to)
{
    const PairColumns M = TwoVerticesColumns<kBones>(pose, entry, entry + kInfluenceSize[kBones]);
    const __m256 p = _mm256_loadu2_m128(reinterpret_cast<const float*>(in + 12), reinterpret_cast<const float*>(in));
    const __m256 sum = _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(M.c0, _mm256_permute_ps(p, 0x00)),
                                                                 _mm256_mul_ps(M.c1, _mm256_permute_ps(p, 0x55))),
                                                   _mm256_mul_ps(M.c2, _mm256_permute_ps(p, 0xAA))),
                                     M.c3);
    _mm_storeu_ps(reinterpret_cast<float*>(to), _mm256_castps256_ps128(sum));
    _mm_storeu_ps(reinterpret_cast<float*>(to + 12), _mm256_extractf128_ps(sum, 1));
}

template <int kBones, int kChannels>
__attribute__((target("avx"))) void SkinPackedWide(const Matrix4x4f* pose, const void* begin, const void* end,
                                                   const void* influences, void* out)
{
    constexpr int kStride = kPackedStride[kChannels];
    const std::uint8_t* in = static_cast<const std::uint8_t*>(begin);
    const std::uint8_t* const stop = static_cast<const std::uint8_t*>(end);
    const std::uint8_t* entry = static_cast<const std::uint8_t*>(influences);
    std::uint8_t* to = static_cast<std::uint8_t*>(out);
    constexpr int kEntry = kInfluenceSize[kBones];
    if (in >= stop)
        return;
    if (kChannels == kSkinPos)
    {
        for (; in + 4 * kStride < stop; in += 4 * kStride, to += 4 * kStride, entry += 4 * kEntry)
        {
            __builtin_prefetch(in + kPrefetchAhead);
            __builtin_prefetch(entry + kPrefetchAhead);
            SkinTwoPositionsWide<kBones>(pose, in, entry, to);
            SkinTwoPositionsWide<kBones>(pose, in + 2 * kStride, entry + 2 * kEntry, to + 2 * kStride);
        }
        if (in + 2 * kStride < stop)
        {
            SkinTwoPositionsWide<kBones>(pose, in, entry, to);
            in += 2 * kStride;
            to += 2 * kStride;
            entry += 2 * kEntry;
        }
    }
    // Four vertices a step with one prefetch of each stream: the loop's own
    // instructions, not the arithmetic, bound a vertex.
    for (; in + 4 * kStride < stop; in += 4 * kStride, to += 4 * kStride, entry += 4 * kEntry)
    {
        __builtin_prefetch(in + kPrefetchAhead);
        __builtin_prefetch(entry + kPrefetchAhead);
        SkinOneWide<kBones, kChannels, false>(pose, in, entry, to);
        SkinOneWide<kBones, kChannels, false>(pose, in + kStride, entry + kEntry, to + kStride);
        SkinOneWide<kBones, kChannels, false>(pose, in + 2 * kStride, entry + 2 * kEntry, to + 2 * kStride);
        SkinOneWide<kBones, kChannels, false>(pose, in + 3 * kStride, entry + 3 * kEntry, to + 3 * kStride);
    }
    for (; in + kStride < stop; in += kStride, to += kStride, entry += kEntry)
        SkinOneWide<kBones, kChannels, false>(pose, in, entry, to);
    SkinOneWide<kBones, kChannels, true>(pose, in, entry, to);
}

// The widest family: positions (and normals), four vertices to a 512-bit vector,
// each quarter with its own vertex's columns. A pose is one 512-bit read
// (a record keeps its matrices 64-byte aligned), so a blend takes a
// quarter of the scalar products and sums; the four blended matrices are
// turned into columns by eight 128-bit shuffles. The 48 bytes of the four
// positions are read and written by masked moves, which touch exactly
// them; the last one to three vertices take the wide kernel. The header's
// own unmasked forms leave an input undefined, which this compiler
// reports once inlined: the zero-masked forms with every lane set are the
// same instructions.
template <int kBones>
__attribute__((target("avx512f"))) inline __m512 BlendWidest(const Matrix4x4f* pose, const std::uint8_t* entry)
{
    const std::uint8_t* indices = entry + (kBones == 1 ? 0 : 4 * kBones);
    __m512 M = _mm512_loadu_ps(PoseOf(pose, indices));
    if (kBones > 1)
    {
        M = _mm512_mul_ps(M, _mm512_set1_ps(ReadFloat(entry)));
#pragma GCC unroll 4
        for (int b = 1; b < kBones; ++b)
            M = _mm512_add_ps(M, _mm512_mul_ps(_mm512_loadu_ps(PoseOf(pose, indices + 4 * b)),
                                               _mm512_set1_ps(ReadFloat(entry + 4 * b))));
    }
    return M;
}

template <int kSelect>
__attribute__((target("avx512f"))) inline __m512 Quarters(__m512 a, __m512 b)
{
    return _mm512_maskz_shuffle_f32x4(__mmask16(0xFFFF), a, b, kSelect);
}

__attribute__((target("avx512f"))) inline __m512 Permute(__m512i lanes, __m512 v)
{
    return _mm512_maskz_permutexvar_ps(__mmask16(0xFFFF), lanes, v);
}

// The blended poses of four vertices, turned so that column k of vertex v
// sits in quarter v of ck.
struct FourPoseColumns
{
    __m512 c0, c1, c2, c3;
};

template <int kBones>
__attribute__((target("avx512f"))) inline FourPoseColumns BlendFourWidest(const Matrix4x4f* pose,
                                                                         const std::uint8_t* entry)
{
    constexpr int kEntry = kInfluenceSize[kBones];
    const __m512 a = BlendWidest<kBones>(pose, entry);
    const __m512 b = BlendWidest<kBones>(pose, entry + kEntry);
    const __m512 c = BlendWidest<kBones>(pose, entry + 2 * kEntry);
    const __m512 d = BlendWidest<kBones>(pose, entry + 3 * kEntry);
    const __m512 ab01 = Quarters<0x44>(a, b), ab23 = Quarters<0xEE>(a, b);
    const __m512 cd01 = Quarters<0x44>(c, d), cd23 = Quarters<0xEE>(c, d);
    return FourPoseColumns{Quarters<0x88>(ab01, cd01), Quarters<0xDD>(ab01, cd01), Quarters<0x88>(ab23, cd23),
                           Quarters<0xDD>(ab23, cd23)};
}

template <int kBones>
__attribute__((target("avx512f"))) inline void SkinFourPositionsWidest(const Matrix4x4f* pose, const std::uint8_t* in,
                                                                      const std::uint8_t* entry, std::uint8_t* to)
{
    const FourPoseColumns columns = BlendFourWidest<kBones>(pose, entry);
    const __m512 c0 = columns.c0, c1 = columns.c1, c2 = columns.c2, c3 = columns.c3;
    const __m512 p = _mm512_maskz_loadu_ps(__mmask16(0x0FFF), in);
    const __m512 x = Permute(_mm512_setr_epi32(0, 0, 0, 0, 3, 3, 3, 3, 6, 6, 6, 6, 9, 9, 9, 9), p);
    const __m512 y = Permute(_mm512_setr_epi32(1, 1, 1, 1, 4, 4, 4, 4, 7, 7, 7, 7, 10, 10, 10, 10), p);
    const __m512 z = Permute(_mm512_setr_epi32(2, 2, 2, 2, 5, 5, 5, 5, 8, 8, 8, 8, 11, 11, 11, 11), p);
    const __m512 sum =
        _mm512_add_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(c0, x), _mm512_mul_ps(c1, y)), _mm512_mul_ps(c2, z)), c3);
    _mm512_mask_storeu_ps(to, __mmask16(0x0FFF),
                          Permute(_mm512_setr_epi32(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0), sum));
}

// Float kFirst + 6v of the 32 in low and high, in quarter v.
template <int kFirst>
__attribute__((target("avx512f"))) inline __m512 SixthLanes(__m512 low, __m512 high)
{
    const __m512i lanes = _mm512_setr_epi32(kFirst, kFirst, kFirst, kFirst, kFirst + 6, kFirst + 6, kFirst + 6,
                                            kFirst + 6, kFirst + 12, kFirst + 12, kFirst + 12, kFirst + 12, kFirst + 18,
                                            kFirst + 18, kFirst + 18, kFirst + 18);
    return _mm512_maskz_permutex2var_ps(__mmask16(0xFFFF), low, lanes, high);
}

// Positions and normals of four vertices: the 96 bytes read as 64 and a
// masked 32, each coordinate gathered into its vertex's quarter by a
// two-source permute, the positions' and normals' sums formed from the
// same columns, and the 96 bytes put back together so.
template <int kBones>
__attribute__((target("avx512f"))) inline void SkinFourPositionsNormalsWidest(const Matrix4x4f* pose,
                                                                             const std::uint8_t* in,
                                                                             const std::uint8_t* entry,
                                                                             std::uint8_t* to)
{
    const FourPoseColumns columns = BlendFourWidest<kBones>(pose, entry);
    const __m512 c0 = columns.c0, c1 = columns.c1, c2 = columns.c2, c3 = columns.c3;
    // Floats 0-15 and 16-23 of the four vertices; vertex v's position is
    // at 6v, its normal at 6v + 3.
    const __m512 low = _mm512_loadu_ps(in);
    const __m512 high = _mm512_maskz_loadu_ps(__mmask16(0x00FF), in + 64);
    const __m512 position = _mm512_add_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(c0, SixthLanes<0>(low, high)),
                                                                      _mm512_mul_ps(c1, SixthLanes<1>(low, high))),
                                                        _mm512_mul_ps(c2, SixthLanes<2>(low, high))),
                                          c3);
    const __m512 normal = _mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(c0, SixthLanes<3>(low, high)),
                                                      _mm512_mul_ps(c1, SixthLanes<4>(low, high))),
                                        _mm512_mul_ps(c2, SixthLanes<5>(low, high)));
    // Lanes 0-15 the positions' (vertex v at 4v), 16-31 the normals'.
    const __m512i first = _mm512_setr_epi32(0, 1, 2, 16, 17, 18, 4, 5, 6, 20, 21, 22, 8, 9, 10, 24);
    const __m512i rest = _mm512_setr_epi32(25, 26, 12, 13, 14, 28, 29, 30, 0, 0, 0, 0, 0, 0, 0, 0);
    _mm512_storeu_ps(to, _mm512_maskz_permutex2var_ps(__mmask16(0xFFFF), position, first, normal));
    _mm512_mask_storeu_ps(to + 64, __mmask16(0x00FF),
                          _mm512_maskz_permutex2var_ps(__mmask16(0xFFFF), position, rest, normal));
}

// Four vertices at a time by the widest kernels, the last 1-3 by the wide one.
template <int kBones, int kChannels>
__attribute__((target("avx512f"))) void SkinPackedWidest(const Matrix4x4f* pose, const void* begin, const void* end,
                                                         const void* influences, void* out)
{
    constexpr int kStride = kPackedStride[kChannels];
    constexpr int kEntry = kInfluenceSize[kBones];
    const std::uint8_t* in = static_cast<const std::uint8_t*>(begin);
    const std::uint8_t* const stop = static_cast<const std::uint8_t*>(end);
    const std::uint8_t* entry = static_cast<const std::uint8_t*>(influences);
    std::uint8_t* to = static_cast<std::uint8_t*>(out);
    for (; in + 4 * kStride <= stop; in += 4 * kStride, to += 4 * kStride, entry += 4 * kEntry)
    {
        __builtin_prefetch(in + kPrefetchAhead);
        if (4 * kStride > 64)
            __builtin_prefetch(in + kPrefetchAhead + 64);
        __builtin_prefetch(entry + kPrefetchAhead);
        if (kBones == 4)
            __builtin_prefetch(entry + kPrefetchAhead + 64);
        if constexpr (kChannels == kSkinPos)
            SkinFourPositionsWidest<kBones>(pose, in, entry, to);
        else
            SkinFourPositionsNormalsWidest<kBones>(pose, in, entry, to);
    }
    if (in < stop)
        SkinPackedWide<kBones, kChannels>(pose, in, stop, entry, to);
}

bool ProcessorHasAvx()
{
    return ProcessorRunsAvx();
}

bool ProcessorHasAvx512()
{
    return ProcessorRunsAvx512();
}
#else
bool ProcessorHasAvx()
{
    return false;
}

bool ProcessorHasAvx512()
{
    return false;
}
#endif

using SkinKernel = void (*)(const Matrix4x4f*, const void*, const void*, const void*, void*);
} // namespace

#define OVANA_SKIN_KERNEL(name, bones, channels)                                                                       \
    void name(const Matrix4x4f* pose, const void* begin, const void* end, const void* influences, void* out)          \
    {                                                                                                                  \
        SkinPacked<bones, channels>(pose, begin, end, influences, out);                                                \
    }
OVANA_SKIN_KERNEL(SkinVertices1BonePos, 1, kSkinPos)
OVANA_SKIN_KERNEL(SkinVertices1BonePosNormal, 1, kSkinPosNormal)
OVANA_SKIN_KERNEL(SkinVertices1BonePosNormalTangent, 1, kSkinPosNormalTangent)
OVANA_SKIN_KERNEL(SkinVertices2BonesPos, 2, kSkinPos)
OVANA_SKIN_KERNEL(SkinVertices2BonesPosNormal, 2, kSkinPosNormal)
OVANA_SKIN_KERNEL(SkinVertices2BonesPosNormalTangent, 2, kSkinPosNormalTangent)
OVANA_SKIN_KERNEL(SkinVertices4BonesPos, 4, kSkinPos)
OVANA_SKIN_KERNEL(SkinVertices4BonesPosNormal, 4, kSkinPosNormal)
OVANA_SKIN_KERNEL(SkinVertices4BonesPosNormalTangent, 4, kSkinPosNormalTangent)
#undef OVANA_SKIN_KERNEL

bool HasVectorSkinningKernels()
{
    return OVANA_SKINNING_SSE2 != 0;
}

bool HasWideSkinningKernels()
{
    return ProcessorHasAvx();
}

bool HasWidestSkinningKernels()
{
    return ProcessorHasAvx512();
}

namespace
{
// By bones per vertex (1, 2, 4 at 0, 1, 2) and channels.
const SkinKernel kSkinKernels[3][3] = {
    {static_cast<SkinKernel>(&SkinVertices1BonePos), static_cast<SkinKernel>(&SkinVertices1BonePosNormal),
     static_cast<SkinKernel>(&SkinVertices1BonePosNormalTangent)},
    {static_cast<SkinKernel>(&SkinVertices2BonesPos), static_cast<SkinKernel>(&SkinVertices2BonesPosNormal),
     static_cast<SkinKernel>(&SkinVertices2BonesPosNormalTangent)},
    {static_cast<SkinKernel>(&SkinVertices4BonesPos), static_cast<SkinKernel>(&SkinVertices4BonesPosNormal),
     static_cast<SkinKernel>(&SkinVertices4BonesPosNormalTangent)},
};

#if OVANA_SKINNING_AVX
const SkinKernel kWideSkinKernels[3][3] = {
    {&SkinPackedWide<1, kSkinPos>, &SkinPackedWide<1, kSkinPosNormal>, &SkinPackedWide<1, kSkinPosNormalTangent>},
    {&SkinPackedWide<2, kSkinPos>, &SkinPackedWide<2, kSkinPosNormal>, &SkinPackedWide<2, kSkinPosNormalTangent>},
    {&SkinPackedWide<4, kSkinPos>, &SkinPackedWide<4, kSkinPosNormal>, &SkinPackedWide<4, kSkinPosNormalTangent>},
};
// Positions, and positions with normals, by the widest kernels; tangents by the wide ones.
const SkinKernel kWidestSkinKernels[3][3] = {
    {&SkinPackedWidest<1, kSkinPos>, &SkinPackedWidest<1, kSkinPosNormal>, &SkinPackedWide<1, kSkinPosNormalTangent>},
    {&SkinPackedWidest<2, kSkinPos>, &SkinPackedWidest<2, kSkinPosNormal>, &SkinPackedWide<2, kSkinPosNormalTangent>},
    {&SkinPackedWidest<4, kSkinPos>, &SkinPackedWidest<4, kSkinPosNormal>, &SkinPackedWide<4, kSkinPosNormalTangent>},
};
#else
const SkinKernel (&kWideSkinKernels)[3][3] = kSkinKernels;
const SkinKernel (&kWidestSkinKernels)[3][3] = kSkinKernels;
#endif

// The table a family uses on this processor.
using SkinKernelTable = SkinKernel[3][3];
const SkinKernelTable& KernelTable(SkinKernelFamily family)
{
    if (family == kSkinWidestKernels && ProcessorHasAvx512())
        return kWidestSkinKernels;
    if (family != kSkinVectorKernels && ProcessorHasAvx())
        return kWideSkinKernels;
    return kSkinKernels;
}

int BonesRow(int bonesPerVertex)
{
    switch (bonesPerVertex)
    {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    default: return -1;
    }
}

int ChannelsOf(const SkinMeshInfo& info)
{
    return info.skinNormals ? (info.skinTangents ? kSkinPosNormalTangent : kSkinPosNormal) : kSkinPos;
}

// The kernels take no stride or offset: only the packed float layouts.
bool IsPackedLayout(const SkinMeshInfo& info, int channels)
{
    const int stride = kPackedStride[channels];
    if (info.inStride != stride || info.outStride != stride)
        return false;
    if (channels >= kSkinPosNormal && info.normalOffset != 12)
        return false;
    return channels != kSkinPosNormalTangent || info.tangentOffset == 24;
}
} // namespace

bool SkinMeshWithKernels(const SkinMeshInfo& info)
{
    return SkinMeshWithKernels(info, kSkinWidestKernels);
}

bool SkinMeshWithKernels(const SkinMeshInfo& info, SkinKernelFamily family)
{
    if (info.skinTangents && !info.skinNormals)
        return false;
    const int row = BonesRow(info.bonesPerVertex);
    // The kernels would touch a vertex before testing the end.
    if (row < 0 || info.vertexCount <= 0)
        return true;
    const int channels = ChannelsOf(info);
    if (!IsPackedLayout(info, channels))
        return false;
    const std::uint8_t* pose = reinterpret_cast<const std::uint8_t*>(info.cachedPose);
    const int poseBytes = info.boneCount * 64 < 4096 ? info.boneCount * 64 : 4096;
    for (int offset = 0; offset < poseBytes; offset += 32)
        __builtin_prefetch(pose + offset);
    const std::uint8_t* in = static_cast<const std::uint8_t*>(info.inVertices);
    const long sourceBytes = long(info.vertexCount - 1) * info.inStride;
    for (long offset = 0; offset < (sourceBytes < 512 ? sourceBytes : 512); offset += 32)
        __builtin_prefetch(in + info.inStride + offset);
    KernelTable(family)[row][channels](info.cachedPose, in, in + long(info.vertexCount) * info.inStride, info.compactSkin,
                                info.outVertices);
    return true;
}

// ---- The plain loops --------------------------------------------------------------------------
namespace
{
template <int kBones, int kChannels>
void SkinStrided(const SkinMeshInfo& info)
{
    const std::uint8_t* in = static_cast<const std::uint8_t*>(info.inVertices);
    const std::uint8_t* entry = static_cast<const std::uint8_t*>(info.compactSkin);
    std::uint8_t* out = static_cast<std::uint8_t*>(info.outVertices);
    const int copyBytes = info.copyDataSize >= 4 ? (info.copyDataSize / 4) * 4 : 0;
    for (int v = 0; v < info.vertexCount; ++v, in += info.inStride, out += info.outStride, entry += kInfluenceSize[kBones])
    {
        float w[4];
        std::int32_t index[4];
        ReadInfluence<kBones>(entry, w, index);
        const ScalarMatrix M = BlendScalar<kBones>(info.cachedPose, w, index);
        StorePointScalar(out, M, in);
        if (kChannels >= kSkinPosNormal)
            StoreDirectionScalar(out + info.normalOffset, M, in + info.normalOffset);
        if (kChannels == kSkinPosNormalTangent)
            StoreTangentScalar(out + info.tangentOffset, M, in + info.tangentOffset);
        if (copyBytes > 0)
            std::memcpy(out + info.copyDataOffset, in + info.copyDataOffset, copyBytes);
    }
}
} // namespace

void SkinVertices1BonePos(const SkinMeshInfo& info) { SkinStrided<1, kSkinPos>(info); }
void SkinVertices1BonePosNormal(const SkinMeshInfo& info) { SkinStrided<1, kSkinPosNormal>(info); }
void SkinVertices1BonePosNormalTangent(const SkinMeshInfo& info) { SkinStrided<1, kSkinPosNormalTangent>(info); }
void SkinVertices2BonesPos(const SkinMeshInfo& info) { SkinStrided<2, kSkinPos>(info); }
void SkinVertices2BonesPosNormal(const SkinMeshInfo& info) { SkinStrided<2, kSkinPosNormal>(info); }
void SkinVertices2BonesPosNormalTangent(const SkinMeshInfo& info) { SkinStrided<2, kSkinPosNormalTangent>(info); }
void SkinVertices4BonesPos(const SkinMeshInfo& info) { SkinStrided<4, kSkinPos>(info); }
void SkinVertices4BonesPosNormal(const SkinMeshInfo& info) { SkinStrided<4, kSkinPosNormal>(info); }
void SkinVertices4BonesPosNormalTangent(const SkinMeshInfo& info) { SkinStrided<4, kSkinPosNormalTangent>(info); }

namespace
{
using SkinLoop = void (*)(const SkinMeshInfo&);
const SkinLoop kSkinLoops[3][3] = {
    {static_cast<SkinLoop>(&SkinVertices1BonePos), static_cast<SkinLoop>(&SkinVertices1BonePosNormal),
     static_cast<SkinLoop>(&SkinVertices1BonePosNormalTangent)},
    {static_cast<SkinLoop>(&SkinVertices2BonesPos), static_cast<SkinLoop>(&SkinVertices2BonesPosNormal),
     static_cast<SkinLoop>(&SkinVertices2BonesPosNormalTangent)},
    {static_cast<SkinLoop>(&SkinVertices4BonesPos), static_cast<SkinLoop>(&SkinVertices4BonesPosNormal),
     static_cast<SkinLoop>(&SkinVertices4BonesPosNormalTangent)},
};
} // namespace

void SkinMeshGeneric(const SkinMeshInfo& info)
{
    const int row = BonesRow(info.bonesPerVertex);
    if (row < 0)
        return;
    // Without normals only positions, even when tangents are asked for.
    kSkinLoops[row][ChannelsOf(info)](info);
}

// ---- Matrices ---------------------------------------------------------------------------------
namespace
{
// out = a x b, column j = ((a.c0 b(0, j) + a.c1 b(1, j)) + a.c2 b(2, j)) + a.c3 b(3, j).
void Multiply4x4(const float* a, const float* b, float* out)
{
    for (int j = 0; j < 4; ++j)
    {
        const float* bj = b + 4 * j;
        for (int r = 0; r < 4; ++r)
            out[4 * j + r] = ((a[r] * bj[0] + a[4 + r] * bj[1]) + a[8 + r] * bj[2]) + a[12 + r] * bj[3];
    }
}
} // namespace

void MultiplyMatrixArrayWithBase4x4(const Matrix4x4f& base, const Matrix4x4f* a, const Matrix4x4f* b,
                                    Matrix4x4f* out, int count)
{
    float baseData[16];
    std::memcpy(baseData, base.m_Data, 64);
    for (int i = 0; i < count; ++i)
    {
        float left[16], right[16], inner[16], result[16];
        std::memcpy(left, &a[i], 64);
        std::memcpy(right, &b[i], 64);
        Multiply4x4(left, right, inner);
        Multiply4x4(baseData, inner, result);
        std::memcpy(&out[i], result, 64);
    }
}

// ---- Normals ----------------------------------------------------------------------------------
void CalculateNormals(StrideIterator<Vector3f> positions, const std::uint32_t* triangles, std::uint32_t vertexCount,
                      std::uint32_t triangleCount, StrideIterator<Vector3f>& normals)
{
    for (std::uint32_t v = 0; v < vertexCount; ++v)
        normals[v] = Vector3f(0.0f, 0.0f, 0.0f);
    for (std::uint32_t t = 0; t < triangleCount; ++t)
    {
        const std::uint32_t i0 = triangles[3 * t], i1 = triangles[3 * t + 1], i2 = triangles[3 * t + 2];
        const Vector3f p0 = positions[i0];
        const Vector3f a = positions[i2] - p0;
        const Vector3f b = positions[i1] - p0;
        // |b x a| is twice the area, which weights the face.
        const Vector3f n(b.y * a.z - b.z * a.y, b.z * a.x - b.x * a.z, b.x * a.y - b.y * a.x);
        normals[i0] += n;
        normals[i1] += n;
        normals[i2] += n;
    }
    for (std::uint32_t v = 0; v < vertexCount; ++v, ++normals)
    {
        Vector3f& n = *normals;
        const float l = n.x * n.x + n.y * n.y + n.z * n.z;
        if (l != 0.0f)
            n *= 1.0f / std::sqrt(l);
    }
}
