// Matrix4x4f construction and queries; the kernels are in MatrixKernels.cpp.
//
// Sections: construction; in-place changes; determinant and scale type.

#include "Runtime/Math/Matrix4x4.h"

#include <cmath>
#include <cstring>

#include "Runtime/Math/FloatConstants.h"
#include "Runtime/Math/Rotation.h"

// ---- Construction -------------------------------------------------------------
Matrix4x4f::Matrix4x4f(const float data[16])
{
    // data must hold 16 floats already in column-major order; nothing is transposed here.
    std::memcpy(m_Data, data, sizeof(m_Data));
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& e : m_Data)
        e = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    SetZero();
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    SetPosition(translation);
    return *this;
}

// The result is T(position) x R(rotation): a point is rotated first, then moved.
Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    QuaternionToMatrix4x4(rotation, *this);
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    // Scaling column i by scale[i] multiplies by S(scale) on the right, so scale applies before
    // rotation and the translation column stays as it is.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    // For a unit quaternion the conjugate is the inverse rotation. Translate then multiplies on
    // the right, giving R^-1 x T(-position): a point is first moved back, then rotated back, the
    // reverse order of SetTR.
    QuaternionToMatrix4x4(Conjugate(rotation), *this);
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // Half the angle, from degrees to radians: fovy = 90 gives 45 / 360 of a full turn, pi / 4,
    // and a cotangent of 1.
    float halfAngle = (fovy * 0.5f / 360.0f) * kTwoPI;
    float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which writes the same cotangent to both x and y; only x is
    // then narrowed by the aspect ratio.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotanHalfFov, float zNear, float zFar)
{
    // Negative when zFar > zNear. The camera looks down -z, and depth maps to [-1, 1] after the
    // divide by w. With zNear = 1 and zFar = 3, elements (2, 2) and (2, 3) are -2 and -3: z = -1
    // gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    float depth = zNear - zFar;
    SetZero();
    Get(0, 0) = cotanHalfFov;
    Get(1, 1) = cotanHalfFov;
    Get(2, 2) = (zFar + zNear) / depth;
    Get(2, 3) = 2.0f * zNear * zFar / depth;
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Each axis is scaled to a length of 2 and shifted to centre on 0, with z negated. For zNear =
    // 1 and zFar = 3, z' = -z - 2, so z = -1 maps to -1 and z = -3 to 1. Opposite bounds must
    // differ, since their differences are divisors.
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(0, 3) = -(right + left) / (right - left);
    Get(1, 3) = -(top + bottom) / (top - bottom);
    Get(2, 3) = -(zFar + zNear) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    // The transpose of an orthonormal basis is its inverse, so writing the axes as rows is enough.
    // Axes that are not orthonormal would not give an inverse.
    SetIdentity();
    const Vector3f* rows[3] = {&x, &y, &z};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Get(row, column) = (*rows[row])[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x,
                                                       const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    const Vector3f* columns[3] = {&x, &y, &z};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = (*columns[column])[row];
    SetPosition(position);
    return *this;
}

Matrix4x4f& Matrix4x4f::FromMatrix3x3(const Matrix3f& m)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
    return *this;
}

// ---- In-place changes ---------------------------------------------------------------
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    // Runs over all four rows, unlike SetTRS, so the product also holds for a matrix whose bottom
    // row is not 0, 0, 0, 1.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            Get(row, column) *= scale[column];
    return *this;
}

Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    // Only column 3 changes, and it is built from columns 0 to 2, which stay untouched, so no
    // temporary is needed. The offset t is therefore measured along the matrix's own axes.
    for (int row = 0; row < 4; ++row)
        Get(row, 3) += Get(row, 0) * t.x + Get(row, 1) * t.y + Get(row, 2) * t.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    TransposeMatrix4x4(this, this);
    return *this;
}

Matrix4x4f& Matrix4x4f::MultiplyInPlace(const Matrix4x4f& n)
{
    Matrix4x4f product;
    MultiplyMatrices4x4(this, &n, &product);
    *this = product;
    return *this;
}

// ---- Determinant and scale type ------------------------------------------------
namespace
{
struct Permutation
{
    // Indexed by row: column[r] is the column whose element is taken from row r.
    int column[4];
    int sign;
};

// The 24 permutations of four columns in lexicographic order with their parity:
// the determinant is the signed sum of one element from each row and column.
const Permutation kPermutations[24] = {
    {{0, 1, 2, 3}, +1}, {{0, 1, 3, 2}, -1}, {{0, 2, 1, 3}, -1}, {{0, 2, 3, 1}, +1},
    {{0, 3, 1, 2}, +1}, {{0, 3, 2, 1}, -1}, {{1, 0, 2, 3}, -1}, {{1, 0, 3, 2}, +1},
    {{1, 2, 0, 3}, +1}, {{1, 2, 3, 0}, -1}, {{1, 3, 0, 2}, -1}, {{1, 3, 2, 0}, +1},
    {{2, 0, 1, 3}, +1}, {{2, 0, 3, 1}, -1}, {{2, 1, 0, 3}, -1}, {{2, 1, 3, 0}, +1},
    {{2, 3, 0, 1}, +1}, {{2, 3, 1, 0}, -1}, {{3, 0, 1, 2}, -1}, {{3, 0, 2, 1}, +1},
    {{3, 1, 0, 2}, +1}, {{3, 1, 2, 0}, -1}, {{3, 2, 0, 1}, -1}, {{3, 2, 1, 0}, +1},
};
} // namespace

double Matrix4x4f::GetDeterminant() const
{
    double sum = 0.0;
    for (const Permutation& p : kPermutations)
    {
        // Starting from the sign as a double keeps each multiplication in double precision. For
        // the identity only the first permutation avoids a zero factor, so the sum is 1.
        double product = p.sign;
        for (int row = 0; row < 4; ++row)
            product *= double(Get(row, p.column[row]));
        sum += product;
    }
    return sum;
}

int Matrix4x4f::ComputeScaleType(float& outUniformScale, float tolerance) const
{
    // Stays 1 unless the uniform case below replaces it, so callers get a defined value with every
    // result.
    outUniformScale = 1.0f;
    float lengths[3] = {Magnitude(GetAxisX()), Magnitude(GetAxisY()), Magnitude(GetAxisZ())};
    float minLength = lengths[0], maxLength = lengths[0];
    for (int i = 1; i < 3; ++i)
    {
        minLength = lengths[i] < minLength ? lengths[i] : minLength;
        maxLength = lengths[i] > maxLength ? lengths[i] : maxLength;
    }

    // Lengths carry no sign, so a mirrored axis of length 1 also counts as unscaled. Both bounds
    // are inclusive.
    if (double(minLength) >= 1.0 - double(tolerance) && double(maxLength) <= 1.0 + double(tolerance))
        return kMatrixNoScale;
    // Guards the division below; a collapsed axis is reported as non-uniform even if all three are
    // zero.
    if (minLength == 0.0f)
        return kMatrixNonUniformScale;
    // The ratio makes the tolerance relative to size. With tolerance 0.01, lengths 2, 2 and 2.01
    // give 1.005 and count as uniform, and the shortest length, 2, is reported.
    if (maxLength / minLength < 1.0f + tolerance)
    {
        outUniformScale = minLength;
        return kMatrixUniformScale;
    }
    return kMatrixNonUniformScale;
}
