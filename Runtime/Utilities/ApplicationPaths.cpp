/*
 * Joins the bundle folder into the data and streaming paths as plain text, and hands out the cache
 * and document folders only once they exist on disk.
 */
#include "Runtime/Utilities/ApplicationPaths.h"

#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
PlatformFolders g_Folders;

std::string CreatedFolderOrEmpty(const std::string& folder)
{
    // An empty entry stops here, so neither folder call is made with an empty path.
    if (folder.empty())
        return std::string();
    // Creation is tried on each call, so a folder deleted while the program runs comes back.
    if (!IsDirectoryCreated(folder) && !CreateDirectoryTree(folder))
        return std::string();
    return folder;
}
} // namespace

void SetPlatformFolders(const PlatformFolders& folders) { g_Folders = folders; }
const PlatformFolders& GetPlatformFolders() { return g_Folders; }

std::string GetApplicationDataPath() { return AppendPathName(g_Folders.bundle, "Data"); }
std::string GetStreamingAssetsPath() { return AppendPathName(GetApplicationDataPath(), "Raw"); }
std::string GetApplicationTemporaryCachePath() { return CreatedFolderOrEmpty(g_Folders.caches); }
std::string GetApplicationPersistentDataPath() { return CreatedFolderOrEmpty(g_Folders.documents); }
