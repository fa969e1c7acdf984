// The script math types against the engine's math, bit for bit, over inputs
// with NaN, signed zeros, denormals, infinities and huge values. Members that
// call an internal call, and members that store one operation per value,
// must equal the engine's math library; compound formulas must equal the
// formula evaluated here in double and rounded at each store.
//
// Sections: evaluation in double; the reference table; inputs; the check.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Runtime/ExportGenerated/iPhonePlayer-armv7/Math.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Tests/TestSupport/LogCapture.h"
#include "Tests/TestSupport/ManagedRuntimeFixture.h"

namespace
{
OVANA_USE_MANAGED_RUNTIME();

// ---- Evaluation in double ----------------------------------------------------------------------------
using D = double;
// Marks a store to a float. The formulas below run in double and pass through here wherever the
// script's value is rounded, so adding or dropping one call can change the last bit of a result
// and fail the comparison.
float S(D d) { return static_cast<float>(d); }

// Copies the bits instead of converting the value. This keeps the sign of zero and the payload of
// a NaN, and avoids reading a float through a pointer of another type, which is undefined.
uint32_t BitsOf(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}
float FromBits(uint32_t b)
{
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}
// The bits as a signed number: H(1.0f) is 0x3F800000, or 1065353216. The sign matters because the
// hashes shift right, and a negative pattern has to draw in ones from the left.
int32_t H(float f) { return static_cast<int32_t>(BitsOf(f)); }
// Carries an integer through a float slot without converting it, so Int(1) is the smallest
// denormal and not 1.0f.
float Int(int32_t i) { return FromBits(static_cast<uint32_t>(i)); }
// The scripts' hashes shift negative bit patterns left, which wraps in the
// managed language but is undefined for a signed value here.
int32_t ShiftLeft(int32_t i, int n) { return static_cast<int32_t>(static_cast<uint32_t>(i) << n); }
// True is the bit pattern 1 and false is 0. The script side has to store its booleans the same
// way, as the comparison is of bits.
float Bool(bool b) { return Int(b ? 1 : 0); }

// These helpers read a value from consecutive floats of a record. The second operand starts where
// the first ends, at a + 2 for a Vector2f and at a + 3 for a Vector3f.
Vector2f V2(const float* a) { return Vector2f(a[0], a[1]); }
Vector3f V3(const float* a) { return Vector3f(a[0], a[1], a[2]); }
Quaternionf Q(const float* a) { return Quaternionf(a[0], a[1], a[2], a[3]); }
ColorRGBAf C(const float* a) { return ColorRGBAf(a[0], a[1], a[2], a[3]); }
// The overloads of Put write in the order in which the readers above read, so a record's outputs
// line up with the script's.
void Put(float* r, const Vector2f& v) { r[0] = v.x, r[1] = v.y; }
void Put(float* r, const Vector3f& v) { r[0] = v.x, r[1] = v.y, r[2] = v.z; }
void Put(float* r, const Quaternionf& q) { r[0] = q.x, r[1] = q.y, r[2] = q.z, r[3] = q.w; }
void Put(float* r, const ColorRGBAf& c) { r[0] = c.r, r[1] = c.g, r[2] = c.b, r[3] = c.a; }
// Copies the matrix in storage order, all 16 floats, so the entry needs 16 outputs.
void Put(float* r, const Matrix4x4f& m) { std::memcpy(r, m.m_Data, sizeof m.m_Data); }

// A NaN fails both comparisons and comes back as it is, which the Lerp formulas then pass on to
// their results.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// The lower bound is tested first and wins when the bounds are crossed: Clamp(0, 2, 1) gives 2.
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Since -0 < 0 is false, negative zero keeps its sign here, unlike with std::fabs.
float Abs(float f) { return f < 0.0f ? -f : f; }
// Any comparison with NaN is false, so b is returned whichever operand is the NaN. The order of
// arguments is therefore part of the result, in Max as well.
float Min(float a, float b) { return a < b ? a : b; }
float Max(float a, float b) { return a > b ? a : b; }
// Both zeros give 1, and NaN gives -1 because it fails the comparison.
float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
float Sqrt(float f) { return S(std::sqrt(D(f))); }
float Acos(float f) { return S(std::acos(D(f))); }
float Floor(float f) { return S(std::floor(D(f))); }
// Expects a value already rounded to a whole number; the callers apply ceil, floor or nearbyint
// first. NaN becomes 0 and values beyond the range stick to its ends, so 3e9 gives 2147483647. The
// tests come before the cast because converting a double that does not fit is undefined in C++.
int32_t Saturate(D integral)
{
    if (std::isnan(integral))
        return 0;
    if (integral >= 2147483647.0)
        return INT32_MAX;
    if (integral <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(integral);
}
// The class library's logarithm to a base, with its special cases.
D LogToBase(D a, D base)
{
    if (std::isnan(a))
        return a;
    if (std::isnan(base))
        return base;
    // The logarithm of 1 is 0, so the division at the end would give an infinity for most values
    // of a where NaN is wanted.
    if (base == 1.0)
        return NAN;
    // An a of exactly 1 is let through: its logarithm is 0, and 0 divided by an infinite logarithm
    // is a zero, not NaN.
    if (a != 1.0 && (base == 0.0 || (std::isinf(base) && base > 0.0)))
        return NAN;
    return std::log(a) / std::log(base);
}
// The class library's sine and cosine: on x86_64 the runtime computes them
// with the x87 instructions, whose argument reduction differs from the C
// library's for large arguments and which leave arguments beyond 2^63 as
// they are.
D ClassLibrarySin(D x)
{
    // "=t" names the top of the x87 stack as the output and "0" puts the input in the same
    // register, where the instruction replaces it with its result. std::sin would give other bits
    // for large arguments.
    D result;
    asm("fsin" : "=t"(result) : "0"(x));
    return result;
}
D ClassLibraryCos(D x)
{
    // Same register arrangement as for the sine.
    D result;
    asm("fcos" : "=t"(result) : "0"(x));
    return result;
}
// The quotient is rounded to float before the floor is taken, as a separate store. Repeat(7, 3) is
// 7 - 2 * 3 = 1, and Repeat(-1, 3) is -1 + 3 = 2, since the floor of -1/3 is -1. A length of 0
// gives NaN.
float Repeat(float t, float length) { return S(D(t) - D(Floor(S(D(t) / D(length)))) * D(length)); }

// Widening one factor makes each product a double, and the product of two floats is exact in
// double. Only the additions and the final store can round.
float DotD(const Vector3f& a, const Vector3f& b) { return S(D(a.x) * b.x + D(a.y) * b.y + D(a.z) * b.z); }
// The sum of squares is stored as a float before the root is taken. A component of 1e30 therefore
// overflows to an infinite magnitude, although the true length would fit in a float.
float MagnitudeD(const Vector3f& a) { return Sqrt(S(D(a.x) * a.x + D(a.y) * a.y + D(a.z) * a.z)); }
// A length of 1e-5 or less gives the zero vector, and so does a NaN length, because the comparison
// is then false. With an infinite length, finite components divide down to zero.
Vector3f Normalized(const Vector3f& v)
{
    const float m = MagnitudeD(v);
    return m > 1e-5f ? v / m : Vector3f::zero;
}
// The difference b - a stays in double until the final store; rounding it on its own would give
// other bits. The factor is clamped first, so 2 gives the same result as 1.
Vector3f LerpD(const Vector3f& a, const Vector3f& b, float t)
{
    t = Clamp01(t);
    return Vector3f(S(a.x + (D(b.x) - a.x) * t), S(a.y + (D(b.y) - a.y) * t), S(a.z + (D(b.z) - a.z) * t));
}
// The tolerance is a millionth of the larger magnitude, with a fixed floor that takes over near
// zero. For 1 and 1.0000001 the gap of about 1.2e-7 is under 1e-6, so they match. For 0 and 1e-37
// the floor of 9.4e-38 applies and they do not.
bool Approximately(float a, float b)
{
    return Abs(S(D(b) - a)) < Max(S(D(1e-06f) * Max(Abs(a), Abs(b))), 9.403955e-38f);
}
// The right shifts work on signed values and so copy the sign bit, while the left shift goes
// through ShiftLeft to wrap.
int32_t Hash4(float x, float y, float z, float w) { return H(x) ^ ShiftLeft(H(y), 2) ^ (H(z) >> 2) ^ (H(w) >> 1); }
// The element at (row, column) is stored at row + column * 4. For row 1 and column 2 this
// multiplies l[1], l[5], l[9] and l[13] by r[8] to r[11], adds them in double and rounds once.
float RowTimesColumn(const float* l, const float* r, int row, int column)
{
    return S(D(l[row]) * r[column * 4] + D(l[row + 4]) * r[column * 4 + 1] + D(l[row + 8]) * r[column * 4 + 2] +
             D(l[row + 12]) * r[column * 4 + 3]);
}

// ---- The reference table ------------------------------------------------------------------------------
enum Source
{
    kEngineMath, // an internal call, or one operation per stored value
    // The formula is written out in this file. The distinction only labels the failure message in
    // CrossCheck; both kinds are compared in the same way.
    kDoubleFormula,
};

// One script member and its native counterpart. A record is a flat run of floats, and evaluate
// turns one input record into one output record.
struct Reference
{
    // Also the key passed to the script's MathChecks class, so both sides have to spell it alike.
    const char* name;
    // Floats per record, not operands: Vector3.Lerp takes 7, two vectors and a factor. The
    // script's own counts are compared with these in the first test.
    int inputs;
    int outputs;
    Source source;
    // A plain function pointer, which a lambda converts to only if it captures nothing. It has to
    // write all of its outputs, because CrossCheck reuses the buffer between records.
    void (*evaluate)(const float* a, float* r);
};

// Results that are integers (hashes, packed colours, conversions to int)
// carried in float slots: compared as bit patterns even where they look
// like NaN.
const char* const kIntegerResults[] = {"Vector2.hash", "Vector3.hash", "Vector4.hash", "Matrix4x4.hash", "Rect.hash",
                                       "Color32", "Mathf.CeilToInt", "Mathf.FloorToInt", "Mathf.RoundToInt"};
bool HasIntegerResults(const Reference& reference)
{
    // Whole names are compared, so a new member that returns an integer has to be added to the
    // list by its exact table name.
    for (const char* name : kIntegerResults)
        if (std::strcmp(name, reference.name) == 0)
            return true;
    return false;
}

// Equal bits, or NaN on both sides: where several NaN operands meet, which
// payload survives depends on the operand order the compiler or the JIT
// picked, not on the formula.
bool SameResult(float script, float native, bool integer)
{
    // Stricter than ==, which takes 0 and -0 as equal: here 0x00000000 and 0x80000000 differ.
    // Integer results have to pass this test, because two different hashes can both look like NaN.
    if (BitsOf(script) == BitsOf(native))
        return true;
    return !integer && std::isnan(script) && std::isnan(native);
}

// The position of an entry sets its seed in the last test, so inserting one in the middle changes
// the random inputs of those after it. The names have to be the same set as the script's.
const Reference kReferences[] = {
    // Vectors
    {"Vector2.+", 4, 2, kEngineMath, [](const float* a, float* r) { Put(r, V2(a) + V2(a + 2)); }},
    {"Vector2.Dot", 4, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(D(a[0]) * a[2] + D(a[1]) * a[3]); }},
    {"Vector2.magnitude", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Sqrt(S(D(a[0]) * a[0] + D(a[1]) * a[1])); }},
    {"Vector2.Lerp", 5, 2, kDoubleFormula,
     [](const float* a, float* r) {
         // The factor follows the two vectors, at a[0..1] and a[2..3].
         const float t = Clamp01(a[4]);
         Put(r, Vector2f(S(a[0] + (D(a[2]) - a[0]) * t), S(a[1] + (D(a[3]) - a[1]) * t)));
     }},
    {"Vector2.==", 4, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // The difference is stored as floats before it is squared. NaN makes the comparison
         // false, so a vector holding NaN does not equal itself here.
         const Vector2f d = V2(a) - V2(a + 2);
         r[0] = Bool(S(D(d.x) * d.x + D(d.y) * d.y) < 9.99999944e-11f);
     }},
    {"Vector2.hash", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Int(H(a[0]) ^ ShiftLeft(H(a[1]), 2)); }},
    {"Vector3.+", 6, 3, kEngineMath, [](const float* a, float* r) { Put(r, V3(a) + V3(a + 3)); }},
    {"Vector3.-", 6, 3, kEngineMath, [](const float* a, float* r) { Put(r, V3(a) - V3(a + 3)); }},
    {"Vector3.*", 4, 3, kEngineMath, [](const float* a, float* r) { Put(r, V3(a) * a[3]); }},
    {"Vector3./", 4, 3, kEngineMath, [](const float* a, float* r) { Put(r, V3(a) / a[3]); }},
    {"Vector3.Scale", 6, 3, kEngineMath, [](const float* a, float* r) { Put(r, Scale(V3(a), V3(a + 3))); }},
    {"Vector3.Min", 6, 3, kEngineMath, [](const float* a, float* r) { Put(r, Min(V3(a), V3(a + 3))); }},
    {"Vector3.Max", 6, 3, kEngineMath, [](const float* a, float* r) { Put(r, Max(V3(a), V3(a + 3))); }},
    {"Vector3.Dot", 6, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = DotD(V3(a), V3(a + 3)); }},
    {"Vector3.Cross", 6, 3, kDoubleFormula,
     [](const float* a, float* r) {
         // Each component is a difference of two exact products, rounded once. The engine's float
         // operations could round each product too, so this is not an engine-math entry.
         Put(r, Vector3f(S(D(a[1]) * a[5] - D(a[2]) * a[4]), S(D(a[2]) * a[3] - D(a[0]) * a[5]),
                         S(D(a[0]) * a[4] - D(a[1]) * a[3])));
     }},
    {"Vector3.magnitude", 3, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = MagnitudeD(V3(a)); }},
    {"Vector3.sqrMagnitude", 3, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = DotD(V3(a), V3(a)); }},
    {"Vector3.Normalize", 3, 3, kDoubleFormula, [](const float* a, float* r) { Put(r, Normalized(V3(a))); }},
    {"Vector3.Lerp", 7, 3, kDoubleFormula, [](const float* a, float* r) { Put(r, LerpD(V3(a), V3(a + 3), a[6])); }},
    {"Vector3.Project", 6, 3, kDoubleFormula,
     [](const float* a, float* r) {
         // A squared length below the smallest normal float counts as no direction and gives zero.
         // The product on * dot is stored before it is divided by n, so the order of these two
         // operations matters.
         const Vector3f on = V3(a + 3);
         const float n = DotD(on, on);
         Put(r, n < FLT_MIN ? Vector3f::zero : on * DotD(V3(a), on) / n);
     }},
    {"Vector3.Angle", 6, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // Rounding can push the dot product of two unit vectors slightly past 1, where the arc
         // cosine is NaN; the clamp prevents that. A zero vector normalises to zero, so the dot
         // product is 0 and the angle 90.
         r[0] = S(D(Acos(Clamp(DotD(Normalized(V3(a)), Normalized(V3(a + 3))), -1.0f, 1.0f))) * D(57.29578f));
     }},
    {"Vector3.!=", 6, 1, kDoubleFormula,
     [](const float* a, float* r) { r[0] = Bool(DotD(V3(a) - V3(a + 3), V3(a) - V3(a + 3)) >= 9.99999944e-11f); }},
    {"Vector3.hash", 3, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Int(H(a[0]) ^ ShiftLeft(H(a[1]), 2) ^ (H(a[2]) >> 2)); }},
    {"Vector3.Slerp", 7, 3, kEngineMath, [](const float* a, float* r) { Put(r, ScriptVector3Slerp(V3(a), V3(a + 3), a[6])); }},
    {"Vector3.RotateTowards", 8, 3, kEngineMath,
     [](const float* a, float* r) { Put(r, Vector3RotateTowards(V3(a), V3(a + 3), a[6], a[7])); }},
    {"Vector4.hash", 4, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Int(Hash4(a[0], a[1], a[2], a[3])); }},
    // Quaternion
    {"Quaternion.*", 8, 4, kDoubleFormula,
     [](const float* a, float* r) {
         // The terms are added left to right in double. Additions in floating point do not
         // associate, so reordering them can change the stored bits.
         const D x1 = a[0], y1 = a[1], z1 = a[2], w1 = a[3], x2 = a[4], y2 = a[5], z2 = a[6], w2 = a[7];
         Put(r, Quaternionf(S(w1 * x2 + x1 * w2 + y1 * z2 - z1 * y2), S(w1 * y2 + y1 * w2 + z1 * x2 - x1 * z2),
                            S(w1 * z2 + z1 * w2 + x1 * y2 - y1 * x2), S(w1 * w2 - x1 * x2 - y1 * y2 - z1 * z2)));
     }},
    {"Quaternion.*Vector3", 7, 3, kDoubleFormula,
     [](const float* a, float* r) {
         // The doubled components and their products are rounded to float, while the sums built
         // from them stay in double until the final store. For the identity all the products are 0
         // and the point comes back unchanged.
         const float x = a[0], y = a[1], z = a[2], w = a[3];
         const D px = a[4], py = a[5], pz = a[6];
         const float ax = S(D(x) * 2.0), b = S(D(y) * 2.0), c = S(D(z) * 2.0);
         const D xx = S(D(x) * ax), yy = S(D(y) * b), zz = S(D(z) * c), xy = S(D(x) * b), xz = S(D(x) * c),
                 yz = S(D(y) * c), wx = S(D(w) * ax), wy = S(D(w) * b), wz = S(D(w) * c);
         Put(r, Vector3f(S((1.0 - (yy + zz)) * px + (xy - wz) * py + (xz + wy) * pz),
                         S((xy + wz) * px + (1.0 - (xx + zz)) * py + (yz - wx) * pz),
                         S((xz - wy) * px + (yz + wx) * py + (1.0 - (xx + yy)) * pz)));
     }},
    {"Quaternion.Inverse", 4, 4, kEngineMath, [](const float* a, float* r) { Put(r, Conjugate(Q(a))); }},
    {"Quaternion.Lerp", 9, 4, kEngineMath, [](const float* a, float* r) { Put(r, ScriptQuaternionLerp(Q(a), Q(a + 4), a[8])); }},
    {"Quaternion.AngleAxis", 4, 4, kEngineMath, [](const float* a, float* r) { Put(r, ScriptAngleAxis(a[0], V3(a + 1))); }},
    {"Quaternion.FromToRotation", 6, 4, kEngineMath, [](const float* a, float* r) { Put(r, FromToQuaternion(V3(a), V3(a + 3))); }},
    {"Quaternion.LookRotation", 6, 4, kEngineMath, [](const float* a, float* r) { Put(r, ScriptLookRotation(V3(a), V3(a + 3))); }},
    {"Quaternion.Euler", 3, 4, kEngineMath,
     [](const float* a, float* r) { Put(r, EulerToQuaternion(V3(a) * 0.017453292f)); }},
    {"Quaternion.eulerAngles", 4, 3, kEngineMath,
     [](const float* a, float* r) { Put(r, ScriptQuaternionToEulerRad(Q(a)) * 57.29578f); }},
    // Mathf
    {"Mathf.Sin", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(ClassLibrarySin(a[0])); }},
    {"Mathf.Cos", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(ClassLibraryCos(a[0])); }},
    {"Mathf.Acos", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Acos(a[0]); }},
    {"Mathf.Sqrt", 1, 1, kEngineMath, [](const float* a, float* r) { r[0] = std::sqrt(a[0]); }},
    {"Mathf.Pow", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(std::pow(D(a[0]), D(a[1]))); }},
    {"Mathf.Log", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(LogToBase(a[0], a[1])); }},
    {"Mathf.Abs", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Abs(a[0]); }},
    {"Mathf.Min", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Min(a[0], a[1]); }},
    {"Mathf.Max", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Max(a[0], a[1]); }},
    {"Mathf.Floor", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Floor(a[0]); }},
    {"Mathf.Round", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(std::nearbyint(D(a[0]))); }},
    {"Mathf.CeilToInt", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Int(Saturate(std::ceil(D(a[0])))); }},
    {"Mathf.FloorToInt", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Int(Saturate(std::floor(D(a[0])))); }},
    {"Mathf.RoundToInt", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Int(Saturate(std::nearbyint(D(a[0])))); }},
    {"Mathf.Sign", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Sign(a[0]); }},
    {"Mathf.Clamp", 3, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Clamp(a[0], a[1], a[2]); }},
    {"Mathf.Clamp01", 1, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Clamp01(a[0]); }},
    {"Mathf.Lerp", 3, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = S(a[0] + (D(a[1]) - a[0]) * Clamp01(a[2])); }},
    {"Mathf.MoveTowards", 3, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // Within reach, the target itself is returned, so no rounding leaves the value just short
         // of it. A negative step moves away: from 0 towards 10 with -3 gives -3.
         const float d = S(D(a[1]) - a[0]);
         r[0] = Abs(d) <= a[2] ? a[1] : S(a[0] + D(Sign(d)) * a[2]);
     }},
    {"Mathf.Approximately", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Bool(Approximately(a[0], a[1])); }},
    {"Mathf.Repeat", 2, 1, kDoubleFormula, [](const float* a, float* r) { r[0] = Repeat(a[0], a[1]); }},
    {"Mathf.PingPong", 2, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // Folds the value into a period of twice the length, then mirrors it. For 4 and a length
         // of 3 the period is 6, t is 4, and 3 - |4 - 3| = 2.
         const float t = Repeat(a[0], S(D(a[1]) * 2.0));
         r[0] = S(a[1] - D(Abs(S(D(t) - a[1]))));
     }},
    {"Mathf.InverseLerp", 3, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // Rising and falling ranges are separate cases that also round differently: the rising
         // one stores value - from as a float before dividing, the falling one stays in double.
         // From 10 to 0 the value 2.5 gives 1 - 2.5/10 = 0.75. Equal bounds, or a NaN bound, give
         // 0.
         const float from = a[0], to = a[1], value = a[2];
         if (from < to)
             r[0] = value < from ? 0.0f : (value > to ? 1.0f : S(D(S(D(value) - from)) / (D(to) - from)));
         else if (from > to)
             r[0] = value < to ? 1.0f : (value > from ? 0.0f : S(1.0 - (D(value) - to) / (D(from) - to)));
         else
             r[0] = 0.0f;
     }},
    // Matrix4x4
    {"Matrix4x4.*", 32, 16, kDoubleFormula,
     [](const float* a, float* r) {
         // The left matrix is the first 16 inputs and the right one the next 16. Swapping them
         // would change the product.
         for (int column = 0; column < 4; ++column)
             for (int row = 0; row < 4; ++row)
                 r[row + column * 4] = RowTimesColumn(a, a + 16, row, column);
     }},
    {"Matrix4x4.MultiplyPoint", 19, 3, kDoubleFormula,
     [](const float* m, float* r) {
         // The point follows the matrix, at 16 to 18, and the elements 12 to 14 add the
         // translation.
         const D x = m[16], y = m[17], z = m[18];
         const float px = S(m[0] * x + m[4] * y + m[8] * z + m[12]);
         const float py = S(m[1] * x + m[5] * y + m[9] * z + m[13]);
         const float pz = S(m[2] * x + m[6] * y + m[10] * z + m[14]);
         const float s = S(m[3] * x + m[7] * y + m[11] * z + m[15]);
         // The reciprocal is rounded to float and then multiplied in. Dividing by s directly would
         // round once less and could differ in the last bit.
         const float w = S(1.0 / s);
         Put(r, Vector3f(S(D(px) * w), S(D(py) * w), S(D(pz) * w)));
     }},
    {"Matrix4x4.MultiplyVector", 19, 3, kDoubleFormula,
     [](const float* m, float* r) {
         // A direction has no position, so the translation and the bottom row are left out and
         // there is no division.
         const D x = m[16], y = m[17], z = m[18];
         Put(r, Vector3f(S(m[0] * x + m[4] * y + m[8] * z), S(m[1] * x + m[5] * y + m[9] * z),
                         S(m[2] * x + m[6] * y + m[10] * z)));
     }},
    {"Matrix4x4.TRS", 10, 16, kEngineMath,
     [](const float* a, float* r) {
         // Ten inputs: the position at 0, the rotation at 3 and the scale at 7. The rotation is
         // used as drawn, without normalising it first.
         Matrix4x4f m;
         m.SetTRS(V3(a), Q(a + 3), V3(a + 7));
         Put(r, m);
     }},
    {"Matrix4x4.hash", 16, 1, kDoubleFormula,
     [](const float* m, float* r) {
         // Hashes each run of four stored elements, then combines the four hashes with the shifts
         // that Hash4 uses. They are combined as integers, so the right shifts keep the sign here
         // as well.
         int32_t h[4];
         for (int k = 0; k < 4; ++k)
             h[k] = Hash4(m[k * 4], m[k * 4 + 1], m[k * 4 + 2], m[k * 4 + 3]);
         r[0] = Int(h[0] ^ ShiftLeft(h[1], 2) ^ (h[2] >> 2) ^ (h[3] >> 1));
     }},
    // Colours
    {"Color.+", 8, 4, kEngineMath, [](const float* a, float* r) { Put(r, C(a) + C(a + 4)); }},
    {"Color.*", 5, 4, kEngineMath, [](const float* a, float* r) { Put(r, C(a) * a[4]); }},
    {"Color.Lerp", 9, 4, kDoubleFormula,
     [](const float* a, float* r) {
         // The factor comes after both colours, at index 8, and alpha is blended like the other
         // channels.
         const float t = Clamp01(a[8]);
         for (int k = 0; k < 4; ++k)
             r[k] = S(a[k] + (D(a[k + 4]) - a[k]) * t);
     }},
    {"Color32", 4, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // Red takes the lowest byte and alpha the highest, so (1, 0.5, 0, 1) packs to 0xFF007FFF.
         // The fraction is cut off, not rounded. A NaN channel survives the clamp but fails the >
         // 0 test and becomes 0, which avoids an undefined conversion.
         uint32_t packed = 0;
         for (int k = 0; k < 4; ++k)
         {
             const D scaled = 255.0 * Clamp01(a[k]);
             packed |= uint32_t(scaled > 0.0 ? uint8_t(scaled) : 0) << (8 * k);
         }
         r[0] = FromBits(packed);
     }},
    // Rect, Bounds, Plane
    {"Rect.Contains", 6, 1, kDoubleFormula,
     [](const float* a, float* r) {
         // The near edges belong to the rectangle and the far ones do not. With a negative width
         // xMax lies below x, so no point is inside.
         const float xMax = S(D(a[2]) + a[0]), yMax = S(D(a[3]) + a[1]);
         r[0] = Bool(a[4] >= a[0] && a[4] < xMax && a[5] >= a[1] && a[5] < yMax);
     }},
    {"Rect.xMin=", 5, 4, kDoubleFormula,
     [](const float* a, float* r) {
         // Moving the left edge keeps the right one in place: x 2 and width 8 with a new edge of 4
         // give a width of 10 - 4 = 6.
         const float oldXMax = S(D(a[2]) + a[0]);
         r[0] = a[4], r[1] = a[1], r[2] = S(D(oldXMax) - a[4]), r[3] = a[3];
     }},
    {"Rect.center", 4, 2, kDoubleFormula,
     [](const float* a, float* r) { Put(r, Vector2f(S(a[0] + D(a[2]) / 2.0), S(a[1] + D(a[3]) / 2.0))); }},
    {"Rect.hash", 4, 1, kDoubleFormula,
     [](const float* a, float* r) { r[0] = Int(H(a[0]) ^ ShiftLeft(H(a[2]), 2) ^ (H(a[1]) >> 2) ^ (H(a[3]) >> 1)); }},
    // The script's own rule, not the engine box's: Min and Max pick b unless a
    // is strictly beyond it, and the centre is formed from the new extents.
    {"Bounds.Encapsulate", 9, 6, kDoubleFormula,
     [](const float* a, float* r) {
         // A box at the origin with extents of 1 and the point (3, 0, 0) has min (-1, -1, -1) and
         // max (3, 1, 1). The new extents are (2, 1, 1) and the centre is (1, 0, 0).
         const Vector3f center = V3(a), extents = V3(a + 3), p = V3(a + 6);
         const Vector3f min = Min(center - extents, p), max = Max(center + extents, p);
         const Vector3f newExtents = (max - min) * 0.5f;
         Put(r, min + newExtents);
         Put(r + 3, newExtents);
     }},
    {"Plane", 6, 4, kDoubleFormula,
     [](const float* a, float* r) {
         Put(r, Normalized(V3(a)));
         r[3] = -DotD(V3(a), V3(a + 3));
     }},
    {"Plane.Raycast", 12, 2, kDoubleFormula,
     [](const float* a, float* r) {
         const Vector3f normal = Normalized(V3(a));
         const float distance = -DotD(V3(a), V3(a + 3));
         const Vector3f origin = V3(a + 6), direction = Normalized(V3(a + 9));
         // The cosine between the ray and the plane's normal, with both at unit length. Near 0 the
         // ray runs along the plane.
         const float along = DotD(direction, normal);
         const float n = S(-D(DotD(origin, normal)) - distance);
         // A parallel ray reports 0 instead of dividing by almost nothing. A plane behind the
         // origin makes the result false, yet its negative distance is still stored and compared.
         const float enter = Approximately(along, 0.0f) ? 0.0f : S(D(n) / along);
         r[0] = Bool(!Approximately(along, 0.0f) && enter > 0.0f);
         r[1] = enter;
     }},
};

// ---- Inputs ---------------------------------------------------------------------------------------------
// A mix: special values, any bit pattern, ordinary values, and halves and
// small integers for ties and equal bounds.
class InputSource
{
public:
    // A given seed repeats the same inputs, so a failure can be run again.
    explicit InputSource(uint32_t seed) : m_Random(seed) {}

    // Of ten kinds, two draw from the special list, two take any bit pattern, one gives a multiple
    // of 0.5 from -4 to 4, and five give an ordinary value in that range. Raw patterns alone would
    // mostly be huge or tiny and rarely reach the usual branches.
    float Next()
    {
        // The raw patterns add the smallest positive denormal and the negative denormal of the
        // largest magnitude, next to the limits of the normal floats.
        static const float kSpecial[] = {
            0.0f, -0.0f, 1.0f, -1.0f, NAN, -NAN, INFINITY, -INFINITY, FLT_MAX, -FLT_MAX, FLT_MIN, -FLT_MIN,
            FromBits(0x00000001u), FromBits(0x807FFFFFu), FromBits(0x7FA00000u) /* signalling NaN */, 1e30f, -1e30f,
            1e-30f, 1e-6f, 1e-5f, 2e-5f, 0.5f, 2.5f, -2.5f, 3e9f, -3e9f, 2147483648.0f, 1.0000001f, 0.99999994f,
        };
        const uint32_t kind = m_Random() % 10;
        if (kind < 2)
            return kSpecial[m_Random() % (sizeof kSpecial / sizeof kSpecial[0])];
        if (kind < 4)
            return FromBits(static_cast<uint32_t>(m_Random()));
        // The cast to int comes before the subtraction, because the generator's result is unsigned
        // and taking 8 from it would wrap.
        if (kind < 5)
            return static_cast<float>(static_cast<int>(m_Random() % 17) - 8) * 0.5f;
        return std::uniform_real_distribution<float>(-4.0f, 4.0f)(m_Random);
    }

private:
    std::mt19937 m_Random;
};

// ---- The check ----------------------------------------------------------------------------------------------
MonoArray* EvaluateInScript(const Reference& reference, const std::vector<float>& inputs, int count)
{
    // Runs all the records of a member in one managed call, since a call per record would be far
    // slower. Returns null when the script threw, after recording the failure; CrossCheck tests
    // for that.
    MonoMethod* evaluate = mono_class_get_method_from_name(GetTestClass("MathChecks"), "Evaluate", 3);
    EXPECT_NE(evaluate, nullptr);
    MonoArray* managedInputs = mono_array_new(mono_domain_get(), mono_get_single_class(), inputs.size());
    // A block copy, so NaN payloads and signed zeros reach the script with their bits intact.
    std::memcpy(mono_array_addr(managedInputs, float, 0), inputs.data(), inputs.size() * sizeof(float));
    // Mono takes objects as they are but value types by address, hence the & on count alone.
    void* arguments[] = {CreateScriptingString(reference.name), managedInputs, &count};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(evaluate, nullptr, arguments, &thrown);
    EXPECT_EQ(thrown, nullptr) << reference.name;
    return reinterpret_cast<MonoArray*>(result);
}

// Asks the script for a record size. An exception or an empty result gives -1, which matches no
// count in the table, so the shape test fails instead of reading a null object.
int ScriptCount(const char* method, const char* name)
{
    MonoMethod* query = mono_class_get_method_from_name(GetTestClass("MathChecks"), method, 1);
    void* arguments[] = {CreateScriptingString(name)};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(query, nullptr, arguments, &thrown);
    return thrown == nullptr && result != nullptr ? *static_cast<int*>(mono_object_unbox(result)) : -1;
}

// Bit patterns and not decimals, because the differences looked for can be a single last bit or
// the sign of a zero: 1 and -1 print as "3F800000 BF800000".
std::string Hex(const float* values, int count)
{
    std::string text;
    char word[16];
    for (int i = 0; i < count; ++i)
    {
        std::snprintf(word, sizeof word, "%s%08X", i == 0 ? "" : " ", BitsOf(values[i]));
        text += word;
    }
    return text;
}

// Checks count records of one member; returns the number of mismatches.
int CrossCheck(const Reference& reference, int count, uint32_t seed)
{
    // The records lie one after another in a single array, the layout in which the script reads
    // them too.
    InputSource source(seed);
    std::vector<float> inputs(static_cast<size_t>(count) * reference.inputs);
    for (float& value : inputs)
        value = source.Next();
    MonoArray* outputs = EvaluateInScript(reference, inputs, count);
    // The length is checked before any element is read, since the loop below trusts it. Returning
    // count treats all the records as mismatches, so the caller's test for 0 fails as well.
    if (outputs == nullptr || mono_array_length(outputs) != static_cast<uintptr_t>(count) * reference.outputs)
    {
        ADD_FAILURE() << reference.name << ": no outputs, or not " << reference.outputs << " per record";
        return count;
    }
    // Pinned, so the collector neither moves nor frees the array while the raw pointer taken next
    // is in use. The handle is released only after the loop.
    const uint32_t pin = mono_gchandle_new(reinterpret_cast<MonoObject*>(outputs), true);
    const float* script = mono_array_addr(outputs, float, 0);
    int mismatches = 0;
    const bool integer = HasIntegerResults(reference);
    std::vector<float> expected(reference.outputs);
    for (int k = 0; k < count; ++k)
    {
        // Each side steps by its own record size: for Vector3.Lerp record 2 starts at input 14 and
        // output 6.
        const float* input = &inputs[static_cast<size_t>(k) * reference.inputs];
        const float* actual = script + static_cast<size_t>(k) * reference.outputs;
        reference.evaluate(input, expected.data());
        bool same = true;
        for (int i = 0; i < reference.outputs; ++i)
            same = same && SameResult(actual[i], expected[i], integer);
        if (same)
            continue;
        // Only the first five mismatches are printed, as one wrong formula could otherwise fill
        // the log with thousands. The counting goes on, so the returned total is complete.
        if (++mismatches <= 5)
            ADD_FAILURE() << reference.name << (reference.source == kEngineMath ? " (engine math)" : " (double formula)")
                          << "\n  inputs " << Hex(input, reference.inputs) << "\n  script " << Hex(actual, reference.outputs)
                          << "\n  native " << Hex(expected.data(), reference.outputs);
    }
    mono_gchandle_free(pin);
    return mismatches;
}
}

// Compares the two tables before their results matter. A member known to one side only, or one
// whose record sizes differ, would otherwise go untested or have its records read at wrong
// offsets.
TEST(MathCrossCheck, EveryScriptMemberOfTheTableHasAReferenceOfTheSameShape)
{
    GetTestMonoManager();
    MonoMethod* names = mono_class_get_method_from_name(GetTestClass("MathChecks"), "Names", 0);
    ASSERT_NE(names, nullptr);
    MonoObject* thrown = nullptr;
    MonoArray* array = reinterpret_cast<MonoArray*>(mono_runtime_invoke(names, nullptr, nullptr, &thrown));
    ASSERT_NE(array, nullptr);
    std::set<std::string> scriptNames;
    for (uintptr_t i = 0; i < mono_array_length(array); ++i)
        scriptNames.insert(ScriptingStringToUTF8(mono_array_get(array, MonoString*, i)));
    std::set<std::string> referenceNames;
    for (const Reference& reference : kReferences)
    {
        SCOPED_TRACE(reference.name);
        referenceNames.insert(reference.name);
        // Non-fatal, so all the entries with a wrong shape show up in one run.
        EXPECT_EQ(ScriptCount("InputCount", reference.name), reference.inputs);
        EXPECT_EQ(ScriptCount("OutputCount", reference.name), reference.outputs);
    }
    // Equality of the sets works both ways: it finds a script member without a reference and a
    // reference without a script member.
    EXPECT_EQ(scriptNames, referenceNames);
}

// 10^5 records per member, so every class of input meets every member.
TEST(MathCrossCheck, ScriptResultsEqualTheEngineBitForBit)
{
    GetTestMonoManager();
    LogCapture log; // zero look rotations log their message
    const int kRecords = 100000;
    // The seed goes up by one per entry, so members get different inputs but the same ones in each
    // run. To repeat a single failure, use 32 plus the entry's position in the table.
    uint32_t seed = 32;
    for (const Reference& reference : kReferences)
        EXPECT_EQ(CrossCheck(reference, kRecords, seed++), 0) << reference.name;
}
