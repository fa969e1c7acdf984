// Sections: polynomial roots; barycentric weights; the walk.
#include "Runtime/Camera/LightProbes.h"

#include <cmath>

// ---- Polynomial roots -------------------------------------------------------------------------
double CubicPolynomialRoot(double k2, double k1, double k0)
{
    // Finds a real root of x^3 + k2 x^2 + k1 x + k0. Substituting x = y - a removes the square
    // term and leaves y^3 + 3qy + 2r = 0, and the sign of d tells how many real roots that has.
    const double a = k2 / 3.0;
    const double q = k1 / 3.0 - a * a;
    const double r = a * a * a - a * k1 / 2.0 + k0 / 2.0;
    const double d = q * q * q + r * r;
    if (d < 0.0)
    {
        // A negative d means three real roots, and the cosine form yields the largest. For roots
        // 1, 2 and 3 (k2 = -6, k1 = 11, k0 = -6), a is -2, q is -1/3 and r is 0, so y is 1 and the
        // result 3.
        const double s = std::sqrt(-q * q * q);
        const double theta = std::acos(-r / s);
        const double m = std::cbrt(s);
        return (m - q / m) * std::cos(theta / 3.0) - a;
    }
    // Cardano's formula for the remaining case. For x^3 - 8, r is -4 and d is 16, so u is 2 and so
    // is the root.
    const double u = std::cbrt(std::sqrt(d) - r);
    return u - q / u - a;
}

float QuadraticPolynomialRoot(float a, float b, float c)
{
    const float discriminant = b * b - 4.0f * a * c;
    // For a positive a this is the larger root: x^2 - 3x + 2 gives 2.
    if (std::fabs(a) >= 0.00001f && discriminant >= 0.0f)
        return (std::sqrt(discriminant) - b) / (2.0f * a);
    // With a practically zero the equation is linear, and dividing by 2a would blow up; 2x - 4
    // gives 2.
    if (std::fabs(a) < 0.00001f && std::fabs(b) > 0.00001f)
        return -c / b;
    return b;
}

// ---- Barycentric weights ----------------------------------------------------------------------
namespace
{
// Barycentric (b0, b1) of p in the triangle, in the plane that drops the
// axis of the normal's largest component (x wins ties, then y).
void TriangleBarycentric(const Vector3f& p, const Vector3f& q0, const Vector3f& q1, const Vector3f& q2, float& b0,
                         float& b1)
{
    // Dropping the axis where the normal is largest keeps the projected triangle as big as
    // possible, so the determinant below stays well away from zero for a triangle with area.
    const Vector3f normal = Cross(q1 - q0, q2 - q0);
    const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
    int u = 1, v = 2; // drop x
    if (ax >= ay && ax >= az)
    {
        u = 1;
        v = 2;
    }
    else if (ay >= az)
    {
        u = 0;
        v = 2;
    }
    else
    {
        u = 0;
        v = 1;
    }
    auto at = [](const Vector3f& a, int axis) { return axis == 0 ? a.x : (axis == 1 ? a.y : a.z); };
    const float x0 = at(q0, u), y0 = at(q0, v);
    const float x1 = at(q1, u) - x0, y1 = at(q1, v) - y0;
    const float x2 = at(q2, u) - x0, y2 = at(q2, v) - y0;
    const float px = at(p, u) - x0, py = at(p, v) - y0;
    const float det = x1 * y2 - x2 * y1;
    // p = q0 + b1' (q1 - q0) + b2' (q2 - q0); b0 = 1 - b1' - b2'.
    const float l1 = (px * y2 - x2 * py) / det;
    // Cramer's rule. For corners (0,0), (4,0), (0,2) and p at (1,1), det is 8, l1 is 0.25 and l2
    // is 0.5, which leaves 0.25 for b0.
    const float l2 = (x1 * py - px * y1) / det;
    b0 = 1.0f - l1 - l2;
    b1 = l1;
}
} // namespace

Vector4f GetLightProbeBarycentric(const LightProbeSet& probes, int cell, const Vector3f& p, float& t)
{
    const LightProbeTetrahedron& tet = probes.tetrahedra[cell];
    const float* m = tet.matrix;
    if (tet.indices[3] >= 0)
    {
        // An inner cell has four probes. The matrix, stored by columns, gives three weights from
        // the offset to the fourth probe, which takes the rest; at that probe the offset is zero
        // and the weights are (0, 0, 0, 1).
        const Vector3f v = p - probes.positions[tet.indices[3]];
        const float b0 = m[0] * v.x + m[3] * v.y + m[6] * v.z;
        const float b1 = m[1] * v.x + m[4] * v.y + m[7] * v.z;
        const float b2 = m[2] * v.x + m[5] * v.y + m[8] * v.z;
        return Vector4f(b0, b1, b2, 1.0f - b0 - b1 - b2);
    }
    const Vector3f& p0 = probes.positions[tet.indices[0]];
    const Vector3f& p1 = probes.positions[tet.indices[1]];
    const Vector3f& p2 = probes.positions[tet.indices[2]];
    // An outer cell has three probes and is open outwards. A negative side puts p behind its
    // triangle, and the -1 in the fourth weight sends the walk through neighbour 3.
    const float side = Dot(p - p0, Cross(p2 - p0, p1 - p0));
    if (side < 0.0f)
    {
        t = side;
        return Vector4f(0.0f, 0.0f, 0.0f, -1.0f);
    }
    // The matrix holds the polynomial's coefficients as linear functions of p. Its root t is how
    // far the triangle must move along the hull rays to reach p.
    const float k2 = m[0] * p.x + m[3] * p.y + m[6] * p.z + m[9];
    const float k1 = m[1] * p.x + m[4] * p.y + m[7] * p.z + m[10];
    const float k0 = m[2] * p.x + m[5] * p.y + m[8] * p.z + m[11];
    if (tet.indices[3] == -1)
        t = static_cast<float>(CubicPolynomialRoot(k2, k1, k0));
    else
        t = QuadraticPolynomialRoot(k2, k1, k0);
    const Vector3f q0 = p0 + probes.hullRays[tet.indices[0]] * t;
    const Vector3f q1 = p1 + probes.hullRays[tet.indices[1]] * t;
    const Vector3f q2 = p2 + probes.hullRays[tet.indices[2]] * t;
    float b0 = 0.0f, b1 = 0.0f;
    TriangleBarycentric(p, q0, q1, q2, b0, b1);
    // There is no fourth probe, so its weight is 0 and cannot send the walk onwards.
    return Vector4f(b0, b1, 1.0f - b0 - b1, 0.0f);
}

// ---- The walk ---------------------------------------------------------------------------------
void InterpolateLightProbes(const LightProbeSet& probes, const Vector3f& position, int32_t* lastIndex,
                            float out[kSHCoefficientCount], int& index, Vector4f& weights, float& t)
{
    // Cleared first, so a set without cells yields zeros and the sums below start from nothing.
    for (int i = 0; i < kSHCoefficientCount; ++i)
        out[i] = 0.0f;
    const int count = probes.tetrahedronCount;
    if (count <= 0 || probes.tetrahedra == nullptr)
    {
        index = -1;
        weights = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    // The caller's own index comes first, then the cell remembered from last time, then cell 0. A
    // start near the position keeps the walk short.
    if ((index < 0 || index >= count) && lastIndex != nullptr)
        index = *lastIndex;
    if (index < 0 || index >= count)
        index = 0;

    // The step limit ends the walk even if the cells lead in a circle.
    for (int step = 0; step < count; ++step)
    {
        weights = GetLightProbeBarycentric(probes, index, position, t);
        const float b[4] = {weights.x, weights.y, weights.z, weights.w};
        if (b[0] >= 0.0f && b[1] >= 0.0f && b[2] >= 0.0f && b[3] >= 0.0f)
            break;
        int next;
        // The walk leaves through the face opposite the most negative weight. Weights (0.4, -0.3,
        // 1.1, -0.2) choose neighbour 1.
        if (b[0] < b[1] && b[0] < b[2] && b[0] < b[3])
            next = 0;
        else if (b[1] < b[2] && b[1] < b[3])
            next = 1;
        else if (b[3] <= b[2])
            next = 3;
        else
            next = 2;
        const int neighbor = probes.tetrahedra[index].neighbors[next];
        // A cell without a neighbour on that side ends the walk where it is.
        if (neighbor < 0 || neighbor >= count)
            break;
        index = neighbor;
    }

    if (index < 0 || index >= count)
        return;
    if (lastIndex != nullptr)
        *lastIndex = index;
    const LightProbeTetrahedron& tet = probes.tetrahedra[index];
    const int probeCount = tet.indices[3] < 0 ? 3 : 4;
    const float b[4] = {weights.x, weights.y, weights.z, weights.w};
    for (int i = 0; i < probeCount; ++i)
    {
        // Probes store their 27 floats one after another, so probe 2 starts at float 54.
        const float* sh = probes.coefficients + tet.indices[i] * kSHCoefficientCount;
        for (int k = 0; k < kSHCoefficientCount; ++k)
            out[k] += b[i] * sh[k];
    }
}
