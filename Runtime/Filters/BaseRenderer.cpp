// Sections: construction; bounds; lightmap and custom properties.
#include "Runtime/Filters/BaseRenderer.h"

#include <cmath>

#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/LogAssert.h"

// ---- Construction ----------------------------------------------------------------------------
BaseRenderer::BaseRenderer(RendererType type)
    : m_WorldAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)),
      m_LocalAABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)), m_InverseUniformScale(1.0f),
      m_TransformType(0), m_CustomProperties(nullptr), m_LightmapTilingOffset(1.0f, 1.0f, 0.0f, 0.0f),
      m_RendererType(type), m_LightmapIndex(255), m_CastShadows(true), m_ReceiveShadows(true),
      m_IsVisibleInScene(false), m_TransformDirty(true), m_BoundsDirty(true)
{
}

BaseRenderer::~BaseRenderer()
{
    // The renderer owns its property block, so the block goes with it.
    FreeCustomProperties();
}

// ---- Bounds -------------------------------------------------------------------------------------
void BaseRenderer::RefreshTransformInfo()
{
    UpdateTransformInfo();
    // The flags are cleared after the update, so an UpdateTransformInfo override can still see
    // which of them was set.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

// ---- Lightmap and custom properties ----------------------------------------------------------
void BaseRenderer::SetLightmapIndexInt(int index)
{
    if (index == -1)
    {
        m_LightmapIndex = 255;
        return;
    }
    // Without this range test the cast below would wrap: 256 would become 0, a real lightmap
    // index. The value 255 passes and is stored, and GetLightmapIndexInt then returns it as -1.
    if (index < 0 || index > 255)
    {
        m_LightmapIndex = 255;
        ErrorString("Lightmap index must be less than 256");
        return;
    }
    m_LightmapIndex = static_cast<uint8_t>(index);
}

void BaseRenderer::SetCustomProperties(CustomProperties* properties)
{
    // Setting the block already held must do nothing, because freeing it first would leave the
    // member pointing at freed memory.
    if (properties == m_CustomProperties)
        return;
    FreeCustomProperties();
    m_CustomProperties = properties;
}

void BaseRenderer::FreeCustomProperties()
{
    OVANA_DELETE(m_CustomProperties, kMemRenderer);
    // Cleared so that the destructor or a later set does not delete the same block again, and
    // ApplyCustomProperties sees that there is none.
    m_CustomProperties = nullptr;
}

bool BaseRenderer::ApplyCustomProperties(CustomPropertyTarget& material, const int* subShaderPropertyNames,
                                         int nameCount) const
{
    if (m_CustomProperties == nullptr)
        return false;
    if (nameCount <= 0)
        return true;
    const std::vector<float>& values = m_CustomProperties->values;
    for (const CustomPropertyEntry& entry : m_CustomProperties->entries)
    {
        // A linear search that stops at the first match, so a name listed twice still sets its
        // value once.
        bool named = false;
        for (int i = 0; i < nameCount && !named; ++i)
            named = subShaderPropertyNames[i] == entry.nameIndex;
        if (!named)
            continue;
        // A matrix counts its four columns; its sixteen values follow.
        const bool isMatrix = entry.valueType == kCustomPropertyMatrix && entry.componentCount == 4;
        const bool isColor = entry.valueType == kCustomPropertyVector && entry.componentCount == 4;
        const bool isFloat = entry.valueType == kCustomPropertyVector && entry.componentCount == 1;
        // For a matrix the component count is 4 but 16 floats are read. With firstValue 4, a
        // matrix needs at least 20 values in the array and a colour at least 8; a shorter array
        // makes the entry be skipped.
        const size_t needed = isMatrix ? 16 : entry.componentCount;
        // A damaged record must not read past its values.
        if (static_cast<size_t>(entry.firstValue) + needed > values.size())
            continue;
        const float* value = values.data() + entry.firstValue;
        if (isColor)
            material.SetColor(entry.nameIndex, value);
        else if (isFloat)
            material.SetFloat(entry.nameIndex, value[0]);
        else if (isMatrix)
            material.SetMatrix(entry.nameIndex, value);
    }
    // Reached even when no entry matched or passed the checks, so a non-empty name list is enough
    // to reset the cache, provided there is a device.
    if (IsGfxDevice())
        GetGfxDevice().ResetCombinerCache();
    return true;
}
