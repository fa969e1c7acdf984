// Sections: corners and slices; spheres; clipping by a box and sweeping.
#include "Runtime/Geometry/FrustumGeometry.h"

#include <cmath>
#include <cstdint>

#include "Runtime/Geometry/PolygonClipping.h"
#include "Runtime/Math/Plane.h"

// ---- Corners and slices -------------------------------------------------------------------------
namespace
{
// The first four corners have z = -1 and the last four z = 1, with corner i + 4 across from corner
// i. The slicing, the bounding sphere and the face table all rely on this order.
const float kFrustumCorners[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
}

void GetFrustumPoints(const Matrix4x4f& matrix, Vector3f outPoints[8])
{
    for (int i = 0; i < 8; ++i)
        outPoints[i] = ProjectPoint(matrix, Vector3f(kFrustumCorners[i]));
}

void GetFrustumSlicePoints(const Vector3f corners[8], float nearFraction, float farFraction, Vector3f outPoints[8])
{
    for (int i = 0; i < 4; ++i)
    {
        // Fractions run along the edge from corner i to corner i + 4. If that edge goes from depth
        // 0 to 100, fractions 0.25 and 0.5 give depths 25 and 50. outPoints must not be corners,
        // because corners[i] is read again after outPoints[i] is written.
        outPoints[i] = corners[i] * (1.0f - nearFraction) + corners[i + 4] * nearFraction;
        outPoints[i + 4] = corners[i] * (1.0f - farFraction) + corners[i + 4] * farFraction;
    }
}

// ---- Spheres ------------------------------------------------------------------------------------
namespace
{
double Determinant4x4(const double m[4][4])
{
    // Expands along the first row: each entry, with alternating sign, multiplies the determinant
    // of the 3 x 3 block left without its row and column. The index k closes the gap where the
    // column is dropped.
    double result = 0.0;
    for (int column = 0; column < 4; ++column)
    {
        double minor[3][3];
        for (int r = 1; r < 4; ++r)
            for (int c = 0, k = 0; c < 4; ++c)
                if (c != column)
                    minor[r - 1][k++] = m[r][c];
        const double det3 = minor[0][0] * (minor[1][1] * minor[2][2] - minor[1][2] * minor[2][1]) -
                            minor[0][1] * (minor[1][0] * minor[2][2] - minor[1][2] * minor[2][0]) +
                            minor[0][2] * (minor[1][0] * minor[2][1] - minor[1][1] * minor[2][0]);
        result += ((column & 1) ? -m[0][column] : m[0][column]) * det3;
    }
    return result;
}

// Rows (x, y, z, 1) with the column at squareColumn replaced by x² + y² + z²;
// squareColumn -1 keeps them, 4 gives rows (x² + y² + z², x, y, z).
double PointDeterminant(const Vector3f points[4], int squareColumn)
{
    double m[4][4];
    for (int row = 0; row < 4; ++row)
    {
        const double x = points[row].x, y = points[row].y, z = points[row].z;
        const double square = x * x + y * y + z * z;
        const double plain[4] = {x, y, z, 1.0};
        for (int c = 0; c < 4; ++c)
            m[row][c] = c == squareColumn ? square : plain[c];
        // Column 4 matches nothing in the loop above, so the plain row it wrote is fully replaced
        // here.
        if (squareColumn == 4)
        {
            m[row][0] = square;
            m[row][1] = x;
            m[row][2] = y;
            m[row][3] = z;
        }
    }
    return Determinant4x4(m);
}

bool IsWithin(const Vector3f& point, const Vector3f& center, float sqrRadius)
{
    return SqrMagnitude(point - center) <= sqrRadius;
}
} // namespace

void CalculateSphereThroughFourPoints(const Vector3f points[4], Vector3f& outCenter, float& outRadius)
{
    // This determinant is six times the signed volume of the tetrahedron, so zero also covers
    // coinciding points. It divides everything below.
    const double a = PointDeterminant(points, -1);
    if (a == 0.0)
    {
        // Coplanar points have no one sphere through them.
        MinMaxAABB box;
        for (int i = 0; i < 4; ++i)
            box.Encapsulate(points[i]);
        // The fallback sphere is centered on the points' box and reaches the farthest point, so it
        // holds all four without having to pass through each.
        outCenter = box.GetCenter();
        float sqrRadius = 0.0f;
        for (int i = 0; i < 4; ++i)
        {
            const float d = SqrMagnitude(points[i] - outCenter);
            sqrRadius = d > sqrRadius ? d : sqrRadius;
        }
        outRadius = std::sqrt(sqrRadius);
        return;
    }
    const double dx = PointDeterminant(points, 0);
    const double dy = PointDeterminant(points, 1);
    const double dz = PointDeterminant(points, 2);
    const double c = PointDeterminant(points, 4);
    // Replacing a column in place already gives the y term its sign, so the three axes share one
    // formula. For (0,0,0), (2,0,0), (0,2,0), (0,0,2), a is -8, dx, dy and dz are -16 and c is 0,
    // giving center (1, 1, 1) and radius sqrt(3).
    outCenter = Vector3f(float(dx * 0.5 / a), float(dy * 0.5 / a), float(dz * 0.5 / a));
    outRadius = std::sqrt(SqrMagnitude(outCenter) - float(c / a));
}

void CalculateFrustumSliceBoundingSphere(const Vector3f corners[8], Vector3f& outCenter, float& outRadius)
{
    const Vector3f p[4] = {corners[0], corners[3], corners[5], corners[7]};
    // Corners 5 and 7 are opposite on the second face, and no smaller sphere than the one on their
    // diagonal holds both. It wins for short, wide slices: with square faces of half size 9 and 10
    // one unit apart, r2 is 200 and the first face's corners lie at 81 + 81 + 1 = 163.
    Vector3f center = (p[2] + p[3]) * 0.5f;
    float r2 = SqrMagnitude(p[2] - center);
    if (IsWithin(p[0], center, r2) && IsWithin(p[1], center, r2))
    {
        outCenter = center;
        outRadius = std::sqrt(r2);
        return;
    }
    center = (p[0] + p[1]) * 0.5f;
    r2 = SqrMagnitude(p[0] - center);
    if (IsWithin(p[2], center, r2) && IsWithin(p[3], center, r2))
    {
        outCenter = center;
        outRadius = std::sqrt(r2);
        return;
    }
    // In a frustum symmetric about its axis, the center found here lies on that axis, so the four
    // corners not passed in are on the sphere as well.
    CalculateSphereThroughFourPoints(p, outCenter, outRadius);
}

// ---- Clipping by a box and sweeping -----------------------------------------------------------------
namespace
{
constexpr int kSweepBufferSize = 256;
// Two faces that share an edge walk it in opposite directions, so all six have a consistent
// winding. Reordering one row would break that.
const int kFrustumFaces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {0, 3, 7, 4}, {1, 5, 6, 2}, {4, 5, 1, 0}, {6, 7, 3, 2}};

// Faces packed one after another with one count each.
struct FaceSet
{
    // Corners shared by several faces are repeated, so a frustum starts with 24 vertices rather
    // than 8.
    Vector3f vertices[kSweepBufferSize];
    std::uint8_t counts[kSweepBufferSize];
    int faceCount = 0;
    int vertexCount = 0;
};

// Where the ray p + t dir leaves the box, or false when it misses it for t in [0, 1e30].
bool SweepExit(const Vector3f& p, const Vector3f& dir, const MinMaxAABB& box, Vector3f& exit)
{
    // Starting at 0 rejects a box that lies wholly behind the point.
    float tNear = 0.0f, tFar = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        // A ray nearly parallel to a pair of faces never crosses them usefully. It either misses
        // at once or is left unlimited by this axis, and the division by a tiny number is avoided.
        if (std::fabs(dir[axis]) <= 1e-10f)
        {
            if (p[axis] < box.m_Min[axis] || p[axis] > box.m_Max[axis])
                return false;
            continue;
        }
        float t0 = (box.m_Min[axis] - p[axis]) / dir[axis];
        float t1 = (box.m_Max[axis] - p[axis]) / dir[axis];
        // A negative direction component meets the maximum face first, so the pair is put in order
        // before it narrows the interval.
        if (t0 > t1)
        {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        if (t0 > tFar || t1 < tNear)
            return false;
        if (t0 > tNear)
            tNear = t0;
        if (t1 < tFar)
            tFar = t1;
    }
    // For x = 2 moving along +x in a box from 0 to 10, the times are -2 and 8, so the exit is at x
    // = 10.
    exit = p + dir * tFar;
    return true;
}
} // namespace

void ClipFrustumByBoxAndSweep(const Vector3f corners[8], const Vector3f& direction, const MinMaxAABB& box,
                              std::vector<Vector3f>& outPoints)
{
    // The planes face inward: the first gives y - m_Min.y, which is 3 for y = 5 and a minimum of
    // 2. A point is in the box when all six values are non-negative.
    const Plane planes[6] = {Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y),
                             Plane(1, 0, 0, -box.m_Min.x), Plane(-1, 0, 0, box.m_Max.x),
                             Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z)};
    // Clipping can add corners to a face, so each pass reads one set and writes the other.
    FaceSet buffers[2];
    FaceSet* in = &buffers[0];
    FaceSet* out = &buffers[1];
    in->faceCount = 6;
    in->vertexCount = 0;
    for (int f = 0; f < 6; ++f)
    {
        in->counts[f] = 4;
        for (int k = 0; k < 4; ++k)
            in->vertices[in->vertexCount++] = corners[kFrustumFaces[f][k]];
    }

    for (int pass = 0; pass < 6 && in->faceCount > 0; ++pass)
    {
        Vector3f newPoints[kSweepBufferSize];
        // Shared by every face of the pass, this collects the points on the cut. It is a byte,
        // which is why the room test below stops at 255.
        std::uint8_t newPointCount = 0;
        out->faceCount = 0;
        out->vertexCount = 0;
        const Vector3f* face = in->vertices;
        for (int f = 0; f < in->faceCount; ++f)
        {
            const int n = in->counts[f];
            // A face that might not fit the buffers ends the pass's input.
            if (out->vertexCount + n + n / 2 > kSweepBufferSize || newPointCount + n > kSweepBufferSize - 1)
                break;
            std::uint8_t count = 0;
            if (ClipPolygonAgainstPlane(n, face, planes[pass], count, out->vertices + out->vertexCount,
                                        newPointCount, newPoints))
            {
                out->counts[out->faceCount++] = count;
                out->vertexCount += count;
            }
            // The step uses the input count even when the face was clipped away, or the next face
            // would start at the wrong corner.
            face += n;
        }
        // The cut surface closes the solid.
        if (pass < 5 && newPointCount > 0 && out->vertexCount + newPointCount <= kSweepBufferSize &&
            out->faceCount < kSweepBufferSize)
        {
            // Later passes must be able to cut this face too, since corners of the box inside the
            // frustum arise where one cut surface is clipped by another plane. After the last pass
            // nothing is left to cut, and the result is a set of points, not faces.
            for (int i = 0; i < newPointCount; ++i)
                out->vertices[out->vertexCount + i] = newPoints[i];
            out->counts[out->faceCount++] = newPointCount;
            out->vertexCount += newPointCount;
        }
        // After the swap, in holds the newest result, both for the next pass and for the code
        // after the loop.
        FaceSet* swap = in;
        in = out;
        out = swap;
    }
    if (in->faceCount == 0)
        return;

    // Room for each vertex and its exit point, on top of whatever the caller already had in the
    // list, which is kept.
    outPoints.reserve(outPoints.size() + 2 * std::size_t(in->vertexCount));
    // The sweep goes against direction. If that is the way light travels, the points are extended
    // back toward the light.
    const Vector3f dir = -direction;
    for (int i = 0; i < in->vertexCount; ++i)
    {
        const Vector3f& p = in->vertices[i];
        outPoints.push_back(p);
        // The vertex is kept even when the sweep reports a miss, which rounding can cause for a
        // point on the box's surface.
        Vector3f exit;
        if (SweepExit(p, dir, box, exit))
            outPoints.push_back(exit);
    }
}
