// One mesh particle's vertices: the chunk's layout, the plain loop, and the
// vector (SSE2), wide (AVX) and widest (AVX-512) kernels that give its bits
// faster.
//
// Sections: the layout; the plain loop; the vector kernels; the wide
// kernels; the widest kernels; the writers.
#include "Runtime/Graphics/ParticleSystem/MeshParticles.h"

#include <cstddef>
#include <cstring>

#include "Runtime/Math/ProcessorFeatures.h"
#include "Runtime/Utilities/LogAssert.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#define OVANA_MESH_VERTICES_SSE2 1
#else
#define OVANA_MESH_VERTICES_SSE2 0
#endif

// The wide kernels are built for AVX alone and chosen at run time.
#if OVANA_MESH_VERTICES_SSE2 && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#include <immintrin.h>
#define OVANA_MESH_VERTICES_AVX 1
#else
#define OVANA_MESH_VERTICES_AVX 0
#endif

// ---- The layout ------------------------------------------------------------------------------------
namespace
{
const uint32_t kNormalBit = 1u << kShaderChannelNormal;
const uint32_t kTangentBit = 1u << kShaderChannelTangent;
const uint32_t kBaseChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
} // namespace

uint32_t MeshParticleNormalTangentMask(uint32_t requestedChannels)
{
    uint32_t mask = requestedChannels & (kNormalBit | kTangentBit);
    if (mask & kTangentBit)
        mask |= kNormalBit;
    return mask;
}

uint32_t MeshParticleChannelMask(uint32_t normalTangentMask) { return kBaseChannels | normalTangentMask; }

uint32_t MeshParticleVertexStride(uint32_t normalTangentMask)
{
    uint32_t stride = 12 + 4 + 8;
    if (normalTangentMask & kNormalBit)
        stride += 12;
    if (normalTangentMask & kTangentBit)
        stride += 16;
    return stride;
}

// ---- The plain loop ---------------------------------------------------------------------------------
namespace
{
inline ColorRGBA8 TintByParticle(ColorRGBA8 mesh, ColorRGBA8 particle)
{
    return ColorRGBA8(uint8_t(((1u + mesh.r) * particle.r) >> 8), uint8_t(((1u + mesh.g) * particle.g) >> 8),
                      uint8_t(((1u + mesh.b) * particle.b) >> 8), uint8_t(((1u + mesh.a) * particle.a) >> 8));
}

// The vertex layout of a chunk: position, normal, colour, uv, tangent, each
// present by the mask, in channel order, as 32-bit words. The words go
// straight to the chunk through a pointer that aliases nothing: through a
// byte pointer every store would make the compiler read the matrices and
// readers again, and a vertex gathered on the stack first would be read
// back before its stores had landed.
// The 3 x 4 part of a matrix, held in locals.
struct Affine
{
    float m0, m1, m2, m4, m5, m6, m8, m9, m10, m12, m13, m14;
    explicit Affine(const Matrix4x4f& m)
        : m0(m.m_Data[0]), m1(m.m_Data[1]), m2(m.m_Data[2]), m4(m.m_Data[4]), m5(m.m_Data[5]), m6(m.m_Data[6]),
          m8(m.m_Data[8]), m9(m.m_Data[9]), m10(m.m_Data[10]), m12(m.m_Data[12]), m13(m.m_Data[13]),
          m14(m.m_Data[14])
    {
    }
    void Point(const float p[3], float out[3]) const
    {
        out[0] = m0 * p[0] + m4 * p[1] + m8 * p[2] + m12;
        out[1] = m1 * p[0] + m5 * p[1] + m9 * p[2] + m13;
        out[2] = m2 * p[0] + m6 * p[1] + m10 * p[2] + m14;
    }
    void Vector(const float v[3], float out[3]) const
    {
        out[0] = m0 * v[0] + m4 * v[1] + m8 * v[2];
        out[1] = m1 * v[0] + m5 * v[1] + m9 * v[2];
        out[2] = m2 * v[0] + m6 * v[1] + m10 * v[2];
    }
};

template <bool WithNormal, bool WithTangent>
void WriteVerticesPlain(const MeshSource& mesh, ColorRGBA8 particleColor, const Matrix4x4f& model,
                        const Matrix4x4f& rotation, uint8_t* out)
{
    const Affine m(model);
    const Affine r(rotation);
    const uint8_t* position = mesh.positions.pointer;
    const uint8_t* normal = mesh.normals.pointer;
    const uint8_t* tangent = mesh.tangents.pointer;
    const uint8_t* color = mesh.colors.pointer;
    const uint8_t* uv = mesh.uvs.pointer;
    const int positionStride = mesh.positions.stride, normalStride = mesh.normals.stride;
    const int tangentStride = mesh.tangents.stride, colorStride = mesh.colors.stride, uvStride = mesh.uvs.stride;
    // A mesh without colours tints every vertex alike.
    ColorRGBA8 constant;
    std::memcpy(&constant, color, sizeof(constant));
    const uint32_t constantColor = TintByParticle(constant, particleColor).GetUInt32();
    const int colorWord = WithNormal ? 6 : 3;
    const int words = colorWord + 3 + (WithTangent ? 4 : 0);
    float* __restrict o = reinterpret_cast<float*>(out);
    const uint32_t count = mesh.vertexCount;
    for (uint32_t v = 0; v < count; ++v, o += words)
    {
        float p[3];
        std::memcpy(p, position, sizeof(p));
        m.Point(p, o);
        if constexpr (WithNormal)
        {
            float n[3];
            std::memcpy(n, normal, sizeof(n));
            r.Vector(n, o + 3);
        }
        uint32_t tinted = constantColor;
        if (colorStride != 0)
        {
            ColorRGBA8 c;
            std::memcpy(&c, color, sizeof(c));
            tinted = TintByParticle(c, particleColor).GetUInt32();
        }
        std::memcpy(o + colorWord, &tinted, sizeof(tinted));
        float t[2];
        std::memcpy(t, uv, sizeof(t));
        o[colorWord + 1] = t[0];
        o[colorWord + 2] = t[1];
        if constexpr (WithTangent)
        {
            float q[4];
            std::memcpy(q, tangent, sizeof(q));
            r.Vector(q, o + colorWord + 3);
            o[colorWord + 6] = q[3];
        }
        position += positionStride;
        normal += normalStride;
        tangent += tangentStride;
        color += colorStride;
        uv += uvStride;
    }
}

using VertexWriter = void (*)(const MeshSource&, ColorRGBA8, const Matrix4x4f&, const Matrix4x4f&, uint8_t*);

// By the mask's row: 0, 2 (normals), 34 (normals and tangents).
const VertexWriter kPlainWriters[3] = {&WriteVerticesPlain<false, false>, &WriteVerticesPlain<true, false>,
                                       &WriteVerticesPlain<true, true>};

// ---- The vector kernels -----------------------------------------------------------------------------
// The plain loop's sums lane for lane: ((c0 x + c1 y) + c2 z), plus c3 for
// a point. Each vertex's stores run in layout order, and a 16-byte store of
// a position or normal spills its fourth lane onto the next field of the
// same vertex, which the next store writes; so a call writes exactly its
// vertices, and the specialisation on the channels and on whether the mesh
// has colours leaves the loop no test but its end.
#if OVANA_MESH_VERTICES_SSE2
template <bool kNormal, bool kTangent>
struct VertexWords
{
    static constexpr int kColour = kNormal ? 6 : 3;
    static constexpr int kStride = 4 * (kColour + 3 + (kTangent ? 4 : 0));
};

inline float ReadFloat(const uint8_t* at)
{
    float value;
    std::memcpy(&value, at, 4);
    return value;
}

struct Columns
{
    __m128 c0, c1, c2, c3;
};

inline Columns ColumnsOf(const Matrix4x4f& m)
{
    return {_mm_loadu_ps(m.m_Data), _mm_loadu_ps(m.m_Data + 4), _mm_loadu_ps(m.m_Data + 8),
            _mm_loadu_ps(m.m_Data + 12)};
}

inline __m128 DirectionOf(const Columns& M, const uint8_t* in)
{
    return _mm_add_ps(
        _mm_add_ps(_mm_mul_ps(M.c0, _mm_set1_ps(ReadFloat(in))), _mm_mul_ps(M.c1, _mm_set1_ps(ReadFloat(in + 4)))),
        _mm_mul_ps(M.c2, _mm_set1_ps(ReadFloat(in + 8))));
}

inline __m128 PointOf(const Columns& M, const uint8_t* in) { return _mm_add_ps(DirectionOf(M, in), M.c3); }

// The tangent's direction with its own w (the binormal's sign) in the last lane.
inline __m128 TangentOf(const Columns& R, const uint8_t* in)
{
    const __m128 t = _mm_loadu_ps(reinterpret_cast<const float*>(in));
    const __m128 direction = DirectionOf(R, in);
    return _mm_shuffle_ps(direction, _mm_unpackhi_ps(direction, t), _MM_SHUFFLE(3, 0, 1, 0));
}

// ((1 + mesh) x particle) >> 8 per channel in 16-bit lanes, where 256 x 255 fits.
struct Tint
{
    __m128i particle;
    explicit Tint(ColorRGBA8 color)
        : particle(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int(color.GetUInt32())), _mm_setzero_si128()))
    {
    }
    uint32_t Of(const uint8_t* meshColor) const
    {
        uint32_t word;
        std::memcpy(&word, meshColor, 4);
        __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(word)), _mm_setzero_si128());
        c = _mm_srli_epi16(_mm_mullo_epi16(_mm_add_epi16(c, _mm_set1_epi16(1)), particle), 8);
        return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
    }
};

// The readers' pointers and strides, in locals.
struct Readers
{
    const uint8_t *position, *normal, *tangent, *color, *uv;
    std::ptrdiff_t positionStride, normalStride, tangentStride, colorStride, uvStride;
    explicit Readers(const MeshSource& mesh)
        : position(mesh.positions.pointer), normal(mesh.normals.pointer), tangent(mesh.tangents.pointer),
          color(mesh.colors.pointer), uv(mesh.uvs.pointer), positionStride(mesh.positions.stride),
          normalStride(mesh.normals.stride), tangentStride(mesh.tangents.stride), colorStride(mesh.colors.stride),
          uvStride(mesh.uvs.stride)
    {
    }
    void Step(bool normals, bool tangents, bool colors)
    {
        position += positionStride;
        if (normals)
            normal += normalStride;
        if (tangents)
            tangent += tangentStride;
        if (colors)
            color += colorStride;
        uv += uvStride;
    }
};

// What follows the position and normal: colour, uv, tangent.
template <bool kNormal, bool kTangent, bool kColors>
inline void StoreColourOn(uint8_t* out, const Readers& in, const Tint& tint, uint32_t constantColor,
                          const Columns& R)
{
    constexpr int kColour = VertexWords<kNormal, kTangent>::kColour * 4;
    const uint32_t color = kColors ? tint.Of(in.color) : constantColor;
    std::memcpy(out + kColour, &color, 4);
    std::memcpy(out + kColour + 4, in.uv, 8);
    if (kTangent)
        _mm_storeu_ps(reinterpret_cast<float*>(out + kColour + 12), TangentOf(R, in.tangent));
}

template <bool kNormal, bool kTangent, bool kColors>
inline void StoreVertexVector(uint8_t* out, const Readers& in, const Columns& M, const Columns& R, const Tint& tint,
                              uint32_t constantColor)
{
    _mm_storeu_ps(reinterpret_cast<float*>(out), PointOf(M, in.position));
    if (kNormal)
        _mm_storeu_ps(reinterpret_cast<float*>(out + 12), DirectionOf(R, in.normal));
    StoreColourOn<kNormal, kTangent, kColors>(out, in, tint, constantColor, R);
}

template <bool kNormal, bool kTangent, bool kColors>
void WriteVerticesVector(const MeshSource& mesh, ColorRGBA8 particleColor, const Matrix4x4f& model,
                         const Matrix4x4f& rotation, uint8_t* out)
{
    const Columns M = ColumnsOf(model), R = ColumnsOf(rotation);
    const Tint tint(particleColor);
    Readers in(mesh);
    const uint32_t constantColor = tint.Of(in.color);
    for (uint32_t v = 0; v < mesh.vertexCount; ++v, out += VertexWords<kNormal, kTangent>::kStride)
    {
        StoreVertexVector<kNormal, kTangent, kColors>(out, in, M, R, tint, constantColor);
        in.Step(kNormal, kTangent, kColors);
    }
}

// By the mask's row, then without and with vertex colours.
const VertexWriter kVectorWriters[3][2] = {
    {&WriteVerticesVector<false, false, false>, &WriteVerticesVector<false, false, true>},
    {&WriteVerticesVector<true, false, false>, &WriteVerticesVector<true, false, true>},
    {&WriteVerticesVector<true, true, false>, &WriteVerticesVector<true, true, true>},
};
#else
const VertexWriter kVectorWriters[3][2] = {
    {kPlainWriters[0], kPlainWriters[0]}, {kPlainWriters[1], kPlainWriters[1]}, {kPlainWriters[2], kPlainWriters[2]}};
#endif

// ---- The wide kernels -------------------------------------------------------------------------------
// Two 3-vectors in the halves of one 256-bit vector, each half with its own
// columns, so one splat, one product and one sum serve both: a vertex's
// position and normal (the normal's half adds -0 where the position's adds
// the translation: -0 + x is x for every x, -0 included), or, without
// normals, the positions of two vertices. Each half is read as 16 bytes, 4
// past its vector: within the stream for every vertex but the last, which
// the vector kernel writes with reads of exactly its bytes.
#if OVANA_MESH_VERTICES_AVX
struct PairColumns
{
    __m256 c0, c1, c2, c3;
};

__attribute__((target("avx"))) inline PairColumns PairColumnsOf(const Columns& low, const Columns& high,
                                                                __m128 highOffset)
{
    return {_mm256_set_m128(high.c0, low.c0), _mm256_set_m128(high.c1, low.c1), _mm256_set_m128(high.c2, low.c2),
            _mm256_set_m128(highOffset, low.c3)};
}

__attribute__((target("avx"))) inline __m256 PairSum(const PairColumns& M, const uint8_t* low, const uint8_t* high)
{
    const __m256 in = _mm256_loadu2_m128(reinterpret_cast<const float*>(high), reinterpret_cast<const float*>(low));
    return _mm256_add_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(M.c0, _mm256_permute_ps(in, 0x00)),
                                                     _mm256_mul_ps(M.c1, _mm256_permute_ps(in, 0x55))),
                                       _mm256_mul_ps(M.c2, _mm256_permute_ps(in, 0xAA))),
                         M.c3);
}

// A vertex but the last, with its normal; steps the readers.
template <bool kTangent, bool kColors>
__attribute__((target("avx"))) inline void StorePositionAndNormalWide(uint8_t* out, Readers& in,
                                                                      const PairColumns& PN, const Columns& R,
                                                                      const Tint& tint, uint32_t constantColor)
{
    const __m256 world = PairSum(PN, in.position, in.normal);
    _mm_storeu_ps(reinterpret_cast<float*>(out), _mm256_castps256_ps128(world));
    _mm_storeu_ps(reinterpret_cast<float*>(out + 12), _mm256_extractf128_ps(world, 1));
    StoreColourOn<true, kTangent, kColors>(out, in, tint, constantColor, R);
    in.Step(true, kTangent, kColors);
}

template <bool kNormal, bool kTangent, bool kColors>
__attribute__((target("avx"))) void WriteVerticesWide(const MeshSource& mesh, ColorRGBA8 particleColor,
                                                      const Matrix4x4f& model, const Matrix4x4f& rotation,
                                                      uint8_t* out)
{
    constexpr int kStride = VertexWords<kNormal, kTangent>::kStride;
    const Columns M = ColumnsOf(model), R = ColumnsOf(rotation);
    const Tint tint(particleColor);
    Readers in(mesh);
    const uint32_t constantColor = tint.Of(in.color);
    const uint32_t count = mesh.vertexCount;
    uint32_t v = 0;
    if (kNormal)
    {
        const PairColumns PN = PairColumnsOf(M, R, _mm_set1_ps(-0.0f));
        // Two a step, so the loop's own steps and test count once for both.
        for (; v + 2 < count; v += 2, out += 2 * kStride)
        {
            StorePositionAndNormalWide<kTangent, kColors>(out, in, PN, R, tint, constantColor);
            StorePositionAndNormalWide<kTangent, kColors>(out + kStride, in, PN, R, tint, constantColor);
        }
        if (v + 1 < count)
        {
            StorePositionAndNormalWide<kTangent, kColors>(out, in, PN, R, tint, constantColor);
            ++v;
            out += kStride;
        }
    }
    else
    {
        // A pair while a vertex follows it, so the second's read stays in the stream.
        const PairColumns PP = PairColumnsOf(M, M, M.c3);
        for (; v + 2 < count; v += 2, out += 2 * kStride)
        {
            const __m256 world = PairSum(PP, in.position, in.position + in.positionStride);
            _mm_storeu_ps(reinterpret_cast<float*>(out), _mm256_castps256_ps128(world));
            StoreColourOn<kNormal, kTangent, kColors>(out, in, tint, constantColor, R);
            in.Step(kNormal, kTangent, kColors);
            _mm_storeu_ps(reinterpret_cast<float*>(out + kStride), _mm256_extractf128_ps(world, 1));
            StoreColourOn<kNormal, kTangent, kColors>(out + kStride, in, tint, constantColor, R);
            in.Step(kNormal, kTangent, kColors);
        }
    }
    for (; v < count; ++v, out += kStride)
    {
        StoreVertexVector<kNormal, kTangent, kColors>(out, in, M, R, tint, constantColor);
        in.Step(kNormal, kTangent, kColors);
    }
}

const VertexWriter kWideWriters[3][2] = {
    {&WriteVerticesWide<false, false, false>, &WriteVerticesWide<false, false, true>},
    {&WriteVerticesWide<true, false, false>, &WriteVerticesWide<true, false, true>},
    {&WriteVerticesWide<true, true, false>, &WriteVerticesWide<true, true, true>},
};

// ---- The widest kernels ------------------------------------------------------------------------------
// With normals, two vertices a step in one 512-bit vector (position and
// normal of each, as in the wide kernels), and their 72 bytes gathered by one
// two-source permute into a 64-byte store and an 8-byte one: a fifth of the
// wide kernels' stores, which bound them once the chunk is past the cache.
// Without normals, or with tangents, the wide kernels.
struct QuadColumns
{
    __m512 c0, c1, c2, c3;
};

__attribute__((target("avx512f"))) inline __m512 Twice(__m256 half)
{
    return _mm512_castpd_ps(_mm512_mask_broadcast_f64x4(_mm512_setzero_pd(), __mmask8(0xFF), _mm256_castps_pd(half)));
}

// The header's own forms leave their unused inputs undefined, which this
// compiler reports once inlined: these spell them defined.
template <int kLane>
__attribute__((target("avx512f"))) inline __m512 Splat512(__m512 v)
{
    return _mm512_maskz_permute_ps(__mmask16(0xFFFF), v, kLane);
}

template <bool kColors>
__attribute__((target("avx512f"))) inline void StoreTwoVerticesWidest(uint8_t* out, Readers& in, const QuadColumns& Q,
                                                                      __m512i gather, const Tint& tint,
                                                                      __m128 constantColors)
{
    const uint8_t* secondPosition = in.position + in.positionStride;
    const uint8_t* secondNormal = in.normal + in.normalStride;
    __m512 v = _mm512_zextps128_ps512(_mm_loadu_ps(reinterpret_cast<const float*>(in.position)));
    v = _mm512_insertf32x4(v, _mm_loadu_ps(reinterpret_cast<const float*>(in.normal)), 1);
    v = _mm512_insertf32x4(v, _mm_loadu_ps(reinterpret_cast<const float*>(secondPosition)), 2);
    v = _mm512_insertf32x4(v, _mm_loadu_ps(reinterpret_cast<const float*>(secondNormal)), 3);
    const __m512 world = _mm512_add_ps(_mm512_add_ps(_mm512_add_ps(_mm512_mul_ps(Q.c0, Splat512<0x00>(v)),
                                                                   _mm512_mul_ps(Q.c1, Splat512<0x55>(v))),
                                                     _mm512_mul_ps(Q.c2, Splat512<0xAA>(v))),
                                       Q.c3);
    // Lanes 0-3 of the second source: the two uvs; 4-5: the two colours.
    const __m128d uvs = _mm_loadh_pd(_mm_load_sd(reinterpret_cast<const double*>(in.uv)),
                                     reinterpret_cast<const double*>(in.uv + in.uvStride));
    __m128 colors = constantColors;
    if (kColors)
        colors = _mm_castsi128_ps(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(tint.Of(in.color))),
                                                     _mm_cvtsi32_si128(int(tint.Of(in.color + in.colorStride)))));
    const __m512 extras = _mm512_insertf32x4(_mm512_zextps128_ps512(_mm_castpd_ps(uvs)), colors, 1);
    _mm512_storeu_ps(reinterpret_cast<float*>(out), _mm512_permutex2var_ps(world, gather, extras));
    _mm_storeh_pd(reinterpret_cast<double*>(out + 64), uvs);
    in.Step(true, false, kColors);
    in.Step(true, false, kColors);
}

template <bool kColors>
__attribute__((target("avx512f"))) void WriteNormalVerticesWidest(const MeshSource& mesh, ColorRGBA8 particleColor,
                                                                  const Matrix4x4f& model, const Matrix4x4f& rotation,
                                                                  uint8_t* out)
{
    constexpr int kStride = VertexWords<true, false>::kStride;
    const Columns M = ColumnsOf(model), R = ColumnsOf(rotation);
    const Tint tint(particleColor);
    Readers in(mesh);
    const uint32_t constantColor = tint.Of(in.color);
    const PairColumns PN = PairColumnsOf(M, R, _mm_set1_ps(-0.0f));
    const QuadColumns Q{Twice(PN.c0), Twice(PN.c1), Twice(PN.c2), Twice(PN.c3)};
    // Position, normal, colour, uv of the first vertex, then of the second
    // but its uv (16 up picks from the second source).
    const __m512i gather = _mm512_setr_epi32(0, 1, 2, 4, 5, 6, 20, 16, 17, 8, 9, 10, 12, 13, 14, 21);
    const __m128 constantColors = _mm_castsi128_ps(_mm_set1_epi32(int(constantColor)));
    const uint32_t count = mesh.vertexCount;
    uint32_t v = 0;
    for (; v + 2 < count; v += 2, out += 2 * kStride)
        StoreTwoVerticesWidest<kColors>(out, in, Q, gather, tint, constantColors);
    if (v + 1 < count)
    {
        StorePositionAndNormalWide<false, kColors>(out, in, PN, R, tint, constantColor);
        ++v;
        out += kStride;
    }
    StoreVertexVector<true, false, kColors>(out, in, M, R, tint, constantColor);
}

const VertexWriter kWidestWriters[3][2] = {
    {kWideWriters[0][0], kWideWriters[0][1]},
    {&WriteNormalVerticesWidest<false>, &WriteNormalVerticesWidest<true>},
    {kWideWriters[2][0], kWideWriters[2][1]},
};

// The wide reads need the strides the layout of a vertex stream gives.
bool WideReadsFit(const MeshSource& mesh, bool normals)
{
    return mesh.positions.stride >= 12 && (!normals || mesh.normals.stride == 0 || mesh.normals.stride >= 12);
}
#else
const VertexWriter (&kWideWriters)[3][2] = kVectorWriters;
const VertexWriter (&kWidestWriters)[3][2] = kVectorWriters;
bool WideReadsFit(const MeshSource&, bool)
{
    return false;
}
#endif

int MaskRow(uint32_t normalTangentMask)
{
    switch (normalTangentMask)
    {
    case 0: return 0;
    case kNormalBit: return 1;
    case kNormalBit | kTangentBit: return 2;
    default: return -1;
    }
}
} // namespace

// ---- The writers ------------------------------------------------------------------------------------
bool WriteMeshVertices(uint32_t normalTangentMask, const MeshSource& mesh, ColorRGBA8 particleColor,
                       const Matrix4x4f& model, const Matrix4x4f& rotation, uint8_t* out)
{
    return WriteMeshVertices(normalTangentMask, mesh, particleColor, model, rotation, out, kMeshVertexWidestKernels);
}

bool WriteMeshVertices(uint32_t normalTangentMask, const MeshSource& mesh, ColorRGBA8 particleColor,
                       const Matrix4x4f& model, const Matrix4x4f& rotation, uint8_t* out, MeshVertexWriter writer)
{
    const int row = MaskRow(normalTangentMask);
    if (row < 0)
    {
        ErrorString("Invalid normalTangentMask");
        return false;
    }
    if (mesh.vertexCount == 0)
        return true;
    const int colors = mesh.colors.stride != 0 ? 1 : 0;
    VertexWriter write = kPlainWriters[row];
    if (writer == kMeshVertexWidestKernels && ProcessorRunsAvx512() && WideReadsFit(mesh, row > 0))
        write = kWidestWriters[row][colors];
    else if (writer >= kMeshVertexWideKernels && ProcessorRunsAvx() && WideReadsFit(mesh, row > 0))
        write = kWideWriters[row][colors];
    else if (writer != kMeshVertexPlainLoop)
        write = kVectorWriters[row][colors];
    write(mesh, particleColor, model, rotation, out);
    return true;
}
