/*
 * Builds the manifest in three stages: list the files in path order, read each one for its length
 * and hash, then format the result and swap it in. Any failure ends the run with a reason in
 * error, and the old manifest is replaced only by the final rename.
 */
#include "DataTools/DataBuilder/DataManifestWriter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "Runtime/Utilities/DataManifest.h"
#include "Runtime/Utilities/File.h"

namespace
{
bool ListFiles(const std::string& folder, std::vector<DataManifestEntry>& entries, std::string& error)
{
    namespace fs = std::filesystem;
    std::error_code failure;
    const fs::path root(folder);
    // Errors go to the error code instead of being thrown, and the first one seen by the loop
    // condition ends the walk. Linked folders are entered too.
    for (fs::recursive_directory_iterator it(root, fs::directory_options::follow_directory_symlink, failure), end;
         !failure && it != end; it.increment(failure))
    {
        if (!it->is_regular_file(failure))
            continue;
        const std::string relative = it->path().lexically_relative(root).generic_string();
        // Paths are relative to the root, so only the manifest and its temporary file at the top
        // are left out; a file of that name in a subfolder is listed.
        if (relative == kDataManifestFileName || relative == std::string(kDataManifestFileName) + ".tmp")
            continue;
        DataManifestEntry entry;
        entry.path = relative;
        entries.push_back(entry);
    }
    if (failure)
    {
        error = "cannot list '" + folder + "': " + failure.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the manifest independent of it.
    std::sort(entries.begin(), entries.end(),
              [](const DataManifestEntry& a, const DataManifestEntry& b) { return a.path < b.path; });
    return true;
}
} // namespace

bool WriteDataManifest(const std::string& folder, std::string& error)
{
    std::vector<DataManifestEntry> entries;
    if (!ListFiles(folder, entries, error))
        return false;
    std::string bytes;
    for (DataManifestEntry& entry : entries)
    {
        if (!ReadFileToString(bytes, folder + "/" + entry.path))
        {
            error = "cannot read '" + folder + "/" + entry.path + "'";
            return false;
        }
        entry.length = bytes.size();
        entry.hash = HashDataContent(bytes.data(), bytes.size());
    }
    std::string text;
    if (!FormatDataManifest(entries, text, error))
        return false;
    const std::string path = folder + "/" + kDataManifestFileName;
    const std::string temporary = path + ".tmp";
    // The rename runs only after a full write, and on POSIX systems it replaces an existing file
    // in one step.
    if (!WriteFileBytes(text.data(), text.size(), temporary) || std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        std::remove(temporary.c_str());
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}
