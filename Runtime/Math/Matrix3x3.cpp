/*
 * Fills, multiplies, transposes and inverts 3x3 float matrices in place. The methods return the
 * matrix so that calls can be chained, except the two inversions, which return whether they
 * succeeded. Inversion has no solver of its own: it goes through the general 4x4 inverse and
 * copies the upper-left block back, even after a failure, so the old contents are lost either way.
 */
#include "Runtime/Math/Matrix3x3.h"

#include <cmath>
#include <utility>

#include "Runtime/Math/Matrix4x4.h"

Matrix3f& Matrix3f::FromMatrix4x4(const Matrix4x4f& m)
{
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

Matrix3f& Matrix3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3f& Matrix3f::SetZero()
{
    for (float& e : m_Data)
        e = 0.0f;
    return *this;
}

Matrix3f& Matrix3f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[4] = scale.y;
    m_Data[8] = scale.z;
    return *this;
}

// Rodrigues' formula, written column by column. A quarter turn about z has c = 0, s = 1, t = 1, so
// column 0 becomes (0, 1, 0): x turns towards y.
Matrix3f& Matrix3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float c = std::cos(angle);
    float s = std::sin(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;

    Get(0, 0) = t * x * x + c;
    Get(1, 0) = t * x * y + s * z;
    Get(2, 0) = t * x * z - s * y;

    Get(0, 1) = t * x * y - s * z;
    Get(1, 1) = t * y * y + c;
    Get(2, 1) = t * y * z + s * x;

    Get(0, 2) = t * x * z + s * y;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 2) = t * z * z + c;
    return *this;
}

Matrix3f& Matrix3f::MultiplyInPlace(const Matrix3f& n)
{
    // Both operands are copied because the loop overwrites elements that later sums still need, in
    // n as well when it is this matrix.
    Matrix3f a = *this;
    Matrix3f b = n;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = a.Get(row, 0) * b.Get(0, column) + a.Get(row, 1) * b.Get(1, column) +
                               a.Get(row, 2) * b.Get(2, column);
    return *this;
}

Matrix3f& Matrix3f::Transpose()
{
    std::swap(m_Data[1], m_Data[3]);
    std::swap(m_Data[2], m_Data[6]);
    std::swap(m_Data[5], m_Data[7]);
    return *this;
}

bool Matrix3f::Invert()
{
    Matrix4x4f embedded(*this);
    Matrix4x4f inverse;
    bool success = InvertMatrix4x4_Full(embedded.GetPtr(), inverse.GetPtr());
    FromMatrix4x4(inverse);
    return success;
}

bool Matrix3f::InvertTranspose()
{
    bool success = Invert();
    Transpose();
    return success;
}
