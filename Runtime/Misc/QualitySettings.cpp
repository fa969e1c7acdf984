/*
 * Holds the list of quality levels and applies the current one to the textures, the LOD manager
 * and, on request, the screen surface. Reset fills the list with the defaults, and
 * CheckConsistency brings the values into range and makes sure there is at least one level.
 * FinishLoad lets a stored preference replace the loaded index before it applies the level.
 * ApplySettings reads through GetCurrent, which falls back to a template when the index fits no
 * level.
 */
#include "Runtime/Misc/QualitySettings.h"

#include <algorithm>

#include "Runtime/GfxDevice/CaptureServices.h"
#include "Runtime/GfxDevice/SceneRegistryServices.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Misc/ApplicationShell.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

IMPLEMENT_OBJECT_CLASS(QualitySettings, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(QualitySettings)

const char* const kGraphicsQualityPreferenceKey = "OvanaGraphicsQuality";

namespace
{
// The values that differ across the six default levels; the rest are the template's.
struct DefaultLevelValues
{
    // The rows of kDefaultLevels fill these fields by position, so the order here and the order
    // there must change together.
    const char* name;
    std::int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
    float shadowDistance;
    std::int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing, vSyncCount;
    bool softParticles, softVegetation;
    float lodBias;
    std::int32_t particleRaycastBudget;
};

// A row's position is its level index, which is how kQualityGood selects a row. Read by field,
// "Good" has 2 pixel lights, shadows 2 at resolution 1 with 2 cascades up to distance 40, 2 blend
// weights, no antialiasing, a vSyncCount of 1 and a LOD bias of 1.
const DefaultLevelValues kDefaultLevels[kDefaultQualityLevelCount] = {
    {"Fastest", 0, 0, 0, 1, 15.0f, 1, 1, 0, 0, 0, false, false, 0.3f, 4},
    {"Fast", 0, 0, 0, 1, 20.0f, 2, 0, 0, 0, 0, false, false, 0.4f, 16},
    {"Simple", 1, 1, 0, 1, 20.0f, 2, 0, 1, 0, 0, false, false, 0.7f, 64},
    {"Good", 2, 2, 1, 2, 40.0f, 2, 0, 1, 0, 1, false, true, 1.0f, 256},
    {"Beautiful", 3, 2, 2, 2, 70.0f, 4, 0, 2, 2, 1, true, true, 1.5f, 1024},
    {"Fantastic", 4, 2, 2, 4, 150.0f, 4, 0, 2, 2, 1, true, true, 2.0f, 4096},
};

QualitySetting MakeDefaultLevel(const DefaultLevelValues& values)
{
    // Starts from the type's own defaults, so fields missing from the table, such as
    // shadowProjection and maximumLODLevel, keep them.
    QualitySetting level;
    level.name = values.name;
    level.pixelLightCount = values.pixelLightCount;
    level.shadows = values.shadows;
    level.shadowResolution = values.shadowResolution;
    level.shadowCascades = values.shadowCascades;
    level.shadowDistance = values.shadowDistance;
    level.blendWeights = values.blendWeights;
    level.textureQuality = values.textureQuality;
    level.anisotropicTextures = values.anisotropicTextures;
    level.antiAliasing = values.antiAliasing;
    level.vSyncCount = values.vSyncCount;
    level.softParticles = values.softParticles;
    level.softVegetation = values.softVegetation;
    level.lodBias = values.lodBias;
    level.particleRaycastBudget = values.particleRaycastBudget;
    return level;
}

std::int32_t Clamp(std::int32_t value, std::int32_t low, std::int32_t high)
{
    return std::min(std::max(value, low), high);
}

std::int32_t RepairShadowCascades(std::int32_t cascades)
{
    cascades = Clamp(cascades, 1, 4);
    // Leaves 1, 2 or 4 cascades: 0 becomes 1, 3 becomes 2 and 7 becomes 4.
    return cascades == 3 ? 2 : cascades;
}

// Multisample counts the device can be asked for: 0, 2, 4 or 8.
std::int32_t RepairAntiAliasing(std::int32_t samples)
{
    // Rounds down to the next count in the set: 1 gives 0, 3 gives 2, 6 gives 4 and 16 gives 8.
    // Negative values give 0.
    if (samples <= 1)
        return 0;
    if (samples < 4)
        return 2;
    if (samples < 8)
        return 4;
    return 8;
}

void RepairLevel(QualitySetting& level)
{
    // Only negative counts are corrected; there is no upper limit.
    level.pixelLightCount = std::max(level.pixelLightCount, 0);
    level.shadows = Clamp(level.shadows, 0, 2);
    level.shadowResolution = Clamp(level.shadowResolution, 0, 3);
    level.shadowProjection = Clamp(level.shadowProjection, 0, 1);
    level.shadowCascades = RepairShadowCascades(level.shadowCascades);
    level.antiAliasing = RepairAntiAliasing(level.antiAliasing);
    // Written so that a NaN from a damaged file also becomes 0.
    level.shadowDistance = level.shadowDistance > 0.0f ? level.shadowDistance : 0.0f;
    level.blendWeights = Clamp(level.blendWeights, 1, 4);
    // As with the cascades, 3 falls to 2, which leaves 1, 2 or 4.
    if (level.blendWeights == 3)
        level.blendWeights = 2;
    level.textureQuality = Clamp(level.textureQuality, 0, 10);
    level.anisotropicTextures = Clamp(level.anisotropicTextures, 0, 3);
    level.vSyncCount = Clamp(level.vSyncCount, 0, 2);
    // The same comparison as for shadowDistance: NaN fails it and becomes 0, whereas
    // std::max(lodBias, 0.0f) would return the NaN.
    level.lodBias = level.lodBias > 0.0f ? level.lodBias : 0.0f;
    level.maximumLODLevel = Clamp(level.maximumLODLevel, 0, 7);
}
} // namespace

std::vector<QualitySetting> MakeDefaultQualityLevels()
{
    std::vector<QualitySetting> levels;
    levels.reserve(kDefaultQualityLevelCount);
    for (const DefaultLevelValues& values : kDefaultLevels)
        levels.push_back(MakeDefaultLevel(values));
    return levels;
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_StrippedMaximumLODLevel(0), m_CurrentQuality(0)
{
}

QualitySettings::~QualitySettings() {}

void QualitySettings::Reset()
{
    Super::Reset();
    m_QualitySettings = MakeDefaultQualityLevels();
    // A reset object starts at the "Good" level, not at the constructor's index 0.
    m_CurrentQuality = kQualityGood;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    // An empty list gets one default level, so the clamp of the index below has a valid range;
    // with that single level the index becomes 0.
    if (m_QualitySettings.empty())
        m_QualitySettings.push_back(MakeDefaultLevel(kDefaultLevels[kQualityGood]));
    for (QualitySetting& level : m_QualitySettings)
        RepairLevel(level);
    m_CurrentQuality = Clamp(m_CurrentQuality, 0, GetLevelCount() - 1);
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    // Static because a reference to it is returned. The other return refers into the vector, so it
    // is valid just until the list changes.
    static const QualitySetting kTemplate;
    if (m_CurrentQuality < 0 || m_CurrentQuality >= GetLevelCount())
        return kTemplate;
    return m_QualitySettings[m_CurrentQuality];
}

void QualitySettings::FinishLoad(int mode)
{
    Super::FinishLoad(mode);
    int preferred = m_CurrentQuality;
    // When the read returns false, the loaded index stays as it is.
    if (GetApplicationShell().ReadPreferenceNumber(kGraphicsQualityPreferenceKey, m_CurrentQuality, preferred))
    {
        // With six levels, a stored 9 becomes 5 and a stored -2 becomes 0. With an empty list, a
        // stored 3 becomes -1 here, and the next line raises it to 0.
        m_CurrentQuality = preferred >= 0 ? std::min(preferred, GetLevelCount() - 1) : 0;
        // Also an empty list (not yet checked) must not leave a negative index.
        m_CurrentQuality = std::max(m_CurrentQuality, 0);
    }
    // There is no previous level to compare with, so loading never requests a surface rebuild.
    ApplySettings(-1, false);
}

void QualitySettings::ApplySettings(int previous, bool applyScreenChanges)
{
    TextureServices& textures = GetTextureServices();
    SceneRegistryServices& scene = GetSceneRegistryServices();
    const QualitySetting& level = GetCurrent();
    textures.SetAnisotropicMode(level.anisotropicTextures);
    textures.SetMasterTextureLimit(level.textureQuality);
    if (scene.HasLODManager())
    {
        scene.SetLODBias(level.lodBias);
        // The larger value wins: a level that asks for 0 with a stripped maximum of 2 sets 2.
        scene.SetMaximumLODLevel(std::max(level.maximumLODLevel, m_StrippedMaximumLODLevel));
    }
    // previous comes from the caller and indexes the list directly, so it needs its own range
    // check; GetCurrent has already checked the current index.
    if (applyScreenChanges && previous >= 0 && previous < GetLevelCount())
    {
        const QualitySetting& before = m_QualitySettings[previous];
        // Just these two values call for a new surface. With the default levels, going from "Good"
        // to "Beautiful" raises antialiasing from 0 to 2 and requests one; "Beautiful" to
        // "Fantastic" keeps both values and does not.
        if (before.antiAliasing != level.antiAliasing || before.vSyncCount != level.vSyncCount)
            GetCaptureServices().RequestSurfaceRebuild();
    }
}

QualitySettings& GetQualitySettings()
{
    // Needs a filled manager slot, as the pointer is dereferenced unchecked; use
    // GetQualitySettingsPtr where the object may be absent.
    return *GetQualitySettingsPtr();
}

QualitySettings* GetQualitySettingsPtr()
{
    // The cast does not check the type, so this slot must hold nothing but a QualitySettings.
    return static_cast<QualitySettings*>(GetManagerFromSlot(kQualitySettings));
}
