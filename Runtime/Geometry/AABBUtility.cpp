// Sections: transforms; distances.
#include "Runtime/Geometry/AABBUtility.h"

#include <cmath>
#include <limits>

#include "Runtime/Math/Rotation.h"

// ---- Transforms -----------------------------------------------------------------------------
namespace
{
// Each row sums the absolute products, which also holds for a negative extent.
Vector3f RotatedExtent(const float (&m)[3][3], const Vector3f& e)
{
    // A half size along an output axis is the sum of what each input half size adds there, signs
    // dropped. For a 45 degree turn about z and extent (1, 2, 0), the x row (0.707, -0.707, 0)
    // gives 0.707 + 1.414 = 2.121.
    Vector3f extent;
    for (int row = 0; row < 3; ++row)
        extent[row] = std::fabs(m[row][0] * e.x) + std::fabs(m[row][1] * e.y) + std::fabs(m[row][2] * e.z);
    return extent;
}

void RotationRows(const Quaternionf& rotation, float (&rows)[3][3])
{
    Matrix3f m;
    QuaternionToMatrix3x3(rotation, m);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rows[row][column] = m.Get(row, column);
}

Vector3f Apply(const float (&m)[3][3], const Vector3f& v)
{
    return Vector3f(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                    m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}
} // namespace

// The translation moves only the center, so the extent comes from the 3 x 3 part alone. Each
// output field depends only on the same field of box and is written after that field is read,
// which is what lets out be box.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    float rows[3][3];
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            rows[row][column] = matrix.Get(row, column);
    const Vector3f extent = RotatedExtent(rows, box.m_Extent);
    out.m_Center = matrix.MultiplyPoint3(box.m_Center);
    out.m_Extent = extent;
}

// Encloses the moved corners one by one instead of using the absolute row sums. The corners are
// copied out first, so out is written only after the last read of box.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out.m_Center = bounds.GetCenter();
    out.m_Extent = bounds.GetExtent();
}

void TransformAABBPosRot(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    float rows[3][3];
    RotationRows(rotation, rows);
    const Vector3f extent = RotatedExtent(rows, box.m_Extent);
    // The center turns about the origin, not about itself, and the position is added afterwards.
    // Adding it first would rotate the position too.
    out.m_Center = Apply(rows, box.m_Center) + position;
    out.m_Extent = extent;
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    float rows[3][3];
    // The conjugate is the inverse only for a unit quaternion. The position is subtracted before
    // turning, which undoes the placement in reverse order. A round trip still encloses the first
    // box but can grow it: extent (1, 1, 1) turned 45 degrees about z and back ends at 2 in x and
    // y.
    RotationRows(Conjugate(rotation), rows);
    const Vector3f extent = RotatedExtent(rows, box.m_Extent);
    out.m_Center = Apply(rows, box.m_Center - position);
    out.m_Extent = extent;
}

// ---- Distances --------------------------------------------------------------------------------
float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Only the overshoot past a face counts, so an axis within the extent adds nothing. With
        // center 0 and extent 1, a point at -3 adds (-3 + 1)² = 4.
        const float d = point[axis] - box.m_Center[axis];
        const float e = box.m_Extent[axis];
        if (d < -e)
            sum += (d + e) * (d + e);
        else if (d > e)
            sum += (d - e) * (d - e);
    }
    return sum;
}

void ClosestPointOnAABB(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f clamped;
    float sum = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        float d = point[axis] - box.m_Center[axis];
        const float e = box.m_Extent[axis];
        if (d < -e)
        {
            sum += (d + e) * (d + e);
            // Clamping happens after the overshoot is added, since the sum needs the unclamped
            // offset.
            d = -e;
        }
        else if (d > e)
        {
            sum += (d - e) * (d - e);
            d = e;
        }
        clamped[axis] = d;
    }
    outSqrDistance = sum;
    // Returning the point unchanged avoids the rounding of subtracting the center and adding it
    // back.
    outPoint = sum != 0.0f ? box.m_Center + clamped : point;
}
