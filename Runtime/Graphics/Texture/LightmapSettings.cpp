/*
 * Keeps m_TextureIDs parallel to m_Lightmaps: entry i of one holds the device IDs of the textures
 * that entry i of the other names. Both ways in, a finished load and an append, end in the same
 * full rebuild, so neither patches single entries. Code that edits the lightmaps by reference
 * bypasses that rebuild and has to call it itself, or the render loops go on reading the old IDs.
 */
#include "Runtime/Graphics/Texture/LightmapSettings.h"

#include <algorithm>

#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

IMPLEMENT_OBJECT_CLASS(LightmapSettings, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(LightmapSettings)

namespace
{
// The base's own ID, not GetTextureID: a lightmap of other than power-of-two size binds its main ID.
TextureID MainTextureID(const PPtr<Texture2D>& reference)
{
    const Texture2D* texture = reference.Resolve();
    return texture != nullptr ? texture->GetMainTextureID() : 0;
}
} // namespace

LightmapSettings* GetLightmapSettingsPtr()
{
    return DynamicCast<LightmapSettings>(GetManagerFromSlot(kLightmapSettings));
}

void LightmapSettings::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    UpdateLightmapTextureIDs();
}

Object* LightmapSettings::GetLightProbes() const { return m_LightProbes.Resolve(); }

void LightmapSettings::UpdateLightmapTextureIDs()
{
    // Resizes and clears in one step, so the ID count matches the lightmap count even after the
    // list has shrunk.
    m_TextureIDs.assign(m_Lightmaps.size(), LightmapTextureIDs());
    for (size_t i = 0; i < m_Lightmaps.size(); ++i)
    {
        m_TextureIDs[i].main = MainTextureID(m_Lightmaps[i].m_Lightmap);
        m_TextureIDs[i].indirect = MainTextureID(m_Lightmaps[i].m_IndirectLightmap);
        m_TextureIDs[i].third = MainTextureID(m_Lightmaps[i].m_ThirdLightmap);
    }
}

void LightmapSettings::AppendLightmaps(const std::vector<LightmapData>& lightmaps)
{
    const int existing = int(m_Lightmaps.size());
    int adding = int(lightmaps.size());
    if (existing + adding > kMaxLightmaps)
    {
        // With 250 lightmaps present and 10 offered, 4 fit and 6 are dropped. The floor of 0
        // covers a list already past the limit, which a load does not prevent.
        const int fitting = std::max(kMaxLightmaps - existing, 0);
        LogMessageString(Format("Can't append %i lightmaps, since that would exceed the %i lightmaps limit. "
                                "Appending only %i lightmaps. Objects that use lightmaps past that limit won't get "
                                "proper lightmaps.",
                                adding, kMaxLightmaps, fitting),
                         0, "Runtime/Graphics/LightmapSettings", __LINE__, kLogModeError, 0, 0);
        adding = fitting;
    }
    if (adding < 1)
        return;
    m_Lightmaps.insert(m_Lightmaps.end(), lightmaps.begin(), lightmaps.begin() + adding);
    UpdateLightmapTextureIDs();
}
