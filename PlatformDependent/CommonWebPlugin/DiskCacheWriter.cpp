// Writing a container's files into a temporary folder of the asset cache and
// moving the folder into the cache when the download completes.
#include "PlatformDependent/CommonWebPlugin/DiskCacheWriter.h"

#include <algorithm>

#include "PlatformDependent/CommonWebPlugin/Cache.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace WebPluginPlatform;

namespace
{
// Lies inside the temporary folder, so Commit has to remove it before moving that folder into the
// cache.
const char kLockFileName[] = "__lock";
}

// An empty folder name is not reported here: m_LockFile stays -1, and WriteEntryPart fails once
// the first contained file has to be opened.
DiskCacheWriter::DiskCacheWriter(const std::string& cacheURL, std::int32_t cacheVersion)
    : m_CacheURL(cacheURL), m_CacheVersion(cacheVersion)
{
    m_TempFolder = GetCachingManager().GetCurrentCache()->GetTemporaryFolder();
    if (!m_TempFolder.empty())
        m_LockFile = OpenAndLockFile(AppendPathName(m_TempFolder, kLockFileName));
}

// A successful Commit empties m_TempFolder, so the branch below runs only for a folder that was
// not moved into the cache. Both files inside are closed before the delete, because some platforms
// refuse to remove a folder with open files.
DiskCacheWriter::~DiskCacheWriter()
{
    if (!m_TempFolder.empty() && IsDirectoryCreated(m_TempFolder))
    {
        m_DataFile.Close();
        CloseLockedFile(m_LockFile);
        m_LockFile = -1;
        DeleteFileOrDirectory(m_TempFolder);
    }
    m_DataFile.Close();
    CloseLockedFile(m_LockFile);
}

bool DiskCacheWriter::ReserveSpace(std::uint64_t needed, FileStream& stream)
{
    Cache& cache = *GetCachingManager().GetCurrentCache();
    const std::uint64_t maximum = cache.GetMaximumBytes();
    const std::uint64_t used = cache.GetBytesUsed();
    // The subtraction is unsigned and would wrap when usage is above the limit: 100 allowed with
    // 120 used must give 0, not a huge number.
    const std::uint64_t available = maximum > used ? maximum - used : 0;
    if (needed > available && !cache.FreeSpace(static_cast<std::uint32_t>(needed)))
    {
        stream.SetError("Not enough space in cache to write file.");
        return false;
    }
    return true;
}

// Writes the overlap of one file with the window. For a file at [100, 300) and a 50-byte window at
// 200, from is 200 and to is 250, so the bytes at data + 0 go to file offset 100. wrote stays
// false when nothing overlaps and when another file is open; neither is an error.
bool DiskCacheWriter::WriteEntryPart(FileStream& stream, const FileStreamEntry& entry, const std::uint8_t* data,
                                     std::uint32_t position, std::uint32_t size, bool& wrote)
{
    wrote = false;
    const std::uint32_t from = std::max(entry.start, position);
    const std::uint32_t to = std::min<std::uint64_t>(entry.end, static_cast<std::uint64_t>(position) + size);
    if (from >= to)
        return true;
    if (entry.name != m_CurrentFile)
    {
        // Another file is still being written: this one waits for a later pass.
        if (!m_CurrentFile.empty())
            return true;
        if (m_TempFolder.empty() || !m_DataFile.OpenForWriting(AppendPathName(m_TempFolder, entry.name)))
        {
            stream.SetError("Couldn't write to cache file!");
            return false;
        }
        m_CurrentFile = entry.name;
    }
    if (!m_DataFile.Write(from - entry.start, data + (from - position), to - from))
    {
        stream.SetError("Couldn't write to cache file!");
        return false;
    }
    m_Written += to - from;
    wrote = true;
    // The file's last byte is written, so the cleared name lets WriteWindow open another file
    // within the same window.
    if (to == entry.end)
    {
        m_DataFile.Close();
        m_CurrentFile.clear();
    }
    return true;
}

bool DiskCacheWriter::WriteWindow(FileStream& stream, const std::uint8_t* data, std::uint32_t position,
                                  std::uint32_t size)
{
    const std::uint32_t total = stream.GetTotalSize();
    if (position >= total)
        return true;
    size = std::min(size, total - position);

    // Held during the file writes too, so the directory cannot be rebuilt under the entry
    // references. SetError locks the same mutex again on this thread, so it has to be recursive.
    MutexLock lock(stream.GetEntryMutex());
    const std::vector<FileStreamEntry>& entries = stream.GetEntries();
    std::vector<bool> done(entries.size(), false);
    // Passes repeat while something was written, because closing one file makes room for another.
    // If A is open and B comes earlier in the directory, pass one skips B and finishes A, and pass
    // two writes B.
    for (bool progress = true; progress;)
    {
        progress = false;
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            if (done[i])
                continue;
            bool wrote = false;
            if (!WriteEntryPart(stream, entries[i], data, position, size, wrote))
                return false;
            if (wrote)
            {
                done[i] = true;
                progress = true;
            }
        }
    }
    // A file left out of this window (its data interleaved with a file still
    // open) would be missing bytes in the cache: fail instead of caching it.
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const FileStreamEntry& entry = entries[i];
        if (!done[i] && std::max(entry.start, position) < std::min<std::uint64_t>(entry.end, static_cast<std::uint64_t>(position) + size))
        {
            stream.SetError("Couldn't write to cache file!");
            return false;
        }
    }
    return true;
}

// An incomplete stream or a file still open gives false without setting an error here; the later
// failures set one. No failing path clears m_TempFolder, so the destructor can still remove the
// folder.
bool DiskCacheWriter::Commit(FileStream& stream)
{
    if (stream.HasError() || m_TempFolder.empty())
        return false;
    // Only a complete download becomes a cached folder (an aborted stream is
    // finished too, and a short one is reported as such by its web stream).
    if (stream.GetProcessedSize() != stream.GetTotalSize() || !m_CurrentFile.empty())
        return false;

    Cache& cache = *GetCachingManager().GetCurrentCache();
    cache.GetFolder("", true);

    std::vector<std::string> names;
    {
        MutexLock lock(stream.GetEntryMutex());
        for (const FileStreamEntry& entry : stream.GetEntries())
            names.push_back(entry.name);
    }
    const std::uint32_t infoSize = cache.UpdateTimestamp(m_TempFolder, names);
    if (infoSize == 0)
    {
        stream.SetError("Couldn't write cache header file.");
        return false;
    }
    // Adds the info file, so AddCacheFolder below gets the data bytes plus infoSize.
    m_Written += infoSize;

    const std::string folder = cache.GetFolder(cache.URLToFolderName(m_CacheURL, m_CacheVersion), false);
    if (folder.empty() || (IsDirectoryCreated(folder) && !DeleteFileOrDirectory(folder)))
    {
        stream.SetError("Couldn't remove existing cached file.");
        return false;
    }
    // The lock file is closed and deleted before the move, or it would travel into the cached
    // folder. The -1 keeps the destructor from closing the old handle again.
    CloseLockedFile(m_LockFile);
    m_LockFile = -1;
    DeleteFileOrDirectory(AppendPathName(m_TempFolder, kLockFileName));
    if (!MoveFileOrDirectory(m_TempFolder, folder))
    {
        stream.SetError("Couldn't move cache data into place.");
        return false;
    }
    m_TempFolder.clear();

    for (const std::string& name : names)
        ExcludeFromBackup(AppendPathName(folder, name));
    PrintfConsole("%s cached to %s\n", m_CacheURL.c_str(), folder.c_str());
    cache.AddCacheFolder(folder, m_Written);
    return true;
}
