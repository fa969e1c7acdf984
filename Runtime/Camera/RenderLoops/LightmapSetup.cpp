/*
 * Prepares the device and shader state an object needs before its draw, and answers which optional
 * passes the quality level permits. SetupLightmaps unpacks the settings for SetupLightmapRecords,
 * which switches the keywords and then binds the textures and tiling values. Keyword indices sit
 * in file-wide state, filled at start-up or on first use. Enabled keywords outlast the object they
 * were set for, so the lightmap and fade set-up write the off case as explicitly as the on case.
 */
#include "Runtime/Camera/RenderLoops/LightmapSetup.h"

#include "External/prismoda/Library/Runtime/IntShader.h"
#include "External/prismoda/Library/Runtime/ShaderGlobals.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/Builtin/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/LightmapSettings.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialShaderHost.h"
#include "Runtime/Shaders/Properties/BuiltinShaderParams.h"
#include "Runtime/Shaders/Properties/ShaderKeywords.h"

namespace
{
struct RenderLoopKeywords
{
    int lightmapOff = -1;
    int lightmapOn = -1;
    int dirLightmapOff = -1;
    int dirLightmapOn = -1;
    int lodFade = -1;
};
RenderLoopKeywords gKeywords;
bool gKeywordsLooked = false;

// Looks the keywords up on first use, so callers need not depend on the start-up call having run.
const RenderLoopKeywords& Keywords()
{
    if (!gKeywordsLooked)
        InitializeRenderLoopKeywords();
    return gKeywords;
}

const int kSoftVegetationOption = 1;

// A name that is not a built-in texture slot is ignored, leaving the bindings as they were.
void BindBuiltinTexture(const char* name, TextureID texture)
{
    int slot = 0;
    if (IsBuiltinTexEnvParam(name, slot))
        Prismoda::GetBuiltinTexEnv(slot).SetTextureIDWithUVScale(texture, 1.0f, 1.0f);
}
} // namespace

void InitializeRenderLoopKeywords()
{
    gKeywords.lightmapOff = GetShaderKeyword("LIGHTMAP_OFF");
    gKeywords.lightmapOn = GetShaderKeyword("LIGHTMAP_ON");
    gKeywords.dirLightmapOff = GetShaderKeyword("DIRLIGHTMAP_OFF");
    gKeywords.dirLightmapOn = GetShaderKeyword("DIRLIGHTMAP_ON");
    gKeywords.lodFade = GetShaderKeyword("ENABLE_LOD_FADE");
    gKeywordsLooked = true;
}

void SetupObjectMatrix(const Matrix4x4f& worldMatrix, int transformType)
{
    GetGfxDevice().SetWorldMatrixAndType(worldMatrix, transformType);
}

bool SetupLightmaps(const LightmapSettings* settings, int lightmapIndex, const Vector4f& tilingOffset,
                    bool setMatrix)
{
    // Missing settings still go through the record path, because the lightmap keywords have to be
    // switched off.
    if (settings == nullptr)
        return SetupLightmapRecords(nullptr, 0, 0, lightmapIndex, tilingOffset, setMatrix);
    return SetupLightmapRecords(settings->GetLightmapTextureIDs(), settings->GetLightmapTextureIDCount(),
                                settings->GetLightmapsMode(), lightmapIndex, tilingOffset, setMatrix);
}

bool SetupLightmapRecords(const LightmapTextureIDs* records, int recordCount, int lightmapsMode, int lightmapIndex,
                          const Vector4f& tilingOffset, bool setMatrix)
{
    const RenderLoopKeywords& keywords = Keywords();
    ShaderKeywordSet& enabled = GetEnabledShaderKeywords();
    const LightmapTextureIDs* record = nullptr;
    if (records != nullptr && lightmapIndex >= 0 && lightmapIndex < recordCount)
        record = &records[lightmapIndex];
    // An index outside the records or a record without a main texture counts as not lightmapped:
    // with 3 records, index 3 and index -1 both end here.
    if (record == nullptr || record->main == 0)
    {
        enabled.Enable(keywords.lightmapOff);
        enabled.Enable(keywords.dirLightmapOff);
        enabled.Disable(keywords.lightmapOn);
        enabled.Disable(keywords.dirLightmapOn);
        return false;
    }
    enabled.Enable(keywords.lightmapOn);
    enabled.Disable(keywords.lightmapOff);
    // Only mode 2 turns the directional keyword on. Exactly one keyword of each on/off pair is
    // left enabled.
    const bool directional = lightmapsMode == 2;
    enabled.Enable(directional ? keywords.dirLightmapOn : keywords.dirLightmapOff);
    enabled.Disable(directional ? keywords.dirLightmapOff : keywords.dirLightmapOn);

    // Replaces absent second and third textures, so that their slots do not keep what an earlier
    // object bound.
    const TextureID black = GetDefaultLightmapTexture();
    BindBuiltinTexture("ovana_Lightmap", record->main);
    BindBuiltinTexture("ovana_LightmapInd", record->indirect != 0 ? record->indirect : black);
    BindBuiltinTexture("ovana_LightmapThird", record->third != 0 ? record->third : black);

    BuiltinShaderParamValues& values = GetGfxDevice().GetBuiltinParamValues();
    int vector = 0;
    if (IsBuiltinVectorParam("ovana_LightmapST", vector))
        values.SetVectorParam(BuiltinShaderVectorParam(vector), tilingOffset);
    if (setMatrix)
    {
        // Scale goes on the diagonal and offset in the fourth column: tiling (0.5, 0.5) with
        // offset (0.25, 0) takes the coordinate (1, 1) to (0.75, 0.5).
        Matrix4x4f matrix;
        matrix.Get(0, 0) = tilingOffset.x;
        matrix.Get(1, 1) = tilingOffset.y;
        matrix.Get(0, 3) = tilingOffset.z;
        matrix.Get(1, 3) = tilingOffset.w;
        values.SetMatrixParam(kShaderMatLightmap, matrix);
    }
    return true;
}

void SetupLODFade(GfxDevice& device, float lodFade, float inverseScale)
{
    device.GetBuiltinParamValues().SetInstanceVectorParam(kShaderInstanceVecScale,
                                                          Vector4f(0.0f, 0.0f, lodFade, inverseScale));
    // The comparison is exact, so a fade of 1.0 counts as fading and turns the keyword on.
    ShaderKeywordSet& enabled = GetEnabledShaderKeywords();
    // A NaN fade compares unequal and enables the keyword.
    if (lodFade != kNotFadingLODFade)
        enabled.Enable(Keywords().lodFade);
    else
        enabled.Disable(Keywords().lodFade);
}

bool IsSoftVegetationEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

// The result is the availableOptions mask that IsVertexPassSuitable tests: 1 with soft vegetation,
// otherwise 0.
int GetAvailablePassOptions()
{
    return IsSoftVegetationEnabled() ? kSoftVegetationOption : 0;
}

bool ArePassRequirementsMet(int passIndex, Material& material)
{
    Object* shader = material.GetShader();
    const Prismoda::IntShader* runtime = shader != nullptr ? GetMaterialShaderHost().GetRuntimeShader(*shader) : nullptr;
    // Checked before the active sub-shader is fetched; a material without a shader, or a shader
    // without sub-shaders, has no usable pass.
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return false;
    const Prismoda::SubShader& subShader = runtime->GetActiveSubShader();
    if (passIndex < 0 || passIndex >= subShader.GetPassCount())
        return false;
    // Bit 0 is the only option a pass can require; the rest are never offered.
    const int available = 0xFFFF & ~(IsSoftVegetationEnabled() ? kSoftVegetationOption : 0);
    const int required = subShader.GetPass(passIndex)->RequiresSoftVegetation() ? kSoftVegetationOption : 0;
    // The available mask holds the bits that are not offered, so an overlap means refusal. For a
    // required 1, soft vegetation off gives 1 & 0xFFFF = 1 and false; on gives 1 & 0xFFFE = 0 and
    // true.
    return (required & available) == 0;
}
