// Sections: one plane; clipped polygon bounds.
#include "Runtime/Geometry/PolygonClipping.h"

#include <cmath>

#include "Runtime/Geometry/Intersection.h"

// ---- One plane ------------------------------------------------------------------------------
bool ClipPolygonAgainstPlane(int vertexCount, const Vector3f* vertices, const Plane& plane, std::uint8_t& outCount,
                             Vector3f* outVertices, std::uint8_t& newPointCount, Vector3f* newPoints)
{
    outCount = 0;
    if (vertexCount < 3)
        return false;
    int emitted = 0;
    for (int i = 0; i < vertexCount; ++i)
    {
        // Each edge i to j emits its crossing and then its end vertex if that is inside, never its
        // start, which the previous edge has emitted. The modulo closes the polygon. A triangle
        // with one vertex behind the plane gives two crossings and two kept vertices, 4 in all.
        const int j = (i + 1) % vertexCount;
        // A vertex exactly on the plane counts as inside.
        const bool insideI = plane.GetDistanceToPoint(vertices[i]) >= 0.0f;
        const bool insideJ = plane.GetDistanceToPoint(vertices[j]) >= 0.0f;
        Vector3f hit;
        if (insideI && insideJ)
            outVertices[emitted++] = vertices[j];
        else if (insideI != insideJ)
        {
            // The call can fail although the ends lie on different sides, when their distances
            // differ by less than its 1e-6 threshold; the crossing is then left out, but an inside
            // end vertex is still kept.
            if (IntersectSegmentPlane(vertices[i], vertices[j], plane, hit))
            {
                outVertices[emitted++] = hit;
                newPoints[newPointCount++] = hit;
            }
            if (insideJ)
                outVertices[emitted++] = vertices[j];
        }
    }
    outCount = std::uint8_t(emitted);
    return outCount != 0;
}

// ---- Clipped polygon bounds -------------------------------------------------------------------------
Vector3f ProjectPoint(const Matrix4x4f& matrix, const Vector3f& v)
{
    const float* m = matrix.GetPtr();
    // This is the matrix's fourth row times (v, 1), the elements being stored column by column.
    // The negated test below also catches a NaN w.
    const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    if (!(std::fabs(w) > 1e-7f))
        return Vector3f(0.0f, 0.0f, 0.0f);
    const Vector3f p = matrix.MultiplyPoint3(v);
    return Vector3f(p.x / w, p.y / w, p.z / w);
}

void CalculateClippedPolygonBounds(const Vector3f* vertices, const std::uint8_t* vertexCounts, int polygonCount,
                                   const Plane& plane, const Matrix4x4f& matrix, MinMaxAABB& bounds)
{
    // One plane leaves a polygon of n vertices at most n + n / 2 and makes at most n crossings.
    constexpr int kMostPerPolygon = 255 + 255 / 2;
    Vector3f clipped[kMaxClippedPolygonVertices];
    // Vertex counts are bytes, so one polygon has at most 255 vertices and its clipped form at
    // most 255 + 127 = 382.
    Vector3f polygon[kMostPerPolygon];
    Vector3f newPoints[255];
    int clippedTotal = 0;
    const int polygons = polygonCount < kMaxClippedPolygons ? polygonCount : kMaxClippedPolygons;
    for (int p = 0; p < polygons; ++p)
    {
        const int n = vertexCounts[p];
        // Restarting the new point count for each polygon keeps newPoints, sized for one polygon's
        // crossings, from overrunning.
        std::uint8_t count = 0, newPointCount = 0;
        // The return value is not needed: a polygon clipped away, or one with fewer than three
        // vertices, comes back with count 0 and adds nothing.
        ClipPolygonAgainstPlane(n, vertices, plane, count, polygon, newPointCount, newPoints);
        // What does not fit ends the walk: the buffers are all there is.
        if (clippedTotal + count > kMaxClippedPolygonVertices)
            break;
        for (int i = 0; i < count; ++i)
            clipped[clippedTotal + i] = polygon[i];
        clippedTotal += count;
        // The step is the source count, not the clipped one, because the input is packed by source
        // counts.
        vertices += n;
    }
    for (int i = 0; i < clippedTotal; ++i)
        bounds.Encapsulate(ProjectPoint(matrix, clipped[i]));
    if (bounds.m_Min.x < -1.0f)
        bounds.m_Min.x = -1.0f;
    if (bounds.m_Min.y < -1.0f)
        bounds.m_Min.y = -1.0f;
    if (bounds.m_Max.x > 1.0f)
        bounds.m_Max.x = 1.0f;
    if (bounds.m_Max.y > 1.0f)
        bounds.m_Max.y = 1.0f;
}
