// Sections: construction; bounds; lightmap and custom properties.
#include "Runtime/Filters/BaseRenderer.h"

#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Construction ----------------------------------------------------------------------------
BaseRenderer::BaseRenderer(RendererType type)
    : m_LightmapTilingOffset(1.0f, 1.0f, 0.0f, 0.0f), m_RendererType(type), m_LightmapIndex(255),
      m_CastShadows(true), m_ReceiveShadows(true), m_IsVisibleInScene(false), m_TransformDirty(true),
      m_BoundsDirty(true), m_WorldAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)),
      m_LocalAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)), m_InverseUniformScale(1.0f),
      m_TransformType(0), m_CustomProperties(nullptr)
{
}

BaseRenderer::~BaseRenderer()
{
    FreeCustomProperties();
}

// ---- Bounds -------------------------------------------------------------------------------------
const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_WorldAABB;
}

// ---- Lightmap and custom properties ----------------------------------------------------------
void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = 255;
        return;
    }
    if (index < 0 || index > 255)
    {
        m_LightmapIndex = 255;
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::SetCustomProperties(RendererCustomProperties* properties)
{
    if (properties == m_CustomProperties)
        return;
    FreeCustomProperties();
    m_CustomProperties = properties;
}

void BaseRenderer::FreeCustomProperties()
{
    OVANA_DELETE(m_CustomProperties, kMemRenderer);
    m_CustomProperties = nullptr;
}
