// Sections: class; life cycle; fog and global textures; ambient; cookies;
// the manager.
#include "Runtime/Camera/RenderSettings.h"

#include <cmath>
#include <vector>

#include "External/prismoda/Library/PropertySheet.h"
#include "External/prismoda/Library/Runtime/ShaderState.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/RenameRegistry.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TransferMathTypes.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

// ---- Class ------------------------------------------------------------------------------------
namespace
{
// The rename lets a value stored under m_Ambient load into the field that Transfer calls
// m_AmbientLight. The light manager made here is paired with CleanupLightManager in the class
// registration, so the two have to change together.
void InitializeRenderSettingsClass()
{
    RegisterFieldRename("RenderSettings", "m_Ambient", "m_AmbientLight");
    InitializeLightManager();
}

// The built-in textures need the device, so they are made with the graphics.
void InitializeRenderSettingsGraphics()
{
    InitializeBuiltinTextures();
}

// The values index both kFogVectorNames and FogVectorIndices::index, so a new entry goes before
// kFogVectorCount and needs its name at the same position in the table.
enum FogVector
{
    kFogStart,
    kFogEnd,
    kFogDensity,
    kFogColor,
    kFogVectorCount
};

const char* const kFogVectorNames[kFogVectorCount] = {"ovana_FogStart", "ovana_FogEnd", "ovana_FogDensity",
                                                      "ovana_FogColor"};

// The fog names are resolved to parameter indices once, so that ApplyFog does no string lookups.
struct FogVectorIndices
{
    int index[kFogVectorCount];
    FogVectorIndices()
    {
        for (int i = 0; i < kFogVectorCount; ++i)
        {
            // The result of the lookup is ignored, so this preset marks a name that got no index;
            // SetFogVector then skips it.
            index[i] = -1;
            IsBuiltinVectorParam(kFogVectorNames[i], index[i]);
        }
    }
};

void SetFogVector(BuiltinShaderParamValues& values, FogVector which, const Vector4f& value)
{
    // A function-local static is built on the first call rather than at program start, so the
    // names are not looked up before anything has asked for fog.
    static const FogVectorIndices indices;
    if (indices.index[which] >= 0)
        values.SetVectorParam(static_cast<BuiltinShaderVectorParam>(indices.index[which]), value);
}

// A null texture leaves the property as it was: it does not clear an earlier binding.
void SetGlobalTexture(const char* name, Texture* texture)
{
    Prismoda::PropertySheet* sheet = Prismoda::GetGlobalPropertySheet();
    if (sheet != nullptr && texture != nullptr)
        sheet->SetTexture(FastPropertyName(name), texture);
}

// NaN becomes the lower bound.
float Clamp01(float value)
{
    // The test is negated because any comparison with NaN is false: NaN and -0.5 both return 0
    // here, while `value < 0.0f` would let NaN through.
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// The built-in spot cookie, looked up again once it no longer resolves.
int32_t gBuiltinSpotCookie = 0;
} // namespace

IMPLEMENT_OBJECT_CLASS_FULL(RenderSettings, kConcreteClass, &InitializeRenderSettingsClass,
                            &InitializeRenderSettingsGraphics, &CleanupLightManager)
IMPLEMENT_OBJECT_SERIALIZE(RenderSettings)

// ---- Life cycle -------------------------------------------------------------------------------
RenderSettings::RenderSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode), m_Fog(false), m_FogColor(0.5f, 0.5f, 0.5f, 1.0f), m_FogMode(3),
      m_FogDensity(0.01f), m_LinearFogStart(0.0f), m_LinearFogEnd(300.0f), m_AmbientLight(0.2f, 0.2f, 0.2f, 1.0f),
      m_HaloStrength(0.5f), m_FlareStrength(1.0f)
{
}

RenderSettings::~RenderSettings() {}

// The values repeat those of the constructor, so change both together. The skybox, halo and cookie
// references are not touched here.
void RenderSettings::Reset()
{
    Super::Reset();
    m_Fog = false;
    m_FogColor = ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f);
    m_FogMode = 3;
    m_FogDensity = 0.01f;
    m_LinearFogStart = 0.0f;
    m_LinearFogEnd = 300.0f;
    m_AmbientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    m_HaloStrength = 0.5f;
    m_FlareStrength = 1.0f;
}

// The setters store what they are given, so the range holds only after this has run: a density of
// 1.7 becomes 1 and a NaN becomes 0. Flare strength and the linear fog range are left as they are.
void RenderSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_FogDensity = Clamp01(m_FogDensity);
    m_HaloStrength = Clamp01(m_HaloStrength);
}

void RenderSettings::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    SetGlobalTexture("_LightTextureB0", GetAttenuationTexture());
    ApplyFog();
    ApplyHaloTexture();
    // Loading may run without a graphics device, so the device is asked for only behind this test.
    if (IsGfxDevice())
        GetGfxDevice().DisableLights(0);
    // With bit 0 of mode clear, the lights already loaded set up their halo and flare again. This
    // comes after ApplyHaloTexture, so the new level's falloff texture is installed by then.
    if ((mode & 1) == 0)
    {
        std::vector<Object*> lights;
        Object::FindObjectsOfType(Light::kClassID, &lights);
        for (Object* object : lights)
        {
            // The cast needs no check because the search was made by Light's own class ID.
            Light& light = static_cast<Light&>(*object);
            light.SetupHalo();
            light.SetupFlare();
        }
    }
}

// ---- Fog and global textures ------------------------------------------------------------------
void RenderSettings::ApplyFog() const
{
    // A stored mode outside linear, exponential and squared exponential
    // (damaged data) draws without fog rather than handing the device a mode it has not.
    const bool knownMode = m_FogMode >= kFogLinear && m_FogMode <= kFogExp2;
    // Mode 0 stands for no fog, both when fog is switched off and when the stored mode is unknown.
    const int mode = m_Fog && knownMode ? m_FogMode : 0;
    Prismoda::SetSceneFogMode(mode);
    // These values keep a shader that reads them regardless of the mode free of fog: density 0
    // gives no exponential fog, and a linear ramp starts only at 10000.
    float start = 10000.0f, end = 20000.0f, density = 0.0f;
    if (mode != 0)
    {
        start = m_LinearFogStart;
        end = m_LinearFogEnd;
        density = m_FogDensity;
    }
    BuiltinShaderParamValues& values = GetActiveBuiltinParamValues();
    // Each scalar fills all four components, so a shader may read it from whichever one it likes.
    SetFogVector(values, kFogStart, Vector4f(start, start, start, start));
    SetFogVector(values, kFogEnd, Vector4f(end, end, end, end));
    SetFogVector(values, kFogDensity, Vector4f(density, density, density, density));
    // The setters only store, so a new colour, range or density reaches these parameters when
    // ApplyFog runs again. The colour is sent even with fog off.
    const ColorRGBAf color = GammaToActiveColorSpace(m_FogColor);
    SetFogVector(values, kFogColor, Vector4f(color.r, color.g, color.b, color.a));
}

void RenderSettings::ApplyHaloTexture() const
{
    // An unset reference and one that no longer resolves both fall back to the built-in texture.
    Texture* halo = static_cast<Texture2D*>(m_HaloTexture.Resolve());
    SetGlobalTexture("_HaloFalloff", halo != nullptr ? halo : GetRenderSettingsBuiltinTexture());
}

// Returns 0 for clear and approaches 1 for full fog, on the squared exponential curve; the linear
// range plays no part. With density 0.01, a distance of 50 gives x = 0.5 and 1 - exp(-0.25), about
// 0.22, and a distance of 100 gives about 0.63.
float RenderSettings::CalcFogFactor(float distance) const
{
    if (!m_Fog)
        return 0.0f;
    const float x = m_FogDensity * distance;
    return 1.0f - std::exp(-(x * x));
}

// ---- Ambient ----------------------------------------------------------------------------------
void RenderSettings::SetupAmbient() const
{
    const ColorRGBAf c = GammaToActiveColorSpace(m_AmbientLight);
    // The device gets half of each converted channel, alpha included: 0.2 is sent as 0.1.
    const float ambient[4] = {c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a * 0.5f};
    if (IsGfxDevice())
        GetGfxDevice().SetAmbient(ambient);
}

// ---- Cookies and skybox -----------------------------------------------------------------------
Texture2D* RenderSettings::GetSpotCookie() const
{
    if (Object* own = m_SpotCookie.Resolve())
        return static_cast<Texture2D*>(own);
    // The cache holds an instance ID and not a pointer, so a texture destroyed in the meantime
    // resolves to null instead of dangling. Zero means there is nothing cached.
    Texture2D* builtin =
        gBuiltinSpotCookie != 0 ? DynamicCast<Texture2D>(Object::IDToPointer(gBuiltinSpotCookie)) : nullptr;
    if (builtin == nullptr)
    {
        builtin = DynamicCast<Texture2D>(GetBuiltinResourceManager().GetResource(kTexture2DClassID, "Soft.psd"));
        // A failed lookup stores 0, so the next call tries the resource again.
        gBuiltinSpotCookie = builtin != nullptr ? builtin->GetInstanceID() : 0;
    }
    return builtin;
}

Material* RenderSettings::GetSkyboxMaterial() const
{
    // The reference converts to a plain pointer on return, and callers must allow for null, as
    // GetRenderSettingsSkybox does.
    return m_SkyboxMaterial;
}

// ---- The manager ------------------------------------------------------------------------------
RenderSettings* GetRenderSettingsPtr()
{
    GameManager* manager = GetManagerFromSlot(kRenderSettings);
    // The class ID is compared before the cast, so a manager of another class in the slot yields
    // null rather than a wrongly typed pointer.
    return manager != nullptr && manager->GetClassIDVirtual() == RenderSettings::kClassID
               ? static_cast<RenderSettings*>(manager)
               : nullptr;
}
