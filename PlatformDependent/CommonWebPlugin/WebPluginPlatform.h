#pragma once
// The locks, thread, file and folder operations the web-stream reader and the
// asset cache use, in one place: each forwards to the engine's own (Mutex,
// Thread, File, the folder and path operations, Format, Guid, the platform
// folders), adding only what this area needs on top (an empty path is never
// a folder, the lock a download holds on its "__lock" file, folder sizes).
//
// Sections: locks and threads; time; files; folders; text; platform services.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"

namespace WebPluginPlatform
{
// ---- Locks and threads ------------------------------------------------------
using Mutex = ::Mutex;
using MutexLock = ::MutexAutoLock;

// The engine's Thread (with its temporary-memory stack allocator) running a
// callable; joined at the latest when this object goes.
class Thread
{
public:
    Thread() = default;
    ~Thread() { WaitForExit(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void Run(std::function<void()> body);
    bool IsQuitSignaled() const { return m_Thread.QuitRequested(); }
    void SetPriority(int level) { m_Thread.SetPriority(level); }
    void WaitForExit(bool requestQuit = false);

private:
    static unsigned Entry(void* self);

    ::Thread m_Thread;
    std::function<void()> m_Body;
    bool m_Started = false;
};

void SleepSeconds(double seconds);

// ---- Time -------------------------------------------------------------------
// Seconds since 1970.
std::int64_t CurrentTimeSeconds();

// ---- Files ------------------------------------------------------------------
// The engine's File, opened for writing (created or truncated) and written at
// absolute positions.
class File
{
public:
    File() = default;
    ~File() { Close(); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool OpenForWriting(const std::string& path);
    bool Write(std::uint64_t position, const void* data, std::size_t size);
    void Close();
    bool IsOpen() const { return m_File.IsOpen(); }

private:
    ::File m_File;
};

bool IsFileCreated(const std::string& path);
bool ReadTextFile(const std::string& path, std::string& text);
// Creates or truncates, retrying a few times when the file cannot be opened.
bool WriteTextFile(const std::string& path, const std::string& text);

// ---- Folders ----------------------------------------------------------------
bool IsDirectoryCreated(const std::string& path);
bool CreateDirectoryRecursive(const std::string& path);
// Deletes a file, or a folder with everything in it.
bool DeleteFileOrDirectory(const std::string& path);
bool MoveFileOrDirectory(const std::string& from, const std::string& to);
// Entry names in name order, without hidden, backup and temporary names.
bool ListDirectory(const std::string& path, std::vector<std::string>& names);
std::uint64_t GetTotalFileSize(const std::string& path);
std::string AppendPathName(const std::string& path, const std::string& name);
std::string GetLastPathNameComponent(const std::string& path);
// A file is in use while another holder keeps an exclusive advisory lock on it;
// a folder is in use when any file under it is.
bool IsPathInUse(const std::string& path);
// An advisory lock held for as long as the returned descriptor stays open.
int OpenAndLockFile(const std::string& path);
void CloseLockedFile(int descriptor);

// ---- Text ---------------------------------------------------------------------
// printf-style into a string (at most 10240 bytes, like the engine's Format).
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// ---- Platform services --------------------------------------------------------
// 32 lower-case hex digits of a fresh random UUID.
std::string MakeUUIDHexString();
// The user's Library folder (the app shell sets it; empty until then).
std::string GetLibraryPath();
void SetLibraryPath(const std::string& path);
// Marks a cache file so that backups skip it (SystemInformation.h); a file
// system without user attributes leaves it unmarked.
void ExcludeFromBackup(const std::string& path);
} // namespace WebPluginPlatform
