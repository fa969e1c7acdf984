#pragma once
// The asset cache: downloaded web containers kept on the device, one folder per
// download under "OvanaCache/Shared" in the user's Library folder, each with an
// "__info" file giving its last use. Folders unused for 150 days are deleted,
// and the oldest are deleted when space is needed.
//
// Sections: cached folders; the cache; the caching manager.

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"

// ---- Cached folders -------------------------------------------------------------
struct CachedFolder
{
    std::string path;
    std::uint32_t size;
    std::int32_t version;
    std::int32_t time;
};

// "OvanaCache" in the Library folder; empty when there is no Library folder.
std::string GetCachingRoot();

// ---- The cache --------------------------------------------------------------------
class Cache
{
public:
    static constexpr std::int32_t kDefaultExpirationDelay = 12960000;  // 150 days

    Cache() = default;
    ~Cache();
    Cache(const Cache&) = delete;
    Cache& operator=(const Cache&) = delete;

    void ReadCache(const std::string& path, bool scan);
    void WriteInfoFile(bool update);

    std::string GetTemporaryFolder();
    std::string GetFolder(const std::string& name, bool create);
    std::string URLToFolderName(const std::string& url, std::int32_t version) const;
    bool FreeSpace(std::uint32_t needed);
    void AddCacheFolder(const std::string& folderPath, std::uint32_t size);
    std::uint32_t UpdateTimestamp(const std::string& folder, const std::vector<std::string>& names);

    void SetPath(const std::string& path) { m_Path = path; }
    const std::string& GetPath() const { return m_Path; }
    void SetUsePlayerSuffix(std::int32_t value) { m_UsePlayerSuffix = value; }
    void SetMaximumBytes(std::uint64_t bytes) { m_MaximumBytes = bytes; }
    std::uint64_t GetMaximumBytes() const { return m_MaximumBytes; }
    std::uint64_t GetBytesUsed() const { return m_BytesUsed; }
    std::int32_t GetExpiration() const { return m_Expiration; }
    std::int32_t GetExpirationDelay() const { return m_ExpirationDelay; }
    bool IsReady() const { return m_Ready.load(); }
    // Oldest first.
    std::vector<CachedFolder> GetCachedFolders() const;

private:
    using RecordList = std::multimap<std::int32_t, CachedFolder>;

    std::string GetCacheFolder() const;
    bool ReadInfoFile();
    void ScanThread();
    void StopScan();
    void RemoveRecord(RecordList::iterator record);

    std::int32_t m_UsePlayerSuffix = 1;
    std::string m_Path;
    std::int32_t m_Expiration = 2147483647;
    std::uint64_t m_BytesUsed = 0;
    std::uint64_t m_MaximumBytes = 0;
    std::int32_t m_ExpirationDelay = kDefaultExpirationDelay;
    WebPluginPlatform::Thread m_Thread;
    mutable WebPluginPlatform::Mutex m_Mutex;
    std::atomic<bool> m_Ready{true};
    RecordList m_Records;
    // One record per folder: a folder cached again replaces its old record.
    std::unordered_map<std::string, RecordList::iterator> m_RecordByPath;
};

// ---- The caching manager ------------------------------------------------------------
class CachingManager
{
public:
    CachingManager();
    ~CachingManager();
    CachingManager(const CachingManager&) = delete;
    CachingManager& operator=(const CachingManager&) = delete;

    void SetCurrentCache(const std::string& name, std::uint64_t maximumBytes, std::int32_t usePlayerSuffix);
    Cache* GetCurrentCache() { return m_CurrentCache; }

private:
    void RemoveStaleTemporaryFolders();

    Cache* m_CurrentCache = nullptr;
};

// Made on first use (not thread-safe, as the first user is one web-stream thread).
CachingManager& GetCachingManager();
// Drops the manager so the next use makes a fresh one (a new caching root in tests).
void CleanupCachingManager();
