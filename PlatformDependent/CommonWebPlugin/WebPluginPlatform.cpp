/*
 * Adapts the engine's threads, files, folders and text to the web plugin, with direct POSIX calls
 * for renames, folder sizes and lock files. A Thread keeps its callable as a member, so that the
 * static entry function can reach it through the object's pointer. File holds one open file at a
 * time and writes at explicit offsets. Failures come back as return values: false, a size of 0 or
 * a negative descriptor.
 */
#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <set>

#include "PlatformDependent/Linux/SystemInformation.h"
#include "Runtime/Utilities/ApplicationPaths.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Runtime/Utilities/Guid.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/TextUtilities.h"

namespace WebPluginPlatform
{

// ---- Locks and threads ------------------------------------------------------
void Thread::Run(std::function<void()> body)
{
    // An earlier run may still be executing m_Body, so it is joined before the callable is
    // replaced.
    WaitForExit();
    m_Body = std::move(body);
    m_Started = true;
    m_Thread.Start(&Thread::Entry, this);
}

unsigned Thread::Entry(void* self)
{
    static_cast<Thread*>(self)->m_Body();
    return 0;
}

void Thread::WaitForExit(bool requestQuit)
{
    // Covers a thread that was never run as well as a repeated wait, because the flag is cleared
    // after the join. The destructor can therefore follow an explicit WaitForExit.
    if (!m_Started)
        return;
    m_Thread.Join(requestQuit);
    m_Started = false;
}

void SleepSeconds(double seconds) { ::Thread::Sleep(seconds); }

// ---- Time -------------------------------------------------------------------
std::int64_t CurrentTimeSeconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

// ---- Files ------------------------------------------------------------------
// Empty paths never reach the engine's file layer: it would resolve them to the
// data folder itself.
bool File::OpenForWriting(const std::string& path)
{
    // Lets one object be reused: the earlier file is closed even when the new path is empty and
    // the call fails.
    Close();
    return !path.empty() && m_File.Open(path, kWritePermission, kSilentReturnOnOpenFail);
}

// The end of the write has to fit in an int, not just its start. At position 0x7FFFFFF0, 15 bytes
// end at 0x7FFFFFFF and pass, while 16 bytes end at 0x80000000 and are refused.
bool File::Write(std::uint64_t position, const void* data, std::size_t size)
{
    // Positions stay below the data size limit, far inside int.
    if (position + size > 0x7FFFFFFFu)
        return false;
    return m_File.Write(static_cast<int>(position), data, static_cast<int>(size));
}

void File::Close()
{
    if (m_File.IsOpen())
        m_File.Close();
}

bool IsFileCreated(const std::string& path) { return !path.empty() && ::IsFileCreated(path); }

bool ReadTextFile(const std::string& path, std::string& text)
{
    return !path.empty() && ::IsFileCreated(path) && ::ReadFileToString(text, path);
}

bool WriteTextFile(const std::string& path, const std::string& text)
{
    ::File file;
    if (path.empty() || !file.Open(path, kWritePermission, kRetryOnOpenFail | kSilentReturnOnOpenFail))
        return false;
    const bool written = file.Write(0, text.data(), static_cast<int>(text.size()));
    // Close comes first in the expression so that it runs even after a failed write; a failed
    // close also makes the result false.
    return file.Close() && written;
}

// ---- Folders ----------------------------------------------------------------
bool IsDirectoryCreated(const std::string& path) { return !path.empty() && ::IsDirectoryCreated(path); }

bool CreateDirectoryRecursive(const std::string& path) { return !path.empty() && ::CreateDirectoryTree(path); }

bool DeleteFileOrDirectory(const std::string& path) { return !path.empty() && ::DeleteFileOrDirectory(path); }

bool MoveFileOrDirectory(const std::string& from, const std::string& to)
{
    // rename replaces an existing target file in one step, but fails across file systems; there is
    // no fallback that copies.
    return !from.empty() && !to.empty() && ::rename(from.c_str(), to.c_str()) == 0;
}

bool ListDirectory(const std::string& path, std::vector<std::string>& names)
{
    // Cleared before the checks, so a failed call does not leave old entries behind.
    names.clear();
    std::set<std::string> entries;
    if (path.empty() || !::ListFolder(path, entries))
        return false;
    // The set orders the full paths, which share the folder: name order.
    for (const std::string& entry : entries)
        names.push_back(::LastPathComponent(entry));
    return true;
}

// Adds up regular files recursively: a folder holding files of 100 and 50 bytes and a symbolic
// link gives 150.
std::uint64_t GetTotalFileSize(const std::string& path)
{
    struct stat st;
    // lstat examines a link itself instead of its target, so links count as 0 and one pointing to
    // a parent folder cannot cause endless recursion.
    if (::lstat(path.c_str(), &st) != 0)
        return 0;
    if (!S_ISDIR(st.st_mode))
        return S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    std::uint64_t total = 0;
    DIR* dir = ::opendir(path.c_str());
    // A folder that cannot be opened adds nothing, and the rest of the walk goes on.
    if (!dir)
        return 0;
    while (dirent* entry = ::readdir(dir))
    {
        std::string name = entry->d_name;
        // Following these two entries would visit the same folder or its parent again without end.
        if (name != "." && name != "..")
            total += GetTotalFileSize(AppendPathName(path, name));
    }
    ::closedir(dir);
    return total;
}

std::string AppendPathName(const std::string& path, const std::string& name) { return ::AppendPathName(path, name); }

std::string GetLastPathNameComponent(const std::string& path) { return ::LastPathComponent(path); }

bool IsPathInUse(const std::string& path) { return !path.empty() && ::IsPathInUse(path); }

int OpenAndLockFile(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor, and any lock tied to it, from being carried into a program
    // started with exec.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor >= 0)
        ::flock(descriptor, LOCK_EX | LOCK_NB);
    return descriptor;
}

void CloseLockedFile(int descriptor)
{
    // Accepts the negative result of a failed open, so callers need no check of their own.
    if (descriptor >= 0)
        ::close(descriptor);
}

// ---- Text ---------------------------------------------------------------------
std::string Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = ::VFormat(format, args);
    va_end(args);
    return text;
}

// ---- Platform services --------------------------------------------------------
std::string MakeUUIDHexString() { return ::GuidToHexText(::NewGuid()); }

std::string GetLibraryPath() { return ::GetPlatformFolders().library; }

void SetLibraryPath(const std::string& path)
{
    // Changes one field in a copy of the whole record, so the other folders keep their values.
    PlatformFolders folders = ::GetPlatformFolders();
    folders.library = path;
    ::SetPlatformFolders(folders);
}

void ExcludeFromBackup(const std::string& path)
{
    ::ExcludeFromBackup(path);
}
} // namespace WebPluginPlatform
