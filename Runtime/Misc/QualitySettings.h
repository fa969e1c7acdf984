#pragma once
// QualitySettings: the global manager holding the named quality levels (each a
// record of rendering trade-offs) and the index of the level in use.
//
// Sections: one level; the subsystems a level is pushed into; the manager;
// transfers.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"

// ---- One level ----------------------------------------------------------------------
struct QualitySetting
{
    std::string name = "Fastest";
    std::int32_t pixelLightCount = 0;
    std::int32_t shadows = 0;
    std::int32_t shadowResolution = 0;
    std::int32_t shadowProjection = 1;
    std::int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    std::int32_t blendWeights = 1;
    std::int32_t textureQuality = 1;
    std::int32_t anisotropicTextures = 0;
    std::int32_t antiAliasing = 0;
    std::int32_t vSyncCount = 0;
    bool softParticles = false;
    bool softVegetation = false;
    float lodBias = 0.3f;
    std::int32_t maximumLODLevel = 0;
    std::int32_t particleRaycastBudget = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum QualityLevel
{
    kQualityFastest = 0,
    kQualityFast = 1,
    kQualitySimple = 2,
    kQualityGood = 3,
    kQualityBeautiful = 4,
    kQualityFantastic = 5,
    kDefaultQualityLevelCount = 6,
};

// The six levels a reset gives, in index order.
std::vector<QualitySetting> MakeDefaultQualityLevels();

// ---- The subsystems a level is pushed into ---------------------------------------
// The parts of a level that rendering caches are pushed into the textures'
// services (TextureServices.h), the cameras' scene registry
// (SceneRegistryServices.h) and their window (CaptureServices.h) by QualitySettings::ApplySettings.

// The user preference that chooses the level at load time, read through the
// app shell's preference store (ApplicationShell.h); without one the stored
// index stays.
extern const char* const kGraphicsQualityPreferenceKey; // "OvanaGraphicsQuality"

// ---- The manager ------------------------------------------------------------------------
class QualitySettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(QualitySettings, kQualitySettingsClassID, GlobalGameManager)
public:
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;

    void Reset() override;
    void CheckConsistency() override;
    // Takes the level from the user preference, then applies it.
    void FinishLoad(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    // previous: the index of the level in use before (-1: none).
    void ApplySettings(int previous, bool applyScreenChanges);

    // The template level while the list is empty (constructed, not yet reset or loaded).
    const QualitySetting& GetCurrent() const;
    float GetCurrentShadowDistance() const { return GetCurrent().shadowDistance; }
    int GetCurrentIndex() const { return m_CurrentQuality; }
    int GetLevelCount() const { return static_cast<int>(m_QualitySettings.size()); }
    const std::vector<QualitySetting>& GetLevels() const { return m_QualitySettings; }
    std::vector<QualitySetting>& GetLevelsForEditing() { return m_QualitySettings; }
    void SetCurrentIndexForEditing(int index) { m_CurrentQuality = index; }
    int GetStrippedMaximumLODLevel() const { return m_StrippedMaximumLODLevel; }
    void SetStrippedMaximumLODLevel(int level) { m_StrippedMaximumLODLevel = level; }

private:
    std::vector<QualitySetting> m_QualitySettings;
    std::int32_t m_StrippedMaximumLODLevel;
    std::int32_t m_CurrentQuality;
};

QualitySettings& GetQualitySettings();
QualitySettings* GetQualitySettingsPtr();

DECLARE_CLASS_ENTRY(QualitySettings)

// ---- Transfers ------------------------------------------------------------------------------
// The stream order is the file format: vSyncCount follows the two bools, not
// antiAliasing as the level's field order would suggest.
template <class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    transfer.Transfer("name", name, 0x800);
    transfer.Transfer("pixelLightCount", pixelLightCount, 0x800);
    transfer.Transfer("shadows", shadows, 0x800);
    transfer.Transfer("shadowResolution", shadowResolution, 0x800);
    transfer.Transfer("shadowProjection", shadowProjection, 0x800);
    transfer.Transfer("shadowCascades", shadowCascades, 0x800);
    transfer.Transfer("shadowDistance", shadowDistance, 0x800);
    transfer.Transfer("blendWeights", blendWeights, 0x800);
    transfer.Transfer("textureQuality", textureQuality, 0x800);
    transfer.Transfer("anisotropicTextures", anisotropicTextures, 0x800);
    transfer.Transfer("antiAliasing", antiAliasing, 0x800);
    transfer.Transfer("softParticles", softParticles, 0x800);
    transfer.Transfer("softVegetation", softVegetation, 0x801);
    transfer.Align();
    transfer.Transfer("vSyncCount", vSyncCount, 0x800);
    transfer.Transfer("lodBias", lodBias, 0x800);
    transfer.Transfer("maximumLODLevel", maximumLODLevel, 0x800);
    transfer.Transfer("particleRaycastBudget", particleRaycastBudget, 0x800);
    transfer.Align();
}

template <class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(5);
    transfer.Transfer("m_CurrentQuality", m_CurrentQuality, 0x800);
    transfer.Transfer("m_QualitySettings", m_QualitySettings, 0x800);
    transfer.Transfer("m_StrippedMaximumLODLevel", m_StrippedMaximumLODLevel);
}
