#pragma once
// Axis-aligned box as centre and extent (half the size); the extent is
// expected non-negative.

#include "Runtime/Math/Vector3.h"

struct AABB
{
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() = default;
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}

    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetMinMax(const Vector3f& min, const Vector3f& max)
    {
        m_Extent = (max - min) * 0.5f;
        m_Center = min + m_Extent;
    }

    // Grows the box to hold the point.
    void Encapsulate(const Vector3f& p) { SetMinMax(::Min(GetMin(), p), ::Max(GetMax(), p)); }

    bool IsInside(const Vector3f& p) const
    {
        Vector3f min = GetMin(), max = GetMax();
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }

    bool operator==(const AABB& o) const { return m_Center == o.m_Center && m_Extent == o.m_Extent; }
    bool operator!=(const AABB& o) const { return !(*this == o); }
};
static_assert(sizeof(AABB) == 24, "AABB is shared with the script layout");
