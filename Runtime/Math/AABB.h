#pragma once
// Axis-aligned boxes: AABB as centre and extent (half the size; the extent is
// expected non-negative) and MinMaxAABB by its two corners, whose empty box
// has min +infinity and max -infinity so that any point widens it.

#include <limits>

#include "Runtime/Math/Vector3.h"

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    // The box with centre and extent (0, 0, 0).
    static const AABB zero;

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetMinMax(const Vector3f& min, const Vector3f& max)
    {
        m_Center = (max + min) * 0.5f;
        m_Extent = (max - min) * 0.5f;
    }

    // Grows the box to hold the point by the corner box's rule (a coordinate
    // moves a bound only when strictly beyond it).
    void Encapsulate(const Vector3f& p);

    // Corner i takes + on x when bit 0 of i is set, on y with bit 1, on z with bit 2.
    void GetVertices(Vector3f out[8]) const
    {
        for (int i = 0; i < 8; ++i)
            out[i] = Vector3f((i & 1) ? m_Center.x + m_Extent.x : m_Center.x - m_Extent.x,
                              (i & 2) ? m_Center.y + m_Extent.y : m_Center.y - m_Extent.y,
                              (i & 4) ? m_Center.z + m_Extent.z : m_Center.z - m_Extent.z);
    }

    bool IsInside(const Vector3f& p) const
    {
        Vector3f min = GetMin(), max = GetMax();
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }

    bool operator==(const AABB& o) const { return m_Center == o.m_Center && m_Extent == o.m_Extent; }
    bool operator!=(const AABB& o) const { return !(*this == o); }
};
static_assert(sizeof(AABB) == 24, "AABB is shared with the script layout");
inline constexpr AABB AABB::zero = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

struct MinMaxAABB
{
    Vector3f m_Min;
    Vector3f m_Max;

    // The empty box.
    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& min, const Vector3f& max) : m_Min(min), m_Max(max) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init()
    {
        const float inf = std::numeric_limits<float>::infinity();
        m_Min = Vector3f(inf, inf, inf);
        m_Max = Vector3f(-inf, -inf, -inf);
    }
    // Empty when either corner is exactly the empty box's.
    bool IsEmpty() const
    {
        const float inf = std::numeric_limits<float>::infinity();
        return m_Min == Vector3f(inf, inf, inf) || m_Max == Vector3f(-inf, -inf, -inf);
    }
    // Strict comparisons: a NaN coordinate moves nothing.
    void Encapsulate(const Vector3f& p)
    {
        for (int axis = 0; axis < 3; ++axis)
        {
            if (p[axis] < m_Min[axis])
                m_Min[axis] = p[axis];
            if (p[axis] > m_Max[axis])
                m_Max[axis] = p[axis];
        }
    }
    Vector3f GetCenter() const { return (m_Max + m_Min) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }

    // The frustum-corner order: the four min-z corners (min.x min.y), (max.x
    // min.y), (max.x max.y), (min.x max.y), then the same four at max z.
    void GetVertices(Vector3f out[8]) const
    {
        for (int side = 0; side < 2; ++side)
        {
            const float z = side == 0 ? m_Min.z : m_Max.z;
            out[side * 4 + 0] = Vector3f(m_Min.x, m_Min.y, z);
            out[side * 4 + 1] = Vector3f(m_Max.x, m_Min.y, z);
            out[side * 4 + 2] = Vector3f(m_Max.x, m_Max.y, z);
            out[side * 4 + 3] = Vector3f(m_Min.x, m_Max.y, z);
        }
    }

    // out = the union of the boxes that are not empty (empty when both are).
    static void Union(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b)
    {
        MinMaxAABB result;
        if (!a.IsEmpty())
            result = a;
        if (!b.IsEmpty())
        {
            result.m_Min = ::Min(result.m_Min, b.m_Min);
            result.m_Max = ::Max(result.m_Max, b.m_Max);
        }
        out = result;
    }
};

inline void AABB::Encapsulate(const Vector3f& p)
{
    MinMaxAABB box(*this);
    box.Encapsulate(p);
    SetMinMax(box.m_Min, box.m_Max);
}
