// The asset cache and its manager.
//
// Sections: paths and names; info files; scanning; registering and freeing;
// the caching manager.
#include "PlatformDependent/CommonWebPlugin/Cache.h"

#include <cstdlib>
#include <sstream>

#include "PlatformDependent/CommonWebPlugin/SHA1String.h"
#include "Runtime/Allocator/MemoryMacros.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace WebPluginPlatform;

namespace
{
// The name serves two levels. The info file of the cache folder starts with an expiration time,
// that of a download folder with -1, and AddCacheFolder tells them apart by that sign.
const char kInfoFileName[] = "__info";
const char kLockFileName[] = "__lock";
const char kTemporaryFolderName[] = "Temp";

CachingManager* g_CachingManager = nullptr;

// A final line feed adds no empty line: "5\n1\n0\n" gives three lines. An empty text gives none.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    return lines;
}

// Reads the number at the start and ignores what follows, so "12x" gives 12. Text that is empty or
// doesn't start with a number fails.
bool ParseInteger(const std::string& text, long long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return end != text.c_str();
}
} // namespace

// ---- Paths and names ------------------------------------------------------------
std::string GetCachingRoot()
{
    const std::string library = GetLibraryPath();
    return library.empty() ? std::string() : AppendPathName(library, "OvanaCache");
}

Cache::~Cache()
{
    // Must come before the lock: the scan thread needs the mutex to finish, so waiting for it with
    // the mutex held could hang.
    StopScan();
    MutexLock lock(m_Mutex);
    m_Records.clear();
    m_RecordByPath.clear();
}

std::string Cache::GetCacheFolder() const
{
    const std::string root = GetCachingRoot();
    return root.empty() ? std::string() : AppendPathName(root, m_Path);
}

// Without a caching root every path would land at the top of the file system.
std::string Cache::GetTemporaryFolder()
{
    const std::string root = GetCachingRoot();
    if (root.empty())
        return std::string();
    const std::string folder = AppendPathName(AppendPathName(root, kTemporaryFolderName), MakeUUIDHexString());
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}

// Returns an empty string when there is no caching root or the folder can't be made. With create
// false the path comes back whether or not the folder exists.
std::string Cache::GetFolder(const std::string& name, bool create)
{
    const std::string cacheFolder = GetCacheFolder();
    if (cacheFolder.empty())
        return std::string();
    const std::string folder = AppendPathName(cacheFolder, name);
    if (create && !CreateDirectoryRecursive(folder))
        return std::string();
    return folder;
}

// For "a/b.web?x=c/d" and version 2 the hashed text is "b.web@2"; version 0 hashes "b.web" alone.
// The folders before the last slash don't count, so "z/b.web" gets the same name.
std::string Cache::URLToFolderName(const std::string& url, std::int32_t version) const
{
    // The query is not part of the path: a "/" inside it must not pick the name.
    std::string name = url.substr(0, url.find('?'));
    name = GetLastPathNameComponent(name);
    // usePlayerSuffix would add a per-application string; no cache here sets it.
    if (version != 0)
        name += Format("@%d", static_cast<int>(version));
    return ComputeSHA1String(name);
}

// ---- Info files -------------------------------------------------------------------
bool Cache::ReadInfoFile()
{
    std::string text;
    if (!ReadTextFile(AppendPathName(GetCacheFolder(), kInfoFileName), text))
        return false;
    const std::vector<std::string> lines = SplitLines(text);
    long long value = 0;
    if (lines.empty() || !ParseInteger(lines[0], value))
        return false;
    m_Expiration = static_cast<std::int32_t>(value);
    // A lone expiration line is enough. Once there is a second line, it must hold a format of at
    // least 1 and a third line must follow. m_Expiration has already changed when these checks
    // fail.
    if (lines.size() >= 2)
    {
        long long format = 0;
        if (!ParseInteger(lines[1], format) || format < 1 || lines.size() < 3)
            return false;
    }
    return true;
}

// Writes the three lines ReadInfoFile expects: expiration, format 1, and the last use of the
// oldest record, or 0 without records. Nothing is written until the cache folder exists. Only
// update moves the expiration, to now plus the delay.
void Cache::WriteInfoFile(bool update)
{
    const std::string folder = GetCacheFolder();
    if (!IsDirectoryCreated(folder))
        return;
    if (update)
        m_Expiration = static_cast<std::int32_t>(CurrentTimeSeconds() + m_ExpirationDelay);
    MutexLock lock(m_Mutex);
    const long long oldest = m_Records.empty() ? 0 : m_Records.begin()->second.time;
    WriteTextFile(AppendPathName(folder, kInfoFileName),
                  Format("%llu\n%d\n%llu\n", static_cast<unsigned long long>(m_Expiration), 1,
                         static_cast<unsigned long long>(oldest)));
}

// Stamps a download folder as used now: -1, the time, the number of names, then one name per line.
// Returns the length of that text, or 0 when it can't be written.
std::uint32_t Cache::UpdateTimestamp(const std::string& folder, const std::vector<std::string>& names)
{
    std::string text = Format("%d\n%lld\n%d\n", -1, static_cast<long long>(CurrentTimeSeconds()),
                              static_cast<int>(names.size()));
    for (const std::string& name : names)
        text += name + "\n";
    if (!WriteTextFile(AppendPathName(folder, kInfoFileName), text))
        return 0;
    return static_cast<std::uint32_t>(text.size());
}

// ---- Scanning ---------------------------------------------------------------------
void Cache::ReadCache(const std::string& path, bool scan)
{
    // A running scan reads the path and fills the records, so it has to end before either is
    // changed here.
    StopScan();
    m_Path = path;
    // This value stands when the info file is missing or holds no number.
    m_Expiration = static_cast<std::int32_t>(CurrentTimeSeconds() + m_ExpirationDelay);
    ReadInfoFile();
    if (!scan)
    {
        m_Ready = true;
        return;
    }
    // Must be false before the thread starts, because ScanThread takes true as the order to stop.
    m_Ready = false;
    {
        MutexLock lock(m_Mutex);
        m_BytesUsed = 0;
        m_Records.clear();
        m_RecordByPath.clear();
    }
    m_Thread.Run([this] { ScanThread(); });
}

void Cache::StopScan()
{
    // The scan loop checks this flag before each folder, so the wait lasts for the folder in
    // progress rather than for the whole cache.
    m_Ready = true;
    m_Thread.WaitForExit(true);
}

void Cache::ScanThread()
{
    const std::string folder = GetCacheFolder();
    std::vector<std::string> names;
    ListDirectory(folder, names);
    for (const std::string& name : names)
    {
        if (m_Ready.load() || m_Thread.IsQuitSignaled())
            break;
        const std::string path = AppendPathName(folder, name);
        // Plain files, such as the info file of the cache itself, are not downloads and get no
        // record.
        if (IsDirectoryCreated(path))
            AddCacheFolder(path, static_cast<std::uint32_t>(GetTotalFileSize(path)));
    }
    MutexLock lock(m_Mutex);
    // Follows the loop so that the oldest use written to the file comes from the folders just
    // recorded.
    WriteInfoFile(false);
    m_Ready = true;
}

// ---- Registering and freeing --------------------------------------------------------
void Cache::AddCacheFolder(const std::string& folderPath, std::uint32_t size)
{
    long long time = 0;
    std::string text;
    if (ReadTextFile(AppendPathName(folderPath, kInfoFileName), text))
    {
        const std::vector<std::string> lines = SplitLines(text);
        long long marker = 0;
        long long lastUse = 0;
        if (lines.size() >= 2 && ParseInteger(lines[0], marker) && marker < 0 && ParseInteger(lines[1], lastUse))
            time = lastUse;
    }
    // With the default delay, a folder last used 12960001 seconds ago is deleted, one used
    // 12960000 seconds ago stays. Time 0, from a missing or unusable info file, doesn't count as
    // expired, but it sorts first and so is the first candidate in FreeSpace.
    if (time >= 1 && time < CurrentTimeSeconds() - m_ExpirationDelay)
    {
        DeleteFileOrDirectory(folderPath);
        return;
    }

    MutexLock lock(m_Mutex);
    auto known = m_RecordByPath.find(folderPath);
    // The old size is taken off before the new one is added: a folder of 10 bytes cached again
    // with 12 counts as 12, not 22.
    if (known != m_RecordByPath.end())
        RemoveRecord(known->second);
    m_BytesUsed += size;
    const std::string name = GetLastPathNameComponent(folderPath);
    const std::string::size_type at = name.find_last_of('@');
    const std::int32_t version = at == std::string::npos ? 0 : std::atoi(name.c_str() + at + 1);
    auto record = m_Records.insert({static_cast<std::int32_t>(time),
                                    CachedFolder{folderPath, size, version, static_cast<std::int32_t>(time)}});
    m_RecordByPath[folderPath] = record;
}

// Keeps the byte count and both maps in step; callers hold m_Mutex. The multimap entry goes last,
// since the size and path are read from it.
void Cache::RemoveRecord(RecordList::iterator record)
{
    m_BytesUsed -= record->second.size;
    m_RecordByPath.erase(record->second.path);
    m_Records.erase(record);
}

// Drops the oldest folders until needed bytes fit. With a maximum of 100, 90 used and 30 needed,
// removing folders of 15 and 10 bytes widens the gap from 10 to 25 to 35, and the loop stops.
// Returns false if the records run out first.
bool Cache::FreeSpace(std::uint32_t needed)
{
    MutexLock lock(m_Mutex);
    auto record = m_Records.begin();
    while (m_MaximumBytes - m_BytesUsed < needed && record != m_Records.end())
    {
        // Taken first because RemoveRecord invalidates the current iterator.
        auto next = std::next(record);
        const std::string& path = record->second.path;
        // A folder already gone loses just its record. One that is in use or can't be deleted
        // keeps its record and still counts as used space.
        if (!IsDirectoryCreated(path) || (!IsPathInUse(path) && DeleteFileOrDirectory(path)))
            RemoveRecord(record);
        record = next;
    }
    return m_MaximumBytes - m_BytesUsed >= needed;
}

std::vector<CachedFolder> Cache::GetCachedFolders() const
{
    // The copies are made under the lock, so the caller gets a snapshot that later changes don't
    // touch.
    MutexLock lock(m_Mutex);
    std::vector<CachedFolder> folders;
    for (const auto& record : m_Records)
        folders.push_back(record.second);
    return folders;
}

// ---- The caching manager --------------------------------------------------------------
CachingManager::CachingManager()
{
    SetCurrentCache("Shared", 9223372036854775807ull, 0);
    RemoveStaleTemporaryFolders();
}

CachingManager::~CachingManager() { OVANA_DELETE(m_CurrentCache, kMemFile); }

void CachingManager::SetCurrentCache(const std::string& name, std::uint64_t maximumBytes, std::int32_t usePlayerSuffix)
{
    // Pointers handed out by GetCurrentCache dangle from here on.
    OVANA_DELETE(m_CurrentCache, kMemFile);
    m_CurrentCache = OVANA_NEW(Cache, kMemFile);
    m_CurrentCache->SetPath(name);
    const std::string root = GetCachingRoot();
    // Comes before ReadCache, which then reads back an expiration counted from now. A folder that
    // doesn't exist yet is not created here.
    if (!root.empty() && IsDirectoryCreated(AppendPathName(root, name)))
        m_CurrentCache->WriteInfoFile(true);
    m_CurrentCache->SetMaximumBytes(maximumBytes);
    m_CurrentCache->SetUsePlayerSuffix(usePlayerSuffix);
    m_CurrentCache->ReadCache(name, true);
}

void CachingManager::RemoveStaleTemporaryFolders()
{
    const std::string root = GetCachingRoot();
    if (root.empty())
        return;
    const std::string temporary = AppendPathName(root, kTemporaryFolderName);
    std::vector<std::string> names;
    if (!ListDirectory(temporary, names))
        return;
    for (const std::string& name : names)
    {
        const std::string folder = AppendPathName(temporary, name);
        // A lock file alone doesn't keep a folder: the path must also be in use. Everything else
        // under the temporary folder is deleted.
        if (IsFileCreated(AppendPathName(folder, kLockFileName)) && IsPathInUse(folder))
            continue;
        DeleteFileOrDirectory(folder);
    }
}

CachingManager& GetCachingManager()
{
    if (g_CachingManager == nullptr)
        g_CachingManager = OVANA_NEW(CachingManager, kMemFile);
    return *g_CachingManager;
}

void CleanupCachingManager()
{
    // Also destroys the current cache, which waits for its scan thread. References from
    // GetCachingManager are invalid afterwards.
    OVANA_DELETE(g_CachingManager, kMemFile);
    g_CachingManager = nullptr;
}
