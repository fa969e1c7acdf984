/*
 * Turns the loaded level list into data file names and a packed version number, and answers level
 * lookups by index or short name. FinishLoad must run before the file names and version number are
 * used, since both are derived there.
 */
#include "Runtime/Misc/BuildSettings.h"

#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Utilities/TextUtilities.h"
#include "Runtime/Utilities/VersionNumber.h"

IMPLEMENT_OBJECT_CLASS(BuildSettings, kConcreteClass)
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), reserved(), enableDynamicBatching(true), isDebugBuild(true),
      usesOnMouseEvents(true), m_Version("1.6.0"), m_VersionNumber(0)
{
}

BuildSettings::~BuildSettings() {}

void BuildSettings::FinishLoad(int)
{
    levelFileNames = levels;
    if (levelFileNames.empty())
    {
        // A build always has a level 0.
        levelFileNames.push_back("mainData");
        // An empty path keeps both lists the same length, so GetLevelCount reports 1.
        levels.push_back(std::string());
    }
    else
    {
        // File numbers trail the index by one: three levels give mainData, level0 and level1.
        levelFileNames[0] = "mainData";
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = Format("level%d", static_cast<int>(i - 1));
    }
    m_VersionNumber = m_Version.empty() ? 0 : PackVersionNumber(m_Version.c_str());
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || index >= static_cast<int>(levelFileNames.size()))
        return std::string();
    return levelFileNames[index];
}

namespace
{
std::string ShortLevelName(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/Main" gives "Main", as does
    // "a/Main.unity".
    const size_t end = (dot == std::string::npos || dot < start) ? path.size() : dot;
    return path.substr(start, end - start);
}
} // namespace

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= GetLevelCount())
        return std::string();
    return ShortLevelName(levels[index]);
}

int BuildSettings::GetLevelIndexByName(const std::string& name) const
{
    for (int i = 0; i < GetLevelCount(); ++i)
    {
        if (StrICmp(ShortLevelName(levels[i]), name) == 0)
            return i;
    }
    return -1;
}

BuildSettings& GetBuildSettings()
{
    // Dereferences without a null check, so the global managers must already be loaded.
    return *GetBuildSettingsPtr();
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerFromSlot(kBuildSettings));
}
