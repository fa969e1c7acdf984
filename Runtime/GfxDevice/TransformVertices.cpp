#include "Runtime/GfxDevice/TransformVertices.h"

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
    if (color && uv2 && !uv)
        return false;
    if (tangent)
        return normal && !multiStream;
    return !multiStream;
}

Matrix4x4f DirectionMatrix(const Matrix4x4f& matrix)
{
    const float length = std::sqrt(matrix[0] * matrix[0] + matrix[1] * matrix[1] + matrix[2] * matrix[2]);
    Matrix4x4f result = matrix;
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

void TransformVerticesStrided(const StridedChannel& position, const StridedChannel& normal,
                              const StridedChannel& color, const StridedChannel& uv, const StridedChannel& uv2,
                              const StridedChannel& tangent, std::uint8_t* destination, const Matrix4x4f& matrix,
                              unsigned vertexCount, bool multiStream)
{
    if (vertexCount == 0 || position.pointer == nullptr)
        return;
    const bool hasNormal = normal.pointer != nullptr, hasColor = color.pointer != nullptr;
    const bool hasUV = uv.pointer != nullptr, hasUV2 = uv2.pointer != nullptr, hasTangent = tangent.pointer != nullptr;
    const int stride = 12 + (hasNormal ? 12 : 0) + (hasColor ? 4 : 0) + (hasUV ? 8 : 0) + (hasUV2 ? 8 : 0) +
                       (hasTangent ? 16 : 0);
    const Matrix4x4f directions =
        UsesOwnMatrixForDirections(hasNormal, hasColor, hasUV, hasUV2, hasTangent, multiStream) ? matrix
                                                                                              : DirectionMatrix(matrix);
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
        const std::uint8_t* from = static_cast<const std::uint8_t*>(tangent.pointer) + 12;
        std::uint8_t* to = out + 12;
        for (unsigned i = 0; i < vertexCount; ++i, from += tangent.stride, to += stride)
            std::memcpy(to, from, 4);
    }
}
