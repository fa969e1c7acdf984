#pragma once
// LightmapSettings: the per-level manager (slot 21) of the scene's baked
// lightmaps: the texture pairs renderers pick by lightmap index, the
// lightmaps mode, the colour space they were baked in, whether the forward
// loop uses both lightmaps of dual mode, and the scene's light probes. It
// keeps the lightmaps' device texture IDs for the render loops, rebuilt
// after a load and after an additive level appends its lightmaps.
//
// Sections: the lightmap records; LightmapSettings; the stored form.

#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Serialize/SerializeTraits.h"

// ---- The lightmap records ----------------------------------------------------------------------
// No light-probes class is built: the reference names its type and resolves to whatever object it names.
class LightProbesPtr : public PPtr<Object>
{
public:
    static std::string GetTypeString() { return "PPtr<LightProbes>"; }
};

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    // Not stored, and set by nothing: always null.
    PPtr<Texture2D> m_ThirdLightmap;
};

// The device IDs of one lightmap index; 0 where the texture is missing.
struct LightmapTextureIDs
{
    TextureID main = 0;
    TextureID indirect = 0;
    TextureID third = 0;
};

// ---- LightmapSettings ---------------------------------------------------------------------------
class LightmapSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(LightmapSettings, kLightmapSettingsClassID, LevelGameManager)
public:
    // At most this many lightmaps; index 255 means none.
    static const int kMaxLightmaps = 254;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~LightmapSettings() override {}

    // Any mode: the texture IDs are rebuilt.
    void FinishLoad(int mode) override;

    bool UseDualLightmapsInForward() const { return m_LightmapsMode == 1 && m_UseDualLightmapsInForward; }
    Object* GetLightProbes() const;
    // Appends what fits under the limit, logging what does not.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    void UpdateLightmapTextureIDs();

    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // Changing them needs UpdateLightmapTextureIDs.
    std::vector<LightmapData>& GetLightmapsForEditing() { return m_Lightmaps; }
    const LightmapTextureIDs* GetLightmapTextureIDs() const { return m_TextureIDs.data(); }
    int GetLightmapTextureIDCount() const { return int(m_TextureIDs.size()); }
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }

    DECLARE_OBJECT_SERIALIZE()

private:
    std::vector<LightmapTextureIDs> m_TextureIDs;
    LightProbesPtr m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int m_LightmapsMode = 1;
    int m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
};

DECLARE_CLASS_ENTRY(LightmapSettings)

// The settings of manager slot 21; null without a level.
LightmapSettings* GetLightmapSettingsPtr();

// ---- The stored form ------------------------------------------------------------------------------
template <>
struct StructTransfer<LightmapData>
{
    static std::string GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    static void Transfer(LightmapData& data, TransferFunction& transfer)
    {
        transfer.Transfer("m_Lightmap", data.m_Lightmap);
        transfer.Transfer("m_IndirectLightmap", data.m_IndirectLightmap);
    }
};

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_LightProbes", m_LightProbes);
    transfer.Transfer("m_Lightmaps", m_Lightmaps);
    if constexpr (!TransferFunction::IsRemapping())
    {
        TransferAsInt(transfer, "m_LightmapsMode", m_LightmapsMode);
        TransferAsInt(transfer, "m_BakedColorSpace", m_BakedColorSpace);
        transfer.Transfer("m_UseDualLightmapsInForward", m_UseDualLightmapsInForward);
        transfer.Align();
    }
}
