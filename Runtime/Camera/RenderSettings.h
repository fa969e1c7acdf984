#pragma once
// RenderSettings: the level manager (slot 19) of a scene's fog, ambient
// light, skybox, halo and flare strengths, halo texture and default spot
// cookie. Loading it installs the fog and the lights' global textures; the
// render loops take the ambient from it as they draw. Its class set-up makes
// the light manager, and its graphics set-up the built-in textures.
//
// Sections: the class; transfer.

#include <cstdint>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ObjectDefines.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Serialize/StoredValueTypes.h"

#include "Runtime/Shaders/Material.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

// ---- The class --------------------------------------------------------------------------------
class RenderSettings : public LevelGameManager
{
    DECLARE_OBJECT_CLASS(RenderSettings, kRenderSettingsClassID, LevelGameManager)
public:
    RenderSettings(MemoryLabel label, ObjectCreationMode mode);
    ~RenderSettings() override;

    DECLARE_OBJECT_SERIALIZE()

    void Reset() override;
    // Density and halo strength into 0..1.
    void CheckConsistency() override;
    void FinishLoad(int mode) override;

    void ApplyFog() const;
    void ApplyHaloTexture() const;
    void SetupAmbient() const;
    // The level's spot cookie, else the built-in "Soft.psd"; null without both.
    Texture2D* GetSpotCookie() const;
    float CalcFogFactor(float distance) const;

    bool GetUseFog() const { return m_Fog; }
    void SetUseFog(bool fog) { m_Fog = fog; }
    int GetFogMode() const { return m_FogMode; }
    void SetFogMode(int mode) { m_FogMode = mode; }
    const ColorRGBAf& GetFogColor() const { return m_FogColor; }
    void SetFogColor(const ColorRGBAf& color) { m_FogColor = color; }
    float GetFogDensity() const { return m_FogDensity; }
    void SetFogDensity(float density) { m_FogDensity = density; }
    float GetLinearFogStart() const { return m_LinearFogStart; }
    void SetLinearFogStart(float start) { m_LinearFogStart = start; }
    float GetLinearFogEnd() const { return m_LinearFogEnd; }
    void SetLinearFogEnd(float end) { m_LinearFogEnd = end; }
    const ColorRGBAf& GetAmbientLight() const { return m_AmbientLight; }
    void SetAmbientLight(const ColorRGBAf& color) { m_AmbientLight = color; }
    float GetHaloStrength() const { return m_HaloStrength; }
    void SetHaloStrength(float strength) { m_HaloStrength = strength; }
    float GetFlareStrength() const { return m_FlareStrength; }
    void SetFlareStrength(float strength) { m_FlareStrength = strength; }
    Material* GetSkyboxMaterial() const;
    void SetSkyboxMaterial(const PPtr<Material>& material) { m_SkyboxMaterial = material; }

private:
    bool m_Fog;
    ColorRGBAf m_FogColor;
    int32_t m_FogMode;
    float m_FogDensity;
    float m_LinearFogStart;
    float m_LinearFogEnd;
    ColorRGBAf m_AmbientLight;
    PPtr<Material> m_SkyboxMaterial;
    float m_HaloStrength;
    float m_FlareStrength;
    ForeignClassPPtr<Texture2DClassTag> m_HaloTexture;
    ForeignClassPPtr<Texture2DClassTag> m_SpotCookie;
};

DECLARE_CLASS_ENTRY(RenderSettings)

// The manager of slot 19, or null when the level has none.
RenderSettings* GetRenderSettingsPtr();

// ---- Transfer -----------------------------------------------------------------------------------
template <class TransferFunction>
void RenderSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer("m_Fog", m_Fog);
    transfer.Align();
    StoredColorRGBAf fogColor{m_FogColor};
    transfer.Transfer("m_FogColor", fogColor);
    transfer.Transfer("m_FogMode", m_FogMode);
    transfer.Transfer("m_FogDensity", m_FogDensity);
    transfer.Transfer("m_LinearFogStart", m_LinearFogStart);
    transfer.Transfer("m_LinearFogEnd", m_LinearFogEnd);
    StoredColorRGBAf ambient{m_AmbientLight};
    transfer.Transfer("m_AmbientLight", ambient);
    transfer.Transfer("m_SkyboxMaterial", m_SkyboxMaterial);
    transfer.Transfer("m_HaloStrength", m_HaloStrength);
    transfer.Transfer("m_FlareStrength", m_FlareStrength);
    transfer.Transfer("m_HaloTexture", m_HaloTexture);
    transfer.Transfer("m_SpotCookie", m_SpotCookie);
}
