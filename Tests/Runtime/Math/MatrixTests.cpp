/*
 * Checks the 4x4 and 3x3 matrices: building projections and transforms, multiplying, inverting,
 * classifying scale, and transforming arrays of vectors. Expected results come from hand-worked
 * elements, from plain scalar code in the helpers, or from an identity such as a matrix times its
 * inverse. A default Matrix4x4f is the identity, and many tests use it as the expected product.
 * Exact comparison is kept for cases where the rounding itself must match; elsewhere a tolerance
 * is given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rotation.h"

namespace
{
// Takes the elements in the order they are written on paper; going through Get keeps callers
// independent of the column-major storage.
Matrix4x4f FromRows(const float rows[4][4])
{
    Matrix4x4f m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Get(r, c) = rows[r][c];
    return m;
}

// No tolerance at all, though as float comparison goes, 0 equals -0 and a NaN element makes the
// matrices differ.
bool ExactlyEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

bool IsZero(const Matrix4x4f& m)
{
    for (int i = 0; i < 16; ++i)
        if (m[i] != 0.0f)
            return false;
    return true;
}

// A general matrix for products and inverses: rotation, scale and translation
// with a projective bottom row.
Matrix4x4f SampleMatrix()
{
    const float rows[4][4] = {{2, 0.5f, -1, 3}, {0.25f, 1.5f, 0.75f, -2}, {-0.5f, 1, 3, 1}, {0.1f, -0.2f, 0.3f, 1}};
    return FromRows(rows);
}

// The four terms are added from left to right. Float addition is not associative, so changing that
// order could alter the last bit and break the exact comparisons made with this result.
Matrix4x4f ScalarProduct(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c) +
                            a.Get(r, 3) * b.Get(3, c);
    return out;
}
} // namespace

TEST(Matrix4x4, ElementIsStoredColumnMajor)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(1, 2, 3));
    // Elements 12 to 14 are the fourth column, so row r, column c sits at index r + 4c.
    EXPECT_EQ(m[12], 1.0f);
    EXPECT_EQ(m[13], 2.0f);
    EXPECT_EQ(m[14], 3.0f);
    EXPECT_EQ(m.Get(0, 3), 1.0f);
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(1, 1, 1)), Vector3f(2, 3, 4));
}

TEST(Matrix4x4, PerspectiveElements)
{
    struct Case
    {
        int row, column;
        float value;
    };
    Matrix4x4f m;
    m.SetPerspective(90, 1, 1, 3);
    // With a 90 degree field of view the cotangent of the half angle is 1. For near 1 and far 3,
    // element (2,2) is -(3 + 1) / (3 - 1) = -2 and (2,3) is -2 x 3 x 1 / (3 - 1) = -3. Row 3 makes
    // w = -z, so z = -1 maps to -1 and z = -3 to 1.
    const Case cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, -2}, {2, 3, -3}, {3, 2, -1}, {3, 3, 0}, {0, 1, 0}, {0, 3, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(m.Get(c.row, c.column), c.value, 1e-6f) << c.row << "," << c.column;

    Matrix4x4f cotan;
    // Here the cotangent is passed directly, so it lands unchanged on both diagonal elements.
    cotan.SetPerspectiveCotan(2, 1, 3);
    EXPECT_EQ(cotan.Get(0, 0), 2.0f);
    EXPECT_EQ(cotan.Get(1, 1), 2.0f);
}

TEST(Matrix4x4, OrthoMapsBoxToUnitCube)
{
    Matrix4x4f m;
    m.SetOrtho(-2, 6, 1, 5, 1, 11);
    // The view looks down negative z: near 1 is the plane z = -1, which maps to -1, and far 11 is
    // z = -11, which maps to 1.
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(-2, 1, -1)), Vector3f(-1, -1, -1));
    EXPECT_EQ(m.MultiplyPoint3(Vector3f(6, 5, -11)), Vector3f(1, 1, 1));
    EXPECT_EQ(m.Get(3, 3), 1.0f);
}

TEST(Matrix4x4, TRSAndTRInverse)
{
    Quaternionf q = EulerToQuaternion(Vector3f(0.3f, 1.1f, -0.4f));
    Vector3f position(1, -2, 5);
    Matrix4x4f tr, inverse, product;
    tr.SetTR(position, q);
    inverse.SetTRInverse(position, q);
    MultiplyMatrices4x4(&tr, &inverse, &product);
    EXPECT_TRUE(CompareApproximately(product, Matrix4x4f(), 1e-5f));

    Matrix4x4f trs;
    trs.SetTRS(position, q, Vector3f(2, 3, 4));
    Matrix4x4f expected = tr;
    // Scaling on the right acts before the rotation and translation, so the position is left
    // unscaled and the result equals SetTRS.
    expected.Scale(Vector3f(2, 3, 4));
    EXPECT_TRUE(CompareApproximately(trs, expected, 1e-6f));
    EXPECT_EQ(trs.Get(3, 3), 1.0f);
}

TEST(Matrix4x4, TranslateAndScaleApplyOnTheRight)
{
    // A general matrix tells the two sides apart: multiplying by t on the left would give a
    // different result. Its projective bottom row also means all four rows have to be updated.
    Matrix4x4f m = SampleMatrix(), t, expected;
    t.SetTranslate(Vector3f(1, 2, 3));
    MultiplyMatrices4x4(&m, &t, &expected);
    m.Translate(Vector3f(1, 2, 3));
    EXPECT_TRUE(CompareApproximately(m, expected, 1e-5f));

    Matrix4x4f n = SampleMatrix(), s;
    s.SetScale(Vector3f(2, -1, 0.5f));
    MultiplyMatrices4x4(&n, &s, &expected);
    n.Scale(Vector3f(2, -1, 0.5f));
    EXPECT_TRUE(CompareApproximately(n, expected, 1e-6f));
}

TEST(Matrix4x4, MultiplyMatchesScalarProductExactlyAndAllowsAliasing)
{
    Matrix4x4f a = SampleMatrix(), b;
    b.SetTRS(Vector3f(3, 1, -2), EulerToQuaternion(Vector3f(0.7f, 0.2f, 1.3f)), Vector3f(1, 2, 0.5f));
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    Matrix4x4f expected = ScalarProduct(a, b);
    EXPECT_TRUE(ExactlyEqual(out, expected));

    // The destination is also the left operand, so results written too early would spoil elements
    // still to be read.
    Matrix4x4f inPlace = a;
    MultiplyMatrices4x4(&inPlace, &b, &inPlace);
    EXPECT_TRUE(ExactlyEqual(inPlace, expected));
    Matrix4x4f self = a;
    // Here both operands and the destination are one matrix, the strictest form of aliasing.
    self.MultiplyInPlace(self);
    EXPECT_TRUE(ExactlyEqual(self, ScalarProduct(a, a)));
}

TEST(Matrix4x4, MultiplyAffine3x4)
{
    Matrix4x4f a, b, out;
    a.SetTRS(Vector3f(1, 2, 3), EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f)), Vector3f(2, 2, 2));
    b.SetTR(Vector3f(-4, 5, 0.5f), EulerToQuaternion(Vector3f(1.0f, -0.5f, 0.25f)));
    // Both inputs have the bottom row 0, 0, 0, 1, so their product has it too, and the affine
    // version can be held to the full 4x4 product.
    MultiplyMatrices3x4(a, b, out);
    Matrix4x4f expected;
    MultiplyMatrices4x4(&a, &b, &expected);
    EXPECT_TRUE(CompareApproximately(out, expected, 1e-5f));
    EXPECT_EQ(out.Get(3, 0), 0.0f);
    EXPECT_EQ(out.Get(3, 3), 1.0f);
}

TEST(Matrix4x4, TransposeAndCopy)
{
    Matrix4x4f m = SampleMatrix(), t;
    TransposeMatrix4x4(&m, &t);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(t.Get(r, c), m.Get(c, r));
    Matrix4x4f inPlace = m;
    inPlace.Transpose();
    EXPECT_TRUE(ExactlyEqual(inPlace, t));

    Matrix4x4f copy;
    CopyMatrix4x4(m.GetPtr(), copy.GetPtr());
    EXPECT_TRUE(ExactlyEqual(copy, m));
}

TEST(Matrix4x4, FullInverse)
{
    Matrix4x4f zero;
    zero.SetZero();
    // The output starts non-zero, so the check below proves that a failed inversion writes zeros
    // and does not merely leave the output alone.
    Matrix4x4f out = SampleMatrix();
    EXPECT_FALSE(InvertMatrix4x4_Full(zero.GetPtr(), out.GetPtr()));
    EXPECT_TRUE(IsZero(out));

    // A rank-3 matrix: the fourth row repeats the first.
    const float singularRows[4][4] = {{1, 2, 3, 4}, {0, 1, 0, 0}, {0, 0, 1, 0}, {1, 2, 3, 4}};
    out = SampleMatrix();
    // The temporary matrix lives until the end of the full expression, so its pointer stays valid
    // during the call.
    EXPECT_FALSE(InvertMatrix4x4_Full(FromRows(singularRows).GetPtr(), out.GetPtr()));
    EXPECT_TRUE(IsZero(out));

    // The whole diagonal is zero, so an elimination without row exchanges would divide by zero at
    // once, although the matrix is invertible. The inverse of a permutation is its transpose,
    // which can be compared exactly.
    const float permutationRows[4][4] = {{0, 1, 0, 0}, {0, 0, 0, 1}, {1, 0, 0, 0}, {0, 0, 1, 0}};
    Matrix4x4f permutation = FromRows(permutationRows), transpose;
    TransposeMatrix4x4(&permutation, &transpose);
    ASSERT_TRUE(InvertMatrix4x4_Full(permutation.GetPtr(), out.GetPtr()));
    EXPECT_TRUE(ExactlyEqual(out, transpose));

    Matrix4x4f m = SampleMatrix(), inverse, product;
    ASSERT_TRUE(InvertMatrix4x4_Full(m.GetPtr(), inverse.GetPtr()));
    MultiplyMatrices4x4(&m, &inverse, &product);
    EXPECT_TRUE(CompareApproximately(product, Matrix4x4f(), 1e-5f));

    // Input and output may be the same matrix, and the result must then match the separate case
    // bit for bit.
    Matrix4x4f aliased = m;
    ASSERT_TRUE(InvertMatrix4x4_Full(aliased.GetPtr(), aliased.GetPtr()));
    EXPECT_TRUE(ExactlyEqual(aliased, inverse));
}

TEST(Matrix4x4, AffineInverseThreshold)
{
    struct Case
    {
        float axisScale;
        bool invertible;
    };
    // The determinant here equals axisScale. The cut-off lies somewhere between 1e-13 and 1e-6, so
    // a small but usable scale is still inverted.
    const Case cases[] = {{1e-13f, false}, {1e-6f, true}, {1.0f, true}, {0.0f, false}};
    for (const Case& c : cases)
    {
        Matrix4x4f m, out = SampleMatrix();
        m.SetScale(Vector3f(1, c.axisScale, 1));
        m.SetPosition(Vector3f(1, 2, 3));
        EXPECT_EQ(InvertMatrix4x4_General3D(m.GetPtr(), out.GetPtr()), c.invertible) << c.axisScale;
        if (!c.invertible)
            EXPECT_TRUE(IsZero(out)) << c.axisScale;
        else
        {
            // The tolerance grows with the expected value: for a scale of 1e-6 the result is about
            // 1e6 and may be off by 1.
            EXPECT_NEAR(out.Get(1, 1), 1.0f / c.axisScale, 1e-6f / c.axisScale);
            EXPECT_FLOAT_EQ(out.Get(0, 3), -1.0f);
            EXPECT_EQ(out.Get(3, 3), 1.0f);
        }
    }

    Matrix4x4f tr, inverse, product;
    tr.SetTRS(Vector3f(4, -1, 2), EulerToQuaternion(Vector3f(0.5f, 2.0f, 1.0f)), Vector3f(1, 3, 0.5f));
    ASSERT_TRUE(InvertMatrix4x4_General3D(tr.GetPtr(), inverse.GetPtr()));
    MultiplyMatrices4x4(&tr, &inverse, &product);
    EXPECT_TRUE(CompareApproximately(product, Matrix4x4f(), 1e-5f));
}

TEST(Matrix4x4, DeterminantInDouble)
{
    Matrix4x4f s;
    s.SetScale(Vector3f(2, 3, 4));
    EXPECT_EQ(s.GetDeterminant(), 24.0);
    // Swapping two rows of the identity flips the sign, which a determinant built from absolute
    // values would miss.
    const float permutationRows[4][4] = {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    EXPECT_EQ(FromRows(permutationRows).GetDeterminant(), -1.0);
    // Products that overflow single precision stay exact in double.
    s.SetScale(Vector3f(1e20f, 1e20f, 1e-20f));
    // 1e20 x 1e20 is 1e40, beyond the largest float of about 3.4e38, though the full product is
    // only 1e20. The tolerance covers the rounding of the float inputs themselves.
    EXPECT_NEAR(s.GetDeterminant(), 1e20, 1e14);
}

TEST(Matrix4x4, ComputeScaleType)
{
    struct Case
    {
        Vector3f scale;
        int type;
        float uniformScale;
    };
    // The type follows from the lengths of the axes, so the mirrored scale (-2, 2, 2) counts as
    // uniform 2 and the sign is lost. Deviations of 0.000001 stay within the 1e-5 tolerance, and a
    // non-uniform scale reports a uniform scale of 1.
    const Case cases[] = {
        {Vector3f(1, 1, 1), kMatrixNoScale, 1.0f},
        {Vector3f(1.000001f, 1, 0.999999f), kMatrixNoScale, 1.0f},
        {Vector3f(2, 2, 2), kMatrixUniformScale, 2.0f},
        {Vector3f(-2, 2, 2), kMatrixUniformScale, 2.0f},
        {Vector3f(1, 1, 2), kMatrixNonUniformScale, 1.0f},
        {Vector3f(0, 1, 1), kMatrixNonUniformScale, 1.0f},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m;
        m.SetTRS(Vector3f(5, 6, 7), EulerToQuaternion(Vector3f(0.2f, 0.4f, 0.6f)), c.scale);
        // Starting from -1, which is no expected result, shows that the output is written for
        // every type.
        float uniformScale = -1.0f;
        EXPECT_EQ(m.ComputeScaleType(uniformScale, 1e-5f), c.type) << c.scale.x << " " << c.scale.z;
        EXPECT_NEAR(uniformScale, c.uniformScale, 1e-5f);
    }
}

TEST(Matrix4x4, CompareApproximatelyIsStrict)
{
    Matrix4x4f a, b;
    // Index 5 is on the diagonal, so the difference is 1.5 - 1 = 0.5. That is exact in binary,
    // which makes the comparison a true test of the boundary: a difference equal to the tolerance
    // fails.
    b[5] = 1.5f;
    EXPECT_FALSE(CompareApproximately(a, b, 0.5f));
    EXPECT_TRUE(CompareApproximately(a, b, 0.5001f));
}

TEST(Matrix4x4, BasisConstruction)
{
    Vector3f x(0, 1, 0), y(-1, 0, 0), z(0, 0, 1);
    Matrix4x4f basis, inverse, product;
    basis.SetPositionAndOrthoNormalBasis(Vector3f(1, 2, 3), x, y, z);
    EXPECT_EQ(basis.GetAxisX(), x);
    EXPECT_EQ(basis.GetPosition(), Vector3f(1, 2, 3));
    inverse.SetOrthoNormalBasisInverse(x, y, z);
    // The inverse of an orthonormal basis is its transpose, so the axes become rows.
    EXPECT_EQ(inverse.GetRow(0), Vector4f(x, 0));
    EXPECT_EQ(inverse.GetPosition(), Vector3f(0, 0, 0));
    // The inverse undoes only the rotation. With the position (1, 2, 3) left in, the product would
    // keep the translation (2, -1, 3) and not be the identity.
    basis.SetPosition(Vector3f(0, 0, 0));
    MultiplyMatrices4x4(&inverse, &basis, &product);
    EXPECT_TRUE(CompareApproximately(product, Matrix4x4f(), 1e-6f));
}

TEST(Matrix4x4, StridedTransformsInPlace)
{
    struct Vertex
    {
        Vector3f position;
        Vector3f normal;
        float uv[2];
    };
    Vertex vertices[3] = {{Vector3f(1, 0, 0), Vector3f(0, 1, 0), {7, 8}},
                          {Vector3f(0, 2, 0), Vector3f(1, 0, 0), {7, 8}},
                          {Vector3f(0, 0, 3), Vector3f(0, 0, 1), {7, 8}}};
    Matrix4x4f m;
    m.SetTRS(Vector3f(10, 20, 30), Quaternionf(), Vector3f(2, 2, 2));
    // Strides are in bytes, from one position to the next, so the normals and uv values in between
    // are skipped. Source and destination are the same memory.
    TransformPoints3x4Strided(m, &vertices[0].position, sizeof(Vertex), &vertices[0].position, sizeof(Vertex), 3);
    TransformDirectionsStrided(m, &vertices[0].normal, sizeof(Vertex), &vertices[0].normal, sizeof(Vertex), 3);
    EXPECT_EQ(vertices[0].position, Vector3f(12, 20, 30));
    EXPECT_EQ(vertices[1].position, Vector3f(10, 24, 30));
    EXPECT_EQ(vertices[2].position, Vector3f(10, 20, 36));
    // Directions take the scale of 2 but not the translation, and they are not normalised
    // afterwards.
    EXPECT_EQ(vertices[0].normal, Vector3f(0, 2, 0));
    EXPECT_EQ(vertices[2].normal, Vector3f(0, 0, 2));
    EXPECT_EQ(vertices[1].uv[0], 7.0f);

    Vector3f packed[2] = {Vector3f(1, 1, 1), Vector3f(-1, 0, 2)}, out[2];
    TransformDirections(m, packed, out, 2);
    EXPECT_EQ(out[0], Vector3f(2, 2, 2));
    EXPECT_EQ(out[1], Vector3f(-2, 0, 4));
}

TEST(Matrix4x4, StridedTransformsMatchScalarProducts)
{
    // The array versions are held to the one-vector functions over 64 varied inputs, with the
    // points and directions both read from the same untouched source.
    Matrix4x4f m = SampleMatrix();
    Vector3f points[64], transformed[64], directions[64];
    for (int i = 0; i < 64; ++i)
        points[i] = Vector3f(0.37f * i - 5.1f, 1.0f / (i + 1), -0.013f * i * i);
    TransformPoints3x4Strided(m, points, sizeof(Vector3f), transformed, sizeof(Vector3f), 64);
    TransformDirections(m, points, directions, 64);
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(transformed[i], m.MultiplyPoint3(points[i])) << i;
        EXPECT_EQ(directions[i], m.MultiplyVector3(points[i])) << i;
    }
}

TEST(Matrix3x3, InvertAndAxisAngle)
{
    Matrix3f m;
    m.SetScale(Vector3f(2, 4, 0.5f));
    ASSERT_TRUE(m.Invert());
    EXPECT_EQ(m.Get(0, 0), 0.5f);
    EXPECT_EQ(m.Get(1, 1), 0.25f);
    EXPECT_EQ(m.Get(2, 2), 2.0f);

    Matrix3f singular;
    singular.SetScale(Vector3f(1, 0, 1));
    EXPECT_FALSE(singular.Invert());
    // As with the 4x4 inverses, failure clears the matrix, including the two diagonal elements
    // that were 1.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(singular[i], 0.0f);

    Matrix3f rotation;
    // The angle is in radians: a quarter turn about z takes the x axis to the y axis, which also
    // fixes the sense of rotation.
    rotation.SetAxisAngle(Vector3f(0, 0, 1), 1.5707964f);
    Vector3f v = rotation.MultiplyVector3(Vector3f(1, 0, 0));
    EXPECT_NEAR(v.x, 0.0f, 1e-6f);
    EXPECT_NEAR(v.y, 1.0f, 1e-6f);

    // The normal matrix of a rotation is the rotation itself.
    Matrix3f normal = rotation;
    ASSERT_TRUE(normal.InvertTranspose());
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(normal[i], rotation[i], 1e-6f);

    // For a rotation the transpose is the inverse, so the product must be the identity.
    Matrix3f product = rotation, inverse = rotation;
    inverse.Transpose();
    product.MultiplyInPlace(inverse);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(product.Get(r, c), r == c ? 1.0f : 0.0f, 1e-6f);
}
