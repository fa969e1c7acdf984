// Kernels on 4x4 matrices: SSE2 multiply, copy and transpose; the two
// inverses; comparison; strided point and direction transforms.
//
// Every product is a sum of single multiplications in column order, the same
// rounding steps as the scalar formulas (the build forbids fused multiply-add).

#include <cmath>
#include <cstring>
#include <emmintrin.h>

#include "Runtime/Math/Matrix4x4.h"

// ---- Multiply, copy, transpose ----------------------------------------------
namespace
{
// The four columns of a column-major matrix, in order.
inline void StoreColumns(float* out, __m128 c0, __m128 c1, __m128 c2, __m128 c3)
{
    // Unaligned stores, so out needs no 16-byte alignment.
    _mm_storeu_ps(out, c0);
    _mm_storeu_ps(out + 4, c1);
    _mm_storeu_ps(out + 8, c2);
    _mm_storeu_ps(out + 12, c3);
}
}

void MultiplyMatrices4x4(const float* pa, const float* pb, float* po)
{
    __m128 a0 = _mm_loadu_ps(pa), a1 = _mm_loadu_ps(pa + 4), a2 = _mm_loadu_ps(pa + 8), a3 = _mm_loadu_ps(pa + 12);
    __m128 b0 = _mm_loadu_ps(pb), b1 = _mm_loadu_ps(pb + 4), b2 = _mm_loadu_ps(pb + 8), b3 = _mm_loadu_ps(pb + 12);

    // Output column j is a's columns weighted by b's column j.
    auto column = [&](__m128 bj) {
        // The shuffle repeats one element of bj in all four lanes, so each step adds one whole
        // column of a, scaled by that element.
        __m128 r = _mm_mul_ps(a0, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(0, 0, 0, 0)));
        r = _mm_add_ps(r, _mm_mul_ps(a1, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(1, 1, 1, 1))));
        r = _mm_add_ps(r, _mm_mul_ps(a2, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(2, 2, 2, 2))));
        r = _mm_add_ps(r, _mm_mul_ps(a3, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(3, 3, 3, 3))));
        return r;
    };
    // All four columns are finished before the first store. Storing each one as it is computed
    // would be no problem for the registers already loaded, but keeping the stores last makes the
    // aliasing rule plain.
    __m128 c0 = column(b0), c1 = column(b1), c2 = column(b2), c3 = column(b3);

    StoreColumns(po, c0, c1, c2, c3);
}

// Neither bottom row affects the result: b's is never used as a weight, and what a's adds to lane
// 3 is masked away. Use it only where both bottom rows are 0, 0, 0, 1. Inputs are loaded before
// the stores, so out may alias either.
void MultiplyMatrices3x4(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    const float* pa = a.m_Data;
    const float* pb = b.m_Data;
    __m128 a0 = _mm_loadu_ps(pa), a1 = _mm_loadu_ps(pa + 4), a2 = _mm_loadu_ps(pa + 8), a3 = _mm_loadu_ps(pa + 12);
    __m128 b0 = _mm_loadu_ps(pb), b1 = _mm_loadu_ps(pb + 4), b2 = _mm_loadu_ps(pb + 8), b3 = _mm_loadu_ps(pb + 12);

    // a's 3x3 times each of b's columns; the bottom row lane is replaced below.
    auto column = [&](__m128 bj) {
        __m128 r = _mm_mul_ps(a0, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(0, 0, 0, 0)));
        r = _mm_add_ps(r, _mm_mul_ps(a1, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(1, 1, 1, 1))));
        r = _mm_add_ps(r, _mm_mul_ps(a2, _mm_shuffle_ps(bj, bj, _MM_SHUFFLE(2, 2, 2, 2))));
        return r;
    };
    // _mm_set_epi32 lists the highest lane first, so the 0 clears lane 3, the bottom row, and the
    // -1 values keep rows 0 to 2.
    const __m128 rowsOnly = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    __m128 c0 = _mm_and_ps(column(b0), rowsOnly);
    __m128 c1 = _mm_and_ps(column(b1), rowsOnly);
    __m128 c2 = _mm_and_ps(column(b2), rowsOnly);
    // Only b's last column has a fourth element of 1, so a's translation is added here once and
    // without a multiplication.
    __m128 c3 = _mm_and_ps(_mm_add_ps(column(b3), a3), rowsOnly);
    // The mask left lane 3 with all bits zero, so the OR places exactly 1.0 there, in element 15.
    c3 = _mm_or_ps(c3, _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f));

    StoreColumns(out.m_Data, c0, c1, c2, c3);
}

void CopyMatrix4x4(const float* src, float* dst)
{
    __m128 c0 = _mm_loadu_ps(src), c1 = _mm_loadu_ps(src + 4), c2 = _mm_loadu_ps(src + 8), c3 = _mm_loadu_ps(src + 12);
    StoreColumns(dst, c0, c1, c2, c3);
}

void TransposeMatrix4x4(const float* ps, float* pd)
{
    __m128 c0 = _mm_loadu_ps(ps), c1 = _mm_loadu_ps(ps + 4), c2 = _mm_loadu_ps(ps + 8), c3 = _mm_loadu_ps(ps + 12);
    // The macro rewrites its four arguments in place. The source is already in registers, which is
    // what lets dst be src.
    _MM_TRANSPOSE4_PS(c0, c1, c2, c3);
    StoreColumns(pd, c0, c1, c2, c3);
}

// ---- General inverse ----------------------------------------------------------------
// Gauss-Jordan elimination with partial pivoting over the rows [in | identity].
bool InvertMatrix4x4_Full(const float* in, float* out)
{
    float storage[4][8];
    // Rows are reached through pointers, so a pivot swap exchanges two pointers rather than eight
    // floats. The identity half moves with its row, so the result needs no reordering at the end.
    float* r[4];
    for (int row = 0; row < 4; ++row)
    {
        r[row] = storage[row];
        for (int column = 0; column < 4; ++column)
        {
            r[row][column] = in[row + column * 4];
            r[row][column + 4] = row == column ? 1.0f : 0.0f;
        }
    }

    // The input was copied into storage above, so clearing out is fine even when it is the input.
    auto fail = [out]() {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    };

    for (int pivotColumn = 0; pivotColumn < 3; ++pivotColumn)
    {
        // Bottom-up, so the largest magnitude rises to the pivot row; a row
        // moves up only when strictly larger.
        for (int row = 3; row > pivotColumn; --row)
            if (std::fabs(r[row][pivotColumn]) > std::fabs(r[row - 1][pivotColumn]))
            {
                float* t = r[row];
                r[row] = r[row - 1];
                r[row - 1] = t;
            }

        const float* pivot = r[pivotColumn];
        // After the swaps this is the largest remaining magnitude, so zero means the whole rest of
        // the column is zero and the matrix is singular. The test is exact; there is no tolerance.
        if (pivot[pivotColumn] == 0.0f)
            return fail();

        // Only entries below the pivot row are set, and only those are read.
        float factor[4];
        for (int row = pivotColumn + 1; row < 4; ++row)
            factor[row] = r[row][pivotColumn] / pivot[pivotColumn];
        // Starts one past the pivot column: the entries below the pivot are not cleared, because
        // nothing reads them again.
        for (int column = pivotColumn + 1; column < 8; ++column)
        {
            float s = pivot[column];
            // The right half begins as the identity and is mostly zeros at first; a zero there
            // would subtract nothing from the rows below.
            if (column >= 4 && s == 0.0f)
                continue;
            for (int row = pivotColumn + 1; row < 4; ++row)
                r[row][column] -= factor[row] * s;
        }
    }
    // The last column has no rows below to eliminate, so the loop stops before it and its pivot is
    // tested here.
    if (r[3][3] == 0.0f)
        return fail();

    // Back substitution from the last row up.
    float s = 1.0f / r[3][3];
    for (int column = 4; column < 8; ++column)
        r[3][column] *= s;
    for (int row = 2; row >= 0; --row)
    {
        // Pivots were not scaled to 1 during elimination, so each row is divided by its own after
        // the solved rows are subtracted.
        s = 1.0f / r[row][row];
        for (int column = 4; column < 8; ++column)
        {
            float v = r[row][column];
            // Rows below were already solved; subtract them in turn.
            for (int below = 3; below > row; --below)
                v -= r[below][column] * r[row][below];
            r[row][column] = s * v;
        }
    }

    // The right half now holds the inverse by rows; out receives it in column-major order.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out[row + column * 4] = r[row][column + 4];
    return true;
}

// ---- Affine inverse ---------------------------------------------------------
bool InvertMatrix4x4_General3D(const float* in, float* out)
{
    auto m = [in](int row, int column) { return in[row + column * 4]; };

    // Summing positive and negative terms apart keeps the cancellation in one
    // final addition.
    float positive = 0.0f, negative = 0.0f, t;
    // The six signed products of the 3x3 determinant follow. For a diagonal of 2, 3, 4 the first
    // is 24 and the others are zero, so det = 24.
    t = m(0, 0) * m(1, 1) * m(2, 2);
    if (t >= 0.0f) positive += t; else negative += t;
    t = m(1, 0) * m(2, 1) * m(0, 2);
    if (t >= 0.0f) positive += t; else negative += t;
    t = m(2, 0) * m(0, 1) * m(1, 2);
    if (t >= 0.0f) positive += t; else negative += t;
    t = -m(2, 0) * m(1, 1) * m(0, 2);
    if (t >= 0.0f) positive += t; else negative += t;
    t = -m(1, 0) * m(0, 1) * m(2, 2);
    if (t >= 0.0f) positive += t; else negative += t;
    t = -m(0, 0) * m(2, 1) * m(1, 2);
    if (t >= 0.0f) positive += t; else negative += t;
    float det = positive + negative;

    float detSquared = det * det;
    // Rejects |det| below about 3.2e-13. The limit depends on scale: a uniform scale of 1e-4 has
    // det 1e-12 and passes, while 1e-5 has det 1e-15 and is rejected although it is not singular.
    if (double(detSquared) < 1e-25)
    {
        for (int i = 0; i < 16; ++i)
            out[i] = 0.0f;
        return false;
    }

    // The result is built apart from out because m still reads in, which may be the same memory.
    float r[16];
    auto o = [&r](int row, int column) -> float& { return r[row + column * 4]; };
    // Transposed cofactors divided by det. For the diagonal 2, 3, 4 this element is 12 / 24 = 0.5.
    o(0, 0) = (m(1, 1) * m(2, 2) - m(2, 1) * m(1, 2)) / det;
    o(0, 1) = -(m(0, 1) * m(2, 2) - m(2, 1) * m(0, 2)) / det;
    o(0, 2) = (m(0, 1) * m(1, 2) - m(1, 1) * m(0, 2)) / det;
    o(1, 0) = -(m(1, 0) * m(2, 2) - m(2, 0) * m(1, 2)) / det;
    o(1, 1) = (m(0, 0) * m(2, 2) - m(2, 0) * m(0, 2)) / det;
    o(1, 2) = -(m(0, 0) * m(1, 2) - m(1, 0) * m(0, 2)) / det;
    o(2, 0) = (m(1, 0) * m(2, 1) - m(2, 0) * m(1, 1)) / det;
    o(2, 1) = -(m(0, 0) * m(2, 1) - m(2, 0) * m(0, 1)) / det;
    o(2, 2) = (m(0, 0) * m(1, 1) - m(1, 0) * m(0, 1)) / det;

    // Needs the finished 3x3 inverse: the new translation is minus that inverse times the old one.
    // With 0.5 in element (0, 0), zeros beside it and an old x of 10, the new x is -5.
    for (int row = 0; row < 3; ++row)
        o(row, 3) = -(o(row, 0) * m(0, 3) + o(row, 1) * m(1, 3) + o(row, 2) * m(2, 3));
    o(3, 0) = 0.0f;
    o(3, 1) = 0.0f;
    o(3, 2) = 0.0f;
    o(3, 3) = 1.0f;

    std::memcpy(out, r, sizeof(r));
    return true;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a[i] - b[i]) < tolerance))
            return false;
    return true;
}

// ---- Strided transforms -----------------------------------------------------------
namespace
{
// Writes lanes 0..2 only, so a packed or interleaved neighbour is untouched.
inline void StoreVector3(void* dst, __m128 v)
{
    float* out = static_cast<float*>(dst);
    // Stores x and y, then moves lane 2 down to lane 0 to store z: 12 bytes in all.
    _mm_storel_pi(reinterpret_cast<__m64*>(out), v);
    _mm_store_ss(out + 2, _mm_movehl_ps(v, v));
}

// The matrix columns live in registers for the whole stream; each element is
// read completely before its output is written, so in-place streams work.
template <bool kWithTranslation>
void TransformStrided(const Matrix4x4f& m, const void* input, size_t inputStride, void* output, size_t outputStride,
                      size_t count)
{
    // Byte pointers, because the strides count bytes and may step over other vertex data.
    const char* src = static_cast<const char*>(input);
    char* dst = static_cast<char*>(output);
    const __m128 c0 = _mm_loadu_ps(m.m_Data), c1 = _mm_loadu_ps(m.m_Data + 4), c2 = _mm_loadu_ps(m.m_Data + 8),
                 c3 = _mm_loadu_ps(m.m_Data + 12);
    for (size_t i = 0; i < count; ++i, src += inputStride, dst += outputStride)
    {
        const float* p = reinterpret_cast<const float*>(src);
        __m128 r = _mm_mul_ps(c0, _mm_set1_ps(p[0]));
        r = _mm_add_ps(r, _mm_mul_ps(c1, _mm_set1_ps(p[1])));
        r = _mm_add_ps(r, _mm_mul_ps(c2, _mm_set1_ps(p[2])));
        // A template constant, so the choice is fixed per instantiation. There is no divide by w:
        // lane 3 is computed but dropped by the store.
        if (kWithTranslation)
            r = _mm_add_ps(r, c3);
        StoreVector3(dst, r);
    }
}
} // namespace

void TransformPoints3x4Strided(const Matrix4x4f& m, const void* input, size_t inputStride, void* output,
                               size_t outputStride, size_t count)
{
    TransformStrided<true>(m, input, inputStride, output, outputStride, count);
}

void TransformDirectionsStrided(const Matrix4x4f& m, const void* input, size_t inputStride, void* output,
                                size_t outputStride, size_t count)
{
    // Uses the matrix as it is, without translation; results are not renormalised, so any scale in
    // the matrix changes their length.
    TransformStrided<false>(m, input, inputStride, output, outputStride, count);
}

void TransformDirections(const Matrix4x4f& m, const Vector3f* input, Vector3f* output, size_t count)
{
    TransformDirectionsStrided(m, input, sizeof(Vector3f), output, sizeof(Vector3f), count);
}
