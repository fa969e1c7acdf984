#pragma once
// BuildSettings: the global manager (stored in "mainData") that lists the
// build's levels in build order and a few build-wide switches.
//
// Sections: the manager; its transfer.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Serialize/MapStoredArray.h"

class BuildSettings : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(BuildSettings, kBuildSettingsClassID, GlobalGameManager)
public:
    enum : int { kReservedByteCount = 9 };

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    ~BuildSettings() override;

    // Rebuilds the level file names and the version number.
    void FinishLoad(int mode) override;
    DECLARE_OBJECT_SERIALIZE()

    // Empty for an index outside the list.
    std::string GetLevelFileName(int index) const;
    // The level path without its folders and extension; empty outside the list.
    std::string GetLevelName(int index) const;
    // The first level whose short name matches ignoring case, else -1.
    int GetLevelIndexByName(const std::string& name) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }
    std::uint32_t GetVersionNumber() const { return m_VersionNumber; }

    // ---- Fields, in the order of the stored form's owner ----
    std::vector<std::string> levels;
    // The file of each level in the data folder; rebuilt after every load.
    std::vector<std::string> levelFileNames;
    // Stored and carried; the player reads nothing from it.
    MapStoredArray<std::int32_t, std::uint32_t> runtimeClassHashes;
    // Read so the layout stays aligned; never used.
    std::uint8_t reserved[kReservedByteCount];
    bool enableDynamicBatching;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    std::string m_AuthToken;
    std::string m_Version;

private:
    std::uint32_t m_VersionNumber;
};

// The manager in its slot; GetBuildSettingsPtr is null before the global
// managers are loaded.
BuildSettings& GetBuildSettings();
BuildSettings* GetBuildSettingsPtr();

DECLARE_CLASS_ENTRY(BuildSettings)

// ---- Transfer ---------------------------------------------------------------------
template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer("levels", levels);
    static const char* const kReservedNames[kReservedByteCount] = {
        "m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3", "m_Reserved4",
        "m_Reserved5", "m_Reserved6", "m_Reserved7", "m_Reserved8",
    };
    for (int i = 0; i < kReservedByteCount; ++i)
    {
        // Described as bools, but kept as bytes: the player never reads them and
        // a stored value other than 0 or 1 must not land in a bool.
        if constexpr (TransferFunction::IsBuildingTypeTree())
        {
            bool described = false;
            transfer.Transfer(kReservedNames[i], described);
        }
        else
            transfer.Transfer(kReservedNames[i], reserved[i]);
    }
    transfer.Transfer("enableDynamicBatching", enableDynamicBatching);
    transfer.Transfer("isDebugBuild", isDebugBuild);
    transfer.Transfer("usesOnMouseEvents", usesOnMouseEvents);
    transfer.Align();
    transfer.Transfer("m_Version", m_Version);
    transfer.Align();
    transfer.Transfer("m_AuthToken", m_AuthToken);
    transfer.Align();
    transfer.Transfer("runtimeClassHashes", runtimeClassHashes);
}
