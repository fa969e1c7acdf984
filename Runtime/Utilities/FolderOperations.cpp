/*
 * Tests for, creates, deletes and lists files and folders through POSIX calls, and checks whether
 * a file is held by a lock. Most functions resolve the caller's path just before a system call;
 * DeleteAbsolute instead recurses on a path already resolved. ListFolder returns entries under the
 * caller's path as given, so the in-use walk can feed them back through the same resolution.
 * Nothing is remembered between calls, so an answer holds only for the moment it was taken.
 */
#include "Runtime/Utilities/FolderOperations.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

// Sections: status tests; creation and deletion; listing; in-use test.

// ---- Status tests ---------------------------------------------------------------
namespace
{
bool StatAbsolute(const std::string& absolutePath, struct stat& status)
{
    // stat follows links, so a link whose target is gone counts as missing.
    return stat(absolutePath.c_str(), &status) == 0;
}
} // namespace

bool IsDirectoryCreated(const std::string& path)
{
    struct stat status;
    return StatAbsolute(PathToAbsolutePath(path), status) && S_ISDIR(status.st_mode);
}

bool IsFileCreated(const std::string& path)
{
    struct stat status;
    return StatAbsolute(PathToAbsolutePath(path), status) && S_ISREG(status.st_mode);
}

// ---- Creation and deletion --------------------------------------------------------
bool CreateDirectory(const std::string& path)
{
    if (IsFileCreated(path))
        return false;
    // mkdir fails on an existing folder, so that case must be answered first.
    if (IsDirectoryCreated(path))
        return true;
    return mkdir(PathToAbsolutePath(path).c_str(), 0755) == 0;
}

bool CreateDirectoryTree(const std::string& path)
{
    // With only "a" present, "a/b/c" finds "a/b" missing, makes it through the first recursive
    // call, and the second call then finds its parent and makes "c".
    const std::string parent = PathWithoutLastComponent(path);
    if (IsDirectoryCreated(parent))
    {
        if (IsDirectoryCreated(path))
            return true;
        if (IsFileCreated(path))
            return false;
        return CreateDirectory(path);
    }
    // Without a slash there is no higher folder left to try; this ends the recursion.
    if (path.find('/') == std::string::npos)
        return false;
    // The parent's own parent is missing too: build the chain from the top down.
    return CreateDirectoryTree(parent) && CreateDirectoryTree(path);
}

namespace
{
bool DeleteAbsolute(const std::string& path)
{
    struct stat status;
    // lstat does not follow links: a link to a folder is unlinked itself and the target's contents
    // stay.
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode))
        return unlink(path.c_str()) == 0;

    DIR* folder = opendir(path.c_str());
    if (folder == nullptr)
        return false;
    bool emptied = true;
    while (dirent* entry = readdir(folder))
    {
        // Following these two entries would recurse into the same folder or climb out of it.
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        if (!DeleteAbsolute(AppendPathName(path, entry->d_name)))
        {
            // Leaving by break still reaches closedir; entries already deleted stay deleted.
            emptied = false;
            break;
        }
    }
    closedir(folder);
    return emptied && rmdir(path.c_str()) == 0;
}
} // namespace

bool DeleteFileOrDirectory(const std::string& path) { return DeleteAbsolute(PathToAbsolutePath(path)); }

// ---- Listing ------------------------------------------------------------------------
namespace
{
bool IsListedName(const char* name)
{
    const std::size_t length = std::strlen(name);
    // The dot test also drops "." and "..", which keeps the recursive in-use walk going downwards.
    if (length == 0 || name[0] == '.')
        return false;
    if (StrICmp(name, "cvs") == 0)
        return false;
    if (name[length - 1] == '~')
        return false;
    // The length test keeps the pointer inside the name: "a.tmp" has 5 characters, so comparison
    // starts at index 1.
    if (length >= 4 && StrICmp(name + length - 4, ".tmp") == 0)
        return false;
    return true;
}
} // namespace

bool ListFolder(const std::string& path, std::set<std::string>& out)
{
    DIR* folder = opendir(PathToAbsolutePath(path).c_str());
    if (folder == nullptr)
        return false;
    // The set is not cleared first, so entries add to what it already holds.
    while (dirent* entry = readdir(folder))
        if (IsListedName(entry->d_name))
            out.insert(AppendPathName(path, entry->d_name));
    closedir(folder);
    return true;
}

// ---- In-use test ----------------------------------------------------------------------
namespace
{
using FolderIdentity = std::pair<dev_t, ino_t>;

// Inode numbers are unique only within one file system, hence the device in the key.
bool IsPathInUseBelow(const std::string& path, std::set<FolderIdentity>& visitedFolders)
{
    struct stat status;
    if (!StatAbsolute(PathToAbsolutePath(path), status))
        return false;
    if (S_ISDIR(status.st_mode))
    {
        // A folder reached again through a symbolic link was already answered for.
        if (!visitedFolders.insert(FolderIdentity(status.st_dev, status.st_ino)).second)
            return false;
        std::set<std::string> entries;
        // The listing closes its directory handle before the recursion starts, so deep trees do
        // not pile up open handles.
        ListFolder(path, entries);
        for (const std::string& entry : entries)
            if (IsPathInUseBelow(entry, visitedFolders))
                return true;
        return false;
    }
    if (S_ISREG(status.st_mode))
    {
        File file;
        // The file exists, so failing to open it is answered as in use.
        if (!file.Open(path, kReadPermission, 0))
            return true;
        // True means this call obtained the lock, so nobody else holds one; starting at false
        // makes an untested file count as in use.
        bool locked = false;
        TryExclusiveFileLock(file, locked);
        file.Close();
        return !locked;
    }
    // Pipes, sockets and devices are not opened; opening a pipe for reading could block.
    return false;
}
} // namespace

bool IsPathInUse(const std::string& path)
{
    std::set<FolderIdentity> visitedFolders;
    return IsPathInUseBelow(path, visitedFolders);
}
