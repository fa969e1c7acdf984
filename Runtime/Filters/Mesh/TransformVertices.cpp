// Sections: path choice; the kernels (scalar, SSE2, tables); the general loop;
// the transform.
#include "Runtime/Filters/Mesh/TransformVertices.h"

#include <cmath>
#include <cstddef>
#include <cstring>

#include "Runtime/Math/ProcessorFeatures.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define OVANA_VERTEX_TRANSFORM_SSE2 1
#else
#define OVANA_VERTEX_TRANSFORM_SSE2 0
#endif

// The wide kernels are built for AVX alone and chosen at run time, so the
// program still runs on processors without it.
#if OVANA_VERTEX_TRANSFORM_SSE2 && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define OVANA_VERTEX_TRANSFORM_AVX 1
#else
#define OVANA_VERTEX_TRANSFORM_AVX 0
#endif

// ---- Path choice --------------------------------------------------------------------------------
VertexTransformPath ChooseVertexTransformPath(bool normal, bool color, bool uv, bool uv2, bool tangent,
                                              bool multiStream)
{
    const int extraWords = (color ? 1 : 0) + (uv ? 2 : 0) + (uv2 ? 2 : 0);
    // Colour and uv2 with nothing between them are not one block of extras.
    if (color && uv2 && !uv)
        return {kVertexTransformGeneralLoop, extraWords};
    if (tangent)
        return {normal && !multiStream ? kVertexTransformPositionsNormalsTangents : kVertexTransformGeneralLoop,
                extraWords};
    if (multiStream)
        return {kVertexTransformGeneralLoop, extraWords};
    return {normal ? kVertexTransformPositionsNormals : kVertexTransformPositions, extraWords};
}

int PackedVertexSize(bool normal, bool color, bool uv, bool uv2, bool tangent)
{
    return 12 + (normal ? 12 : 0) + (color ? 4 : 0) + (uv ? 8 : 0) + (uv2 ? 8 : 0) + (tangent ? 16 : 0);
}

// ---- The kernels --------------------------------------------------------------------------------
namespace
{
const int kPrefetchAhead = 512;

// One kernel: (position, position end, extras, matrix, destination, position
// stride, tangent). It handles at least one vertex before it looks at the
// end, and stores 16 bytes for every 12-byte position and normal, which the
// next field overwrites: the caller gives it only whole vertices it may
// overrun by 4 bytes.
using VertexKernel = void (*)(const std::uint8_t* position, const std::uint8_t* end, const std::uint8_t* extras,
                              const Matrix4x4f& matrix, std::uint8_t* destination, int stride,
                              const std::uint8_t* tangent);

// Colour and texture coordinates: one block, copied as it is.
template <int kExtraWords>
inline std::uint8_t* CopyExtras(std::uint8_t* out, const std::uint8_t* extras)
{
    if (kExtraWords > 0)
        std::memcpy(out, extras, kExtraWords * 4);
    return out + kExtraWords * 4;
}

// Scalar kernels: lane by lane, the same sums in the same order as the vector
// ones.
struct Column
{
    float x, y, z, w;
};

inline Column LoadColumn(const Matrix4x4f& m, int column)
{
    return {m.m_Data[column * 4], m.m_Data[column * 4 + 1], m.m_Data[column * 4 + 2], m.m_Data[column * 4 + 3]};
}

// ((c3 + c0 x) + c1 y) + c2 z
inline void StorePoint(std::uint8_t* out, const Column* c, const float* p)
{
    float world[4];
    world[0] = ((c[3].x + c[0].x * p[0]) + c[1].x * p[1]) + c[2].x * p[2];
    world[1] = ((c[3].y + c[0].y * p[0]) + c[1].y * p[1]) + c[2].y * p[2];
    world[2] = ((c[3].z + c[0].z * p[0]) + c[1].z * p[1]) + c[2].z * p[2];
    world[3] = ((c[3].w + c[0].w * p[0]) + c[1].w * p[1]) + c[2].w * p[2];
    std::memcpy(out, world, 16);
}

// (c0 x + c1 y) + c2 z
inline void StoreDirection(std::uint8_t* out, const Column* c, const float* d)
{
    float world[4];
    world[0] = (c[0].x * d[0] + c[1].x * d[1]) + c[2].x * d[2];
    world[1] = (c[0].y * d[0] + c[1].y * d[1]) + c[2].y * d[2];
    world[2] = (c[0].z * d[0] + c[1].z * d[1]) + c[2].z * d[2];
    world[3] = (c[0].w * d[0] + c[1].w * d[1]) + c[2].w * d[2];
    std::memcpy(out, world, 16);
}

template <bool kNormal, bool kTangent, int kExtraWords>
void ScalarKernel(const std::uint8_t* position, const std::uint8_t* end, const std::uint8_t* extras,
                  const Matrix4x4f& matrix, std::uint8_t* out, int stride, const std::uint8_t* tangent)
{
    const Column c[4] = {LoadColumn(matrix, 0), LoadColumn(matrix, 1), LoadColumn(matrix, 2), LoadColumn(matrix, 3)};
    do
    {
        __builtin_prefetch(position + kPrefetchAhead);
        float vertex[6];
        std::memcpy(vertex, position, kNormal ? 24 : 12);
        StorePoint(out, c, vertex);
        out += 12;
        if (kNormal)
        {
            StoreDirection(out, c, vertex + 3);
            out += 12;
        }
        out = CopyExtras<kExtraWords>(out, extras);
        if (kTangent)
        {
            float t[4];
            std::memcpy(t, tangent, 16);
            StoreDirection(out, c, t);
            std::memcpy(out + 12, t + 3, 4);
            out += 16;
            tangent += stride;
        }
        position += stride;
        extras += stride;
    } while (position < end);
}

#if OVANA_VERTEX_TRANSFORM_SSE2
template <int kLane>
inline __m128 Splat(__m128 v)
{
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(kLane, kLane, kLane, kLane));
}

// Reads whole 16-byte vectors: the position with the 4 bytes after it, the
// normal with the 4 bytes after it. Those bytes belong to the next vertex
// when there is one, so the caller runs the last vertex through the scalar
// kernel, which reads element by element.
template <bool kNormal, bool kTangent, int kExtraWords>
void VectorKernel(const std::uint8_t* position, const std::uint8_t* end, const std::uint8_t* extras,
                  const Matrix4x4f& matrix, std::uint8_t* out, int stride, const std::uint8_t* tangent)
{
    const __m128 c0 = _mm_loadu_ps(matrix.m_Data), c1 = _mm_loadu_ps(matrix.m_Data + 4),
                 c2 = _mm_loadu_ps(matrix.m_Data + 8), c3 = _mm_loadu_ps(matrix.m_Data + 12);
    do
    {
        _mm_prefetch(reinterpret_cast<const char*>(position) + kPrefetchAhead, _MM_HINT_T0);
        const __m128 p = _mm_loadu_ps(reinterpret_cast<const float*>(position));
        const __m128 world =
            _mm_add_ps(_mm_add_ps(_mm_add_ps(c3, _mm_mul_ps(c0, Splat<0>(p))), _mm_mul_ps(c1, Splat<1>(p))),
                       _mm_mul_ps(c2, Splat<2>(p)));
        _mm_storeu_ps(reinterpret_cast<float*>(out), world);
        out += 12;
        if (kNormal)
        {
            const __m128 n = _mm_loadu_ps(reinterpret_cast<const float*>(position + 12));
            const __m128 normal = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, Splat<0>(n)), _mm_mul_ps(c1, Splat<1>(n))),
                                             _mm_mul_ps(c2, Splat<2>(n)));
            _mm_storeu_ps(reinterpret_cast<float*>(out), normal);
            out += 12;
        }
        out = CopyExtras<kExtraWords>(out, extras);
        if (kTangent)
        {
            const __m128 t = _mm_loadu_ps(reinterpret_cast<const float*>(tangent));
            const __m128 direction = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, Splat<0>(t)), _mm_mul_ps(c1, Splat<1>(t))),
                                                _mm_mul_ps(c2, Splat<2>(t)));
            // w, the binormal's sign, as it is.
            const __m128 withW = _mm_shuffle_ps(direction, _mm_unpackhi_ps(direction, t), _MM_SHUFFLE(3, 0, 1, 0));
            _mm_storeu_ps(reinterpret_cast<float*>(out), withW);
            out += 16;
            tangent += stride;
        }
        position += stride;
        extras += stride;
    } while (position < end);
}
#endif

#if OVANA_VERTEX_TRANSFORM_AVX
// The position and the normal of a vertex in the two halves of one 256-bit
// vector, so one splat, one product and one sum serve both: 11 arithmetic
// instructions a vertex where the vector kernel needs 17, and arithmetic is
// what bounds it (it runs no faster on data in the cache). The normal's half
// adds -0 where the position's adds the matrix's translation: -0 + x is x
// for every x, -0 included, so each lane gives the bits of the scalar
// kernel's sums. The reads and writes are the vector kernel's.
template <bool kTangent, int kExtraWords>
__attribute__((target("avx"))) void WideKernel(const std::uint8_t* position, const std::uint8_t* end,
                                                 const std::uint8_t* extras, const Matrix4x4f& matrix,
                                                 std::uint8_t* out, int stride, const std::uint8_t* tangent)
{
    const __m128 c0 = _mm_loadu_ps(matrix.m_Data), c1 = _mm_loadu_ps(matrix.m_Data + 4),
                 c2 = _mm_loadu_ps(matrix.m_Data + 8);
    const __m256 wide0 = _mm256_set_m128(c0, c0), wide1 = _mm256_set_m128(c1, c1), wide2 = _mm256_set_m128(c2, c2);
    const __m256 offsets = _mm256_set_m128(_mm_set1_ps(-0.0f), _mm_loadu_ps(matrix.m_Data + 12));
    // The extras and tangents at fixed distances from the position in the one
    // stream the tables serve: one pointer to step instead of three.
    const std::ptrdiff_t extrasOffset = extras - position, tangentOffset = tangent - position;
    do
    {
        _mm_prefetch(reinterpret_cast<const char*>(position) + kPrefetchAhead, _MM_HINT_T0);
        const __m256 pn = _mm256_loadu2_m128(reinterpret_cast<const float*>(position + 12),
                                             reinterpret_cast<const float*>(position));
        const __m256 world = _mm256_add_ps(
            _mm256_add_ps(_mm256_add_ps(offsets, _mm256_mul_ps(wide0, _mm256_permute_ps(pn, 0x00))),
                          _mm256_mul_ps(wide1, _mm256_permute_ps(pn, 0x55))),
            _mm256_mul_ps(wide2, _mm256_permute_ps(pn, 0xAA)));
        _mm_storeu_ps(reinterpret_cast<float*>(out), _mm256_castps256_ps128(world));
        _mm_storeu_ps(reinterpret_cast<float*>(out + 12), _mm256_extractf128_ps(world, 1));
        out = CopyExtras<kExtraWords>(out + 24, position + extrasOffset);
        if (kTangent)
        {
            const __m128 t = _mm_loadu_ps(reinterpret_cast<const float*>(position + tangentOffset));
            const __m128 direction = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, Splat<0>(t)), _mm_mul_ps(c1, Splat<1>(t))),
                                                _mm_mul_ps(c2, Splat<2>(t)));
            const __m128 withW = _mm_shuffle_ps(direction, _mm_unpackhi_ps(direction, t), _MM_SHUFFLE(3, 0, 1, 0));
            _mm_storeu_ps(reinterpret_cast<float*>(out), withW);
            out += 16;
        }
        position += stride;
    } while (position < end);
}
#endif

// The three tables of six (positions; positions and normals; positions,
// normals and tangents), each indexed by the extras words.
#define OVANA_KERNEL_ROW(kernel, normal, tangent)                                                                      \
    {                                                                                                                  \
        &kernel<normal, tangent, 0>, &kernel<normal, tangent, 1>, &kernel<normal, tangent, 2>,                         \
            &kernel<normal, tangent, 3>, &kernel<normal, tangent, 4>, &kernel<normal, tangent, 5>                      \
    }

const VertexKernel kScalarKernels[3][6] = {
    OVANA_KERNEL_ROW(ScalarKernel, false, false),
    OVANA_KERNEL_ROW(ScalarKernel, true, false),
    OVANA_KERNEL_ROW(ScalarKernel, true, true),
};

#if OVANA_VERTEX_TRANSFORM_SSE2
const VertexKernel kVectorKernels[3][6] = {
    OVANA_KERNEL_ROW(VectorKernel, false, false),
    OVANA_KERNEL_ROW(VectorKernel, true, false),
    OVANA_KERNEL_ROW(VectorKernel, true, true),
};
#else
const VertexKernel (&kVectorKernels)[3][6] = kScalarKernels;
#endif

#if OVANA_VERTEX_TRANSFORM_AVX
#define OVANA_WIDE_KERNEL_ROW(tangent)                                                                                 \
    {                                                                                                                  \
        &WideKernel<tangent, 0>, &WideKernel<tangent, 1>, &WideKernel<tangent, 2>, &WideKernel<tangent, 3>,            \
            &WideKernel<tangent, 4>, &WideKernel<tangent, 5>                                                           \
    }
// Positions alone have no second half to fill: the vector kernels'.
const VertexKernel kWideKernels[3][6] = {
    OVANA_KERNEL_ROW(VectorKernel, false, false),
    OVANA_WIDE_KERNEL_ROW(false),
    OVANA_WIDE_KERNEL_ROW(true),
};
#undef OVANA_WIDE_KERNEL_ROW

bool ProcessorHasAvx()
{
    return ProcessorRunsAvx();
}
#else
bool ProcessorHasAvx()
{
    return false;
}
const VertexKernel (&kWideKernels)[3][6] = kVectorKernels;
#endif
#undef OVANA_KERNEL_ROW

// ---- The general loop ---------------------------------------------------------------------------
// The upper 3x3 divided by the first column's length: a uniform scale removed
// from directions.
Matrix4x4f DirectionMatrix(const Matrix4x4f& m)
{
    Matrix4x4f result = m;
    const float length = std::sqrt(m.m_Data[0] * m.m_Data[0] + m.m_Data[1] * m.m_Data[1] + m.m_Data[2] * m.m_Data[2]);
    if (length > 1e-6f)
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                result.m_Data[column * 4 + row] = m.m_Data[column * 4 + row] / length;
    return result;
}

struct ChannelReader
{
    explicit ChannelReader(const StridedChannel& channel)
        : at(static_cast<const std::uint8_t*>(channel.pointer)), stride(channel.stride)
    {
    }
    bool IsSet() const { return at != nullptr; }
    const std::uint8_t* Next()
    {
        const std::uint8_t* element = at;
        at += stride;
        return element;
    }
    const std::uint8_t* at;
    int stride;
};

inline Vector3f ReadVector3(const std::uint8_t* from)
{
    Vector3f v;
    std::memcpy(&v.x, from, 4);
    std::memcpy(&v.y, from + 4, 4);
    std::memcpy(&v.z, from + 8, 4);
    return v;
}

inline std::uint8_t* WriteVector3(std::uint8_t* to, const Vector3f& v)
{
    std::memcpy(to, &v.x, 4);
    std::memcpy(to + 4, &v.y, 4);
    std::memcpy(to + 8, &v.z, 4);
    return to + 12;
}

void TransformGeneral(const StridedChannel& positionChannel, const StridedChannel& normalChannel,
                      const StridedChannel& colorChannel, const StridedChannel& uvChannel,
                      const StridedChannel& uv2Channel, const StridedChannel& tangentChannel, std::uint8_t* out,
                      const Matrix4x4f& matrix, unsigned vertexCount)
{
    const Matrix4x4f directions = DirectionMatrix(matrix);
    ChannelReader position(positionChannel), normal(normalChannel), color(colorChannel), uv(uvChannel), uv2(uv2Channel),
        tangent(tangentChannel);
    for (unsigned i = 0; i < vertexCount; ++i)
    {
        out = WriteVector3(out, matrix.MultiplyPoint3(ReadVector3(position.Next())));
        if (normal.IsSet())
            out = WriteVector3(out, directions.MultiplyVector3(ReadVector3(normal.Next())));
        if (color.IsSet())
        {
            std::memcpy(out, color.Next(), 4);
            out += 4;
        }
        if (uv.IsSet())
        {
            std::memcpy(out, uv.Next(), 8);
            out += 8;
        }
        if (uv2.IsSet())
        {
            std::memcpy(out, uv2.Next(), 8);
            out += 8;
        }
        if (tangent.IsSet())
        {
            const std::uint8_t* t = tangent.Next();
            out = WriteVector3(out, directions.MultiplyVector3(ReadVector3(t)));
            // w, the binormal's sign, as it is.
            std::memcpy(out, t + 12, 4);
            out += 4;
        }
    }
}

// ---- The transform ------------------------------------------------------------------------------
const std::uint8_t* Bytes(const StridedChannel& channel)
{
    return static_cast<const std::uint8_t*>(channel.pointer);
}
} // namespace

bool HasVectorVertexTransformKernels()
{
    return OVANA_VERTEX_TRANSFORM_SSE2 != 0;
}

bool HasWideVertexTransformKernels()
{
    return ProcessorHasAvx();
}

void TransformVerticesStridedWith(VertexTransformKernels kernels, const StridedChannel& position,
                                  const StridedChannel& normal, const StridedChannel& color, const StridedChannel& uv,
                                  const StridedChannel& uv2, const StridedChannel& tangent, std::uint8_t* destination,
                                  const Matrix4x4f& matrix, unsigned vertexCount, bool multiStream)
{
    // The kernels handle a vertex before they test the end: nothing to do must
    // not reach them.
    if (vertexCount == 0 || position.pointer == nullptr)
        return;
    const bool hasNormal = normal.pointer != nullptr, hasColor = color.pointer != nullptr;
    const bool hasUV = uv.pointer != nullptr, hasUV2 = uv2.pointer != nullptr, hasTangent = tangent.pointer != nullptr;
    const VertexTransformPath path =
        ChooseVertexTransformPath(hasNormal, hasColor, hasUV, hasUV2, hasTangent, multiStream);
    if (path.table == kVertexTransformGeneralLoop)
    {
        TransformGeneral(position, normal, color, uv, uv2, tangent, destination, matrix, vertexCount);
        return;
    }

    const VertexKernel(&table)[3][6] = kernels == kVertexTransformScalarKernels ? kScalarKernels
                                       : kernels == kVertexTransformWideKernels && ProcessorHasAvx() ? kWideKernels
                                                                                                     : kVectorKernels;
    const VertexKernel kernel = table[path.table][path.extraWords];
    const std::uint8_t* positions = Bytes(position);
    const std::uint8_t* extras = hasColor ? Bytes(color) : hasUV ? Bytes(uv) : hasUV2 ? Bytes(uv2) : positions;
    const std::uint8_t* tangents = hasTangent ? Bytes(tangent) : positions;
    const int stride = position.stride;
    const int outStride = PackedVertexSize(hasNormal, hasColor, hasUV, hasUV2, hasTangent);
    // All but the last vertex in place (each store's spare lane lands on the
    // next vertex, each whole-vector read's spare lane on the next source
    // vertex); the last one through the scalar kernel, which reads element by
    // element and gives the same bits, into a scratch vertex, so nothing is
    // read past the stream or written past count x stride bytes.
    const unsigned whole = vertexCount - 1;
    if (whole > 0)
        kernel(positions, positions + std::ptrdiff_t(stride) * whole, extras, matrix, destination, stride, tangents);
    const std::ptrdiff_t skip = std::ptrdiff_t(stride) * whole;
    std::uint8_t last[64 + 16];
    kScalarKernels[path.table][path.extraWords](positions + skip, positions + skip + stride, extras + skip, matrix,
                                                last, stride, tangents + skip);
    std::memcpy(destination + std::ptrdiff_t(outStride) * whole, last, std::size_t(outStride));
}

void TransformVerticesStrided(const StridedChannel& position, const StridedChannel& normal, const StridedChannel& color,
                              const StridedChannel& uv, const StridedChannel& uv2, const StridedChannel& tangent,
                              std::uint8_t* destination, const Matrix4x4f& matrix, unsigned vertexCount,
                              bool multiStream)
{
    TransformVerticesStridedWith(kVertexTransformWideKernels, position, normal, color, uv, uv2, tangent, destination,
                                 matrix, vertexCount, multiStream);
}
