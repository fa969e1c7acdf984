/*
 * Works out where the bundle, fonts and per-user folders lie and hands them to the engine.
 * DecideApplicationFolders takes its inputs as arguments and does not query the process itself,
 * while InstallApplicationFolders gathers them from the current folder, /proc and the environment.
 * Nothing is installed when the decision fails.
 */
#include "PlatformDependent/Linux/ApplicationFolders.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
const char* const kDataFolderName = "Data";
const char* const kUserRootName = "ovana";
// Debian's fonts-dejavu-core.
const char* const kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";

// Drops trailing separators (but keeps a lone "/").
std::string WithoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}
} // namespace

bool DecideApplicationFolders(const std::string& dataFolderOption, const std::string& currentFolder,
                              const std::string& executablePath, const std::string& userRoot,
                              PlatformFolders& out, std::string& error)
{
    // Resetting first means a failure leaves no folders from an earlier call.
    out = PlatformFolders();
    if (!dataFolderOption.empty())
    {
        // The slash goes first so that the last component is the name: "game/Data/" taken from
        // /opt becomes /opt/game/Data, giving the bundle /opt/game.
        std::string dataFolder = WithoutTrailingSlash(dataFolderOption);
        if (!IsAbsolutePath(dataFolder))
            dataFolder = AppendPathName(currentFolder, dataFolder);
        if (LastPathComponent(dataFolder) != kDataFolderName)
        {
            error = "the data folder must be called \"Data\": " + dataFolderOption;
            return false;
        }
        out.bundle = PathWithoutLastComponent(dataFolder);
    }
    else
        out.bundle = PathWithoutLastComponent(executablePath);

    out.fonts = kSystemFontFolder;
    if (!userRoot.empty())
    {
        out.documents = AppendPathName(userRoot, "Documents");
        out.library = AppendPathName(userRoot, "Library");
        out.caches = AppendPathName(out.library, "Caches");
    }
    return true;
}

std::string GetExecutablePath()
{
    std::vector<char> buffer(4096);
    // readlink writes no NUL, so the string is built from the returned length. A longer target is
    // cut at 4095 bytes.
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (length <= 0)
        return std::string();
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string GetCurrentFolder()
{
    std::vector<char> buffer(4096);
    if (getcwd(buffer.data(), buffer.size()) == nullptr)
        return std::string();
    return std::string(buffer.data());
}

std::string GetDefaultUserRoot()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over as if unset, and HOME is tried next.
    if (dataHome != nullptr && IsAbsolutePath(dataHome))
        return AppendPathName(dataHome, kUserRootName);
    const char* home = std::getenv("HOME");
    if (home != nullptr && IsAbsolutePath(home))
        return AppendPathName(AppendPathName(home, ".local/share"), kUserRootName);
    return std::string();
}

bool InstallApplicationFolders(const std::string& dataFolderOption, std::string& error)
{
    PlatformFolders folders;
    if (!DecideApplicationFolders(dataFolderOption, GetCurrentFolder(), GetExecutablePath(), GetDefaultUserRoot(),
                                  folders, error))
        return false;
    SetPlatformFolders(folders);
    // Comes after SetPlatformFolders so that the data path is asked for once the new folders are
    // in place.
    SetDataFolder(GetApplicationDataPath());
    return true;
}
