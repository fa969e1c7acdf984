#pragma once
// 3x3 float matrix, column-major: element (row r, column c) at index r + 3c.
// Matrices act on column vectors.

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3f
{
public:
    float m_Data[9];

    // The identity.
    Matrix3f() { SetIdentity(); }
    explicit Matrix3f(const Matrix4x4f& m) { FromMatrix4x4(m); }

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    Vector3f GetColumn(int column) const { return Vector3f(&m_Data[column * 3]); }
    void SetColumn(int column, const Vector3f& v)
    {
        m_Data[column * 3] = v.x;
        m_Data[column * 3 + 1] = v.y;
        m_Data[column * 3 + 2] = v.z;
    }

    // The upper-left 3x3 of m.
    Matrix3f& FromMatrix4x4(const Matrix4x4f& m);
    Matrix3f& SetIdentity();
    Matrix3f& SetZero();
    Matrix3f& SetScale(const Vector3f& scale);
    // Rotation by angle (radians) about axis, which must have length 1.
    Matrix3f& SetAxisAngle(const Vector3f& axis, float angle);

    // this = this x n; n may be this.
    Matrix3f& MultiplyInPlace(const Matrix3f& n);
    Matrix3f& Transpose();

    // Through the general 4x4 inverse; false and all zeros when singular.
    bool Invert();
    // Invert, then transpose: the normal matrix.
    bool InvertTranspose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    // The transpose times v (the inverse rotation for a rotation matrix).
    Vector3f MultiplyVector3Transpose(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[1] * v.y + m_Data[2] * v.z,
                        m_Data[3] * v.x + m_Data[4] * v.y + m_Data[5] * v.z,
                        m_Data[6] * v.x + m_Data[7] * v.y + m_Data[8] * v.z);
    }
};
static_assert(sizeof(Matrix3f) == 36, "Matrix3f is nine packed floats");
