/*
 * Transforms a batch of vertices and writes them interleaved as position, normal, colour, uv, uv2,
 * tangent; a channel with a null pointer takes no space. TransformVerticesStrided chooses between
 * two routes: a one-pass SSE kernel when FindPackedKernel accepts the source layout, else
 * TransformByChannel, which takes each channel with its own pointer and stride.
 * UsesOwnMatrixForDirections settles which matrix normals and tangents get, and the kernels are
 * tried only when that is the unscaled one. Both routes must keep the same field order and output
 * stride.
 */
#include "Runtime/GfxDevice/TransformVertices.h"

#include <xmmintrin.h>

#include <cmath>
#include <cstring>

namespace
{
// Copies bytes bytes of each vertex from a strided source into the packed destination.
template <int kBytes>
void CopyStrided(const StridedChannel& source, std::uint8_t* destination, int destinationStride, unsigned count)
{
    const std::uint8_t* from = static_cast<const std::uint8_t*>(source.pointer);
    for (unsigned i = 0; i < count; ++i, from += source.stride, destination += destinationStride)
        std::memcpy(destination, from, kBytes);
}

// The kernels' path keeps the matrix's 3x3 for directions; the general path
// divides it by the first column's length.
bool UsesOwnMatrixForDirections(bool normal, bool color, bool uv, bool uv2, bool tangent, bool multiStream)
{
    // Tested first, so colour and uv2 without uv take the divided matrix even in a single stream
    // with a normal and a tangent.
    if (color && uv2 && !uv)
        return false;
    // A tangent without a normal also takes the divided matrix, in one stream or several.
    if (tangent)
        return normal && !multiStream;
    return !multiStream;
}

// One pass per vertex for a single stream whose wanted channels follow each
// other in channel order: position, the normal right after it, the extras
// words (colour, uv, uv2) as one block, the tangent from its own pointer.
// Every vector is stored whole (16 bytes) and the next field overwrites the
// spare lane, so the last vertex is left to the caller.
template <bool kNormal, int kExtraWords, bool kTangent>
void TransformPacked(const std::uint8_t* position, const std::uint8_t* extras, const std::uint8_t* tangent, int stride,
                     const Matrix4x4f& m, std::uint8_t* out, int outStride, unsigned count)
{
    // The matrix is stored by columns, c3 being the translation. With c0 = (2, 0, 0), c3 = (10, 0,
    // 0) and the point (3, 0, 0), world x is 10 + 2 * 3 = 16.
    const __m128 c0 = _mm_loadu_ps(m.m_Data), c1 = _mm_loadu_ps(m.m_Data + 4), c2 = _mm_loadu_ps(m.m_Data + 8),
                 c3 = _mm_loadu_ps(m.m_Data + 12);
    // The three source pointers advance by one shared stride, which is why FindPackedKernel turns
    // down channels with another stride.
    for (unsigned i = 0; i < count; ++i, position += stride, extras += stride, tangent += stride, out += outStride)
    {
        const float* p = reinterpret_cast<const float*>(position);
        const __m128 world = _mm_add_ps(_mm_add_ps(_mm_add_ps(c3, _mm_mul_ps(c0, _mm_set1_ps(p[0]))),
                                                   _mm_mul_ps(c1, _mm_set1_ps(p[1]))),
                                        _mm_mul_ps(c2, _mm_set1_ps(p[2])));
        // This store covers 16 bytes but the position owns 12. The other 4 fall on the next field,
        // or on the next vertex when only positions are written, so fields and vertices must be
        // written in ascending order.
        _mm_storeu_ps(reinterpret_cast<float*>(out), world);
        std::uint8_t* field = out + 12;
        if (kNormal)
        {
            // The normal is read as floats 3 to 5 after the position, so it has no pointer of its
            // own. c3 is left out because a translation must not move a direction; the result is
            // not normalised.
            const __m128 normal = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(p[3])), _mm_mul_ps(c1, _mm_set1_ps(p[4]))),
                                             _mm_mul_ps(c2, _mm_set1_ps(p[5])));
            _mm_storeu_ps(reinterpret_cast<float*>(field), normal);
            field += 12;
        }
        if (kExtraWords > 0)
        {
            // The extras are copied unchanged and at their exact size, so they also overwrite the
            // spare lane of the vector before them.
            std::memcpy(field, extras, kExtraWords * 4);
            field += kExtraWords * 4;
        }
        if (kTangent)
        {
            const float* t = reinterpret_cast<const float*>(tangent);
            const __m128 direction = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(t[0])), _mm_mul_ps(c1, _mm_set1_ps(t[1]))),
                                                _mm_mul_ps(c2, _mm_set1_ps(t[2])));
            _mm_storeu_ps(reinterpret_cast<float*>(field), direction);
            // The store above put a computed value in the fourth lane. Copying the source w has to
            // come after it, or the sign would be lost.
            std::memcpy(field + 12, t + 3, 4);
        }
    }
}

using PackedKernel = void (*)(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, int, const Matrix4x4f&,
                              std::uint8_t*, int, unsigned);

// Turns a run-time word count into a kernel compiled for that count. The count indexes the table
// directly, so it must be 0 to 5: colour adds 1 word and uv and uv2 add 2 each, which gives 5 for
// all three.
template <bool kNormal, bool kTangent>
PackedKernel PackedKernelFor(int extraWords)
{
    static const PackedKernel kKernels[6] = {
        &TransformPacked<kNormal, 0, kTangent>, &TransformPacked<kNormal, 1, kTangent>,
        &TransformPacked<kNormal, 2, kTangent>, &TransformPacked<kNormal, 3, kTangent>,
        &TransformPacked<kNormal, 4, kTangent>, &TransformPacked<kNormal, 5, kTangent>};
    return kKernels[extraWords];
}

// Divides all three direction columns by the length of the first, which removes a uniform scale
// but keeps the ratios of a non-uniform one: column lengths 2, 4, 2 become 1, 2, 1. The
// translation column is left alone.
Matrix4x4f DirectionMatrix(const Matrix4x4f& matrix)
{
    const float length = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
    Matrix4x4f result = matrix;
    // A first column of almost no length would make the inverse huge or infinite, so the matrix is
    // then returned unchanged.
    if (length > 1e-6f)
    {
        const float inverse = 1.0f / length;
        for (int column = 0; column < 3; ++column)
            for (int row = 0; row < 3; ++row)
                result.Get(row, column) *= inverse;
    }
    return result;
}
} // namespace

namespace
{
// Channel by channel through the strided kernels; any layout.
void TransformByChannel(const StridedChannel& position, const StridedChannel& normal, const StridedChannel& color,
                        const StridedChannel& uv, const StridedChannel& uv2, const StridedChannel& tangent,
                        std::uint8_t* destination, const Matrix4x4f& matrix, unsigned vertexCount, bool multiStream)
{
    const bool hasNormal = normal.pointer != nullptr, hasColor = color.pointer != nullptr;
    const bool hasUV = uv.pointer != nullptr, hasUV2 = uv2.pointer != nullptr, hasTangent = tangent.pointer != nullptr;
    // The output stride is the sum of the channels present: position, normal and uv give 12 + 12 +
    // 8 = 32 bytes.
    const int stride = 12 + (hasNormal ? 12 : 0) + (hasColor ? 4 : 0) + (hasUV ? 8 : 0) + (hasUV2 ? 8 : 0) +
                       (hasTangent ? 16 : 0);
    const Matrix4x4f directions =
        UsesOwnMatrixForDirections(hasNormal, hasColor, hasUV, hasUV2, hasTangent, multiStream) ? matrix
                                                                                              : DirectionMatrix(matrix);
    // Marks the current field inside the first vertex. Each block below moves it by the size it
    // wrote, so a new channel must be added both here and to the stride.
    std::uint8_t* out = destination;
    TransformPoints3x4Strided(matrix, position.pointer, size_t(position.stride), out, size_t(stride), vertexCount);
    out += 12;
    if (hasNormal)
    {
        TransformDirectionsStrided(directions, normal.pointer, size_t(normal.stride), out, size_t(stride), vertexCount);
        out += 12;
    }
    if (hasColor)
    {
        CopyStrided<4>(color, out, stride, vertexCount);
        out += 4;
    }
    if (hasUV)
    {
        CopyStrided<8>(uv, out, stride, vertexCount);
        out += 8;
    }
    if (hasUV2)
    {
        CopyStrided<8>(uv2, out, stride, vertexCount);
        out += 8;
    }
    if (hasTangent)
    {
        // xyz as a direction, w (the binormal sign) as it is.
        TransformDirectionsStrided(directions, tangent.pointer, size_t(tangent.stride), out, size_t(stride),
                                   vertexCount);
        // w lies 12 bytes into the tangent on both sides, but the source steps by its own stride
        // and the output by the interleaved one.
        const std::uint8_t* from = static_cast<const std::uint8_t*>(tangent.pointer) + 12;
        std::uint8_t* to = out + 12;
        for (unsigned i = 0; i < vertexCount; ++i, from += tangent.stride, to += stride)
            std::memcpy(to, from, 4);
    }
}

// The packed kernel fits when every wanted channel shares the position's
// stride and lies where the one-stream layout puts it.
PackedKernel FindPackedKernel(const StridedChannel& position, const StridedChannel& normal, const StridedChannel& color,
                              const StridedChannel& uv, const StridedChannel& uv2, const StridedChannel& tangent,
                              const std::uint8_t*& outExtras, int& outExtraWords)
{
    const std::uint8_t* base = static_cast<const std::uint8_t*>(position.pointer);
    // An absent channel fits anywhere; a present one needs both the expected address and the
    // position's stride.
    const auto at = [&](const StridedChannel& channel, const std::uint8_t* expected) {
        return channel.pointer == nullptr || (channel.pointer == expected && channel.stride == position.stride);
    };
    // The normal must start 12 bytes after the position because the kernel reads it through the
    // position pointer. The tangent has its own pointer, so only its stride matters.
    if (!at(normal, base + 12) || (tangent.pointer != nullptr && tangent.stride != position.stride))
        return nullptr;
    const StridedChannel* extras[3] = {&color, &uv, &uv2};
    const int words[3] = {1, 2, 2};
    outExtras = nullptr;
    outExtraWords = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (extras[i]->pointer == nullptr)
            continue;
        // The first extra present sets the start of the block, wherever it lies, and the later
        // ones must follow without a gap. With uv first at base + 24, two words are counted and
        // uv2 must be at base + 32.
        if (outExtras == nullptr)
            outExtras = static_cast<const std::uint8_t*>(extras[i]->pointer);
        if (!at(*extras[i], outExtras + outExtraWords * 4))
            return nullptr;
        outExtraWords += words[i];
    }
    // With no extras the kernel still advances this pointer, so it gets a real address; nothing is
    // read through it at zero words.
    if (outExtras == nullptr)
        outExtras = base;
    const bool hasNormal = normal.pointer != nullptr, hasTangent = tangent.pointer != nullptr;
    if (hasTangent)
        return hasNormal ? PackedKernelFor<true, true>(outExtraWords) : PackedKernelFor<false, true>(outExtraWords);
    return hasNormal ? PackedKernelFor<true, false>(outExtraWords) : PackedKernelFor<false, false>(outExtraWords);
}
} // namespace

void TransformVerticesStrided(const StridedChannel& position, const StridedChannel& normal,
                              const StridedChannel& color, const StridedChannel& uv, const StridedChannel& uv2,
                              const StridedChannel& tangent, std::uint8_t* destination, const Matrix4x4f& matrix,
                              unsigned vertexCount, bool multiStream)
{
    // Leaves the destination untouched. The zero test also protects vertexCount - 1 below, which
    // would wrap around to a huge unsigned count.
    if (vertexCount == 0 || position.pointer == nullptr)
        return;
    const bool hasNormal = normal.pointer != nullptr, hasTangent = tangent.pointer != nullptr;
    const bool ownMatrix = UsesOwnMatrixForDirections(hasNormal, color.pointer != nullptr, uv.pointer != nullptr,
                                                      uv2.pointer != nullptr, hasTangent, multiStream);
    const std::uint8_t* extras = nullptr;
    int extraWords = 0;
    // The kernels apply the matrix they are given to positions and directions alike, so they
    // cannot serve a case that needs DirectionMatrix.
    const PackedKernel kernel =
        ownMatrix && !multiStream ? FindPackedKernel(position, normal, color, uv, uv2, tangent, extras, extraWords) : nullptr;
    if (kernel == nullptr)
    {
        TransformByChannel(position, normal, color, uv, uv2, tangent, destination, matrix, vertexCount, multiStream);
        return;
    }
    // Must equal the bytes the chosen kernel writes per vertex: normal, colour, uv and tangent
    // give 12 + 12 + 3 * 4 + 16 = 52.
    const int outStride = 12 + (hasNormal ? 12 : 0) + extraWords * 4 + (hasTangent ? 16 : 0);
    const std::uint8_t* positions = static_cast<const std::uint8_t*>(position.pointer);
    // Without tangents the positions fill in, since the kernel advances the pointer but does not
    // read it.
    const std::uint8_t* tangents = hasTangent ? static_cast<const std::uint8_t*>(tangent.pointer) : positions;
    const unsigned packed = vertexCount - 1;
    // For a single vertex packed is 0, so this call writes nothing and the scratch path does all
    // the work.
    kernel(positions, extras, tangents, position.stride, matrix, destination, outStride, packed);
    // The last vertex goes through a scratch vertex, so nothing is written past the destination.
    alignas(16) std::uint8_t last[64 + 16];
    // The largest vertex is 12 + 12 + 20 + 16 = 60 bytes. The scratch holds 80, which leaves room
    // for the 4 bytes a trailing position or normal store writes beyond its field.
    const size_t skip = size_t(position.stride) * packed;
    kernel(positions + skip, extras + skip, tangents + skip, position.stride, matrix, last, outStride, 1);
    std::memcpy(destination + size_t(outStride) * packed, last, size_t(outStride));
}
