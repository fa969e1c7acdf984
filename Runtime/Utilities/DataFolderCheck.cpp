/*
 * Decides whether the start may go on by comparing the Data folder with its manifest. A missing or
 * damaged manifest ends the check early with a warning and lets the start continue. Otherwise two
 * passes follow: the first looks for managed files on disk that the manifest leaves out, the
 * second reads and hashes what it does list. Either pass ends the start at the first file that
 * RefusesStart picks out; other mismatches are gathered into one warning.
 */
#include "Runtime/Utilities/DataFolderCheck.h"

#include <set>
#include <vector>

#include "Runtime/Utilities/DataManifest.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

namespace
{
// Files whose mismatch refuses the start: (folder prefix, name ending).
struct RefusedFiles
{
    const char* prefix;
    const char* suffix;
};
const RefusedFiles kRefusedFiles[] = {
    {"Managed/", ".dll"},
    {"Managed/", ".dll.mdb"},
};

bool EndsWith(const std::string& text, const char* suffix)
{
    const std::string ending(suffix);
    return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

bool RefusesStart(const std::string& path)
{
    for (const RefusedFiles& files : kRefusedFiles)
    {
        if (path.compare(0, std::string(files.prefix).size(), files.prefix) == 0 && EndsWith(path, files.suffix))
            return true;
    }
    return false;
}
} // namespace

bool CheckDataFolderBeforeStart(const std::string& dataFolder)
{
    const std::string manifestPath = dataFolder + "/" + kDataManifestFileName;
    if (!IsFileCreated(manifestPath) && !IsDirectoryCreated(manifestPath))
    {
        WarningString("The Data folder has no manifest (" + std::string(kDataManifestFileName) +
                      "): its files are not checked for damage");
        return true;
    }
    std::string text;
    std::vector<DataManifestEntry> entries;
    // Stands as the reason when the manifest is a folder or its read fails; a failing parse
    // replaces it with its own.
    std::string error = "it cannot be read";
    if (IsDirectoryCreated(manifestPath) || !ReadFileToString(text, manifestPath) ||
        !ParseDataManifest(text, entries, error))
    {
        WarningString("The Data folder's manifest (" + std::string(kDataManifestFileName) + ") is damaged: " + error +
                      "; its files are not checked for damage");
        return true;
    }

    // A managed image the manifest does not list is as unchecked as a
    // damaged one.
    std::set<std::string> listed;
    for (const DataManifestEntry& entry : entries)
        listed.insert(entry.path);
    // Both rows of the table share "Managed/", and the set keeps that folder from being listed
    // twice.
    std::set<std::string> folders;
    for (const RefusedFiles& files : kRefusedFiles)
        folders.insert(files.prefix);
    for (const std::string& folder : folders)
    {
        std::set<std::string> present;
        // The prefix loses its slash for the listing, "Managed/" becoming "Managed".
        ListFolder(dataFolder + "/" + folder.substr(0, folder.size() - 1), present);
        for (const std::string& path : present)
        {
            // Rebuilt in the manifest's form, such as "Managed/" + "A.dll", since the listed set
            // is searched by exact text.
            const std::string relative = folder + LastPathComponent(path);
            // A folder of such a name is no image; the runtime's loader
            // passes it over.
            if (RefusesStart(relative) && listed.count(relative) == 0 && IsFileCreated(path))
            {
                PrintfConsole("%s is not listed in the Data folder's manifest\n", relative.c_str());
                return false;
            }
        }
    }

    // The mismatches point into entries, which therefore has to stay unchanged until the loop
    // below is done.
    std::vector<DataFileCheck> mismatches;
    CheckDataFilesAgainstManifest(dataFolder, entries, mismatches);
    std::string others;
    for (const DataFileCheck& check : mismatches)
    {
        if (RefusesStart(check.entry->path))
        {
            PrintfConsole("%s %s\n", check.entry->path.c_str(), DescribeDataFileProblem(check).c_str());
            return false;
        }
        others += (others.empty() ? "" : ", ") + check.entry->path;
    }
    if (!others.empty())
        WarningString("These files of the Data folder do not match its manifest and may be damaged: " + others);
    return true;
}
