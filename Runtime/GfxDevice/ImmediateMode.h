#pragma once
// The immediate-mode geometry both OpenGL ES devices collect between
// ImmediateBegin and ImmediateEnd: a current vertex that keeps the last
// normal, colour and coordinates, and the vertices appended so far. Only the
// texture-coordinate width (2 floats on ES 1.x, 3 on ES 2.0) and the flush
// threshold differ between the devices.

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

template <int TexCoordComponents>
struct ImmediateVertex
{
    float vertex[3];
    float normal[3];
    std::uint32_t color; // bytes R, G, B, A from the low byte up
    float texCoords[8][TexCoordComponents];
};
static_assert(sizeof(ImmediateVertex<2>) == 92, "ES 1.x immediate vertex stride");
static_assert(sizeof(ImmediateVertex<3>) == 124, "ES 2.0 immediate vertex stride");

// Triangles counted for n immediate vertices of a mode.
int CountImmediateTriangles(GfxPrimitiveType mode, int vertexCount);

template <int TexCoordComponents>
class ImmediateModeData
{
public:
    using Vertex = ImmediateVertex<TexCoordComponents>;

    explicit ImmediateModeData(int flushThreshold) : m_FlushThreshold(flushThreshold), m_Current() {}

    void Begin(GfxPrimitiveType mode)
    {
        m_Mode = mode;
        m_Vertices.clear();
    }

    // True when the next vertex must first flush what is collected: the
    // threshold is reached and the vertices end on a whole primitive.
    bool NeedsFlushBeforeVertex() const
    {
        const int count = int(m_Vertices.size());
        const int primitive = m_Mode == kPrimitiveTriangles ? 3 : 4;
        return count >= m_FlushThreshold && count % primitive == 0;
    }

    void AddVertex(float x, float y, float z)
    {
        m_Current.vertex[0] = x;
        m_Current.vertex[1] = y;
        m_Current.vertex[2] = z;
        m_Vertices.push_back(m_Current);
    }
    void SetNormal(float x, float y, float z)
    {
        m_Current.normal[0] = x;
        m_Current.normal[1] = y;
        m_Current.normal[2] = z;
    }
    void SetColor(std::uint32_t packed) { m_Current.color = packed; }
    // Units 0 to unitCount - 1 (all 8 by default).
    void SetTexCoordAll(const float* coords, int unitCount = 8)
    {
        for (int unit = 0; unit < unitCount && unit < 8; ++unit)
            for (int i = 0; i < TexCoordComponents; ++i)
                m_Current.texCoords[unit][i] = coords[i];
    }
    // False for a unit >= 8 (the caller logs it).
    bool SetTexCoord(int unit, const float* coords)
    {
        if (unit < 0 || unit >= 8)
            return false;
        for (int i = 0; i < TexCoordComponents; ++i)
            m_Current.texCoords[unit][i] = coords[i];
        return true;
    }
    void Clear() { m_Vertices.clear(); }
    // The current vertex back to zero (a device reset).
    void ResetCurrent() { m_Current = Vertex(); }

    GfxPrimitiveType GetMode() const { return m_Mode; }
    const dynamic_array<Vertex>& GetVertices() const { return m_Vertices; }
    const Vertex& GetCurrent() const { return m_Current; }

private:
    int m_FlushThreshold;
    GfxPrimitiveType m_Mode = kPrimitiveTriangles;
    Vertex m_Current;
    dynamic_array<Vertex> m_Vertices{kMemImmediateGeometry};
};

// ImmediateVertex of both devices: what is collected is drawn first when the
// threshold is reached on a whole primitive, then the vertex is appended.
template <class Device, int TexCoordComponents>
void AppendImmediateVertex(Device& device, ImmediateModeData<TexCoordComponents>& data, float x, float y, float z)
{
    if (data.NeedsFlushBeforeVertex())
    {
        const GfxPrimitiveType mode = data.GetMode();
        device.ImmediateEnd();
        device.ImmediateBegin(mode);
    }
    data.AddVertex(x, y, z);
}
