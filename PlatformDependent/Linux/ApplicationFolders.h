#pragma once
// The phone's application folders on Linux. The bundle is the folder holding
// the "Data" folder: the one named on the command line, else the one beside the
// executable. Documents, caches and library are folders of a per-user root
// (<root>/Documents, <root>/Library/Caches, <root>/Library), the root being
// $XDG_DATA_HOME/ovana or ~/.local/share/ovana. The system fonts are Debian's
// DejaVu folder.

#include <string>

#include "Runtime/Utilities/ApplicationPaths.h"

// dataFolderOption: the "Data" folder from the command line, or empty; a relative
// one is taken from currentFolder. userRoot empty: no per-user folders.
// Fails (with error filled) when the named folder is not called "Data".
bool DecideApplicationFolders(const std::string& dataFolderOption, const std::string& currentFolder,
                              const std::string& executablePath, const std::string& userRoot,
                              PlatformFolders& out, std::string& error);

std::string GetExecutablePath();
std::string GetCurrentFolder();
// "" when neither XDG_DATA_HOME nor HOME is an absolute path.
std::string GetDefaultUserRoot();

// Decides the folders for this process and hands them to the engine
// (SetPlatformFolders, then SetDataFolder with the bundle's "Data").
bool InstallApplicationFolders(const std::string& dataFolderOption, std::string& error);
