#pragma once
// 4x4 float matrix, column-major: element (row r, column c) at index r + 4c.
// Matrices act on column vectors: a point p becomes M x (p, 1), and M x N
// applies N first. The translation is elements 12, 13, 14.
//
// Sections: the type (construction, in-place changes, queries); kernels on
// raw matrices (multiply, copy, transpose, inverses, comparison); strided
// point and direction transforms.

#include <cstddef>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"

// ---- The type -----------------------------------------------------------------
// Results of Matrix4x4f::ComputeScaleType.
enum MatrixScaleType
{
    kMatrixNoScale = 0,
    kMatrixUniformScale = 1,
    kMatrixNonUniformScale = 2,
};

class Matrix4x4f
{
public:
    float m_Data[16];

    // The identity.
    Matrix4x4f() { SetIdentity(); }
    explicit Matrix4x4f(const float data[16]);
    explicit Matrix4x4f(const Matrix3f& m) { FromMatrix3x3(m); }

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetAxisX() const { return Vector3f(m_Data[0], m_Data[1], m_Data[2]); }
    Vector3f GetAxisY() const { return Vector3f(m_Data[4], m_Data[5], m_Data[6]); }
    Vector3f GetAxisZ() const { return Vector3f(m_Data[8], m_Data[9], m_Data[10]); }
    Vector3f GetPosition() const { return Vector3f(m_Data[12], m_Data[13], m_Data[14]); }
    void SetPosition(const Vector3f& v)
    {
        m_Data[12] = v.x;
        m_Data[13] = v.y;
        m_Data[14] = v.z;
    }
    Vector4f GetRow(int row) const { return Vector4f(m_Data[row], m_Data[row + 4], m_Data[row + 8], m_Data[row + 12]); }
    Vector4f GetColumn(int column) const { return Vector4f(&m_Data[column * 4]); }

    // Construction: each overwrites all 16 elements.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetZero();
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR for a unit quaternion.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // Vertical field of view in degrees. Clip-space w = -z (element (3,3) is 0).
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotanHalfFov, float zNear, float zFar);
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Rows 0..2 are the axes: the inverse of an orthonormal basis.
    Matrix4x4f& SetOrthoNormalBasisInverse(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    Matrix4x4f& SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& x, const Vector3f& y,
                                               const Vector3f& z);
    Matrix4x4f& FromMatrix3x3(const Matrix3f& m);

    // In-place changes.
    // M = M x S(scale).
    Matrix4x4f& Scale(const Vector3f& scale);
    // M = M x T(translation).
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& Transpose();
    // M = M x n; n may be this matrix.
    Matrix4x4f& MultiplyInPlace(const Matrix4x4f& n);

    // Queries.
    // The full determinant, summed in double precision.
    double GetDeterminant() const;
    // kMatrixNoScale, kMatrixUniformScale (outScale = the scale) or
    // kMatrixNonUniformScale, from the lengths of the three axes.
    int ComputeScaleType(float& outUniformScale, float tolerance) const;

    Vector3f MultiplyPoint3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z + m_Data[12],
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z + m_Data[13],
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z + m_Data[14]);
    }
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
};
static_assert(sizeof(Matrix4x4f) == 64, "Matrix4x4f is shared with the script layout");

// ---- Kernels on raw matrices (16 floats each) ---------------------------------
// out = a x b. Every input is read before out is written, so out may alias.
void MultiplyMatrices4x4(const float* a, const float* b, float* out);
inline void MultiplyMatrices4x4(const Matrix4x4f* a, const Matrix4x4f* b, Matrix4x4f* out)
{
    MultiplyMatrices4x4(a->m_Data, b->m_Data, out->m_Data);
}
// The upper 3x4 of a x b for two affine matrices; out's bottom row is 0, 0, 0, 1.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out);
void CopyMatrix4x4(const float* src, float* dst);
// dst may be src.
void TransposeMatrix4x4(const float* src, float* dst);
inline void TransposeMatrix4x4(const Matrix4x4f* src, Matrix4x4f* dst)
{
    TransposeMatrix4x4(src->m_Data, dst->m_Data);
}

// General inverse; false and all zeros when singular. out may be in.
bool InvertMatrix4x4_Full(const float* in, float* out);
// Inverse of an affine matrix (bottom row 0, 0, 0, 1); false and all zeros
// when the upper 3x3's determinant squared is below 1e-25. out may be in.
bool InvertMatrix4x4_General3D(const float* in, float* out);

// True when every element differs by strictly less than tolerance.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance = 1e-5f);

// ---- Strided transforms ------------------------------------------------------------
// Strides are in bytes; input and output may be the same stream.
void TransformPoints3x4Strided(const Matrix4x4f& m, const void* input, size_t inputStride, void* output,
                               size_t outputStride, size_t count);
void TransformDirections(const Matrix4x4f& m, const Vector3f* input, Vector3f* output, size_t count);
void TransformDirectionsStrided(const Matrix4x4f& m, const void* input, size_t inputStride, void* output,
                                size_t outputStride, size_t count);
