#pragma once
// PersistentManager: the single owner of the open serialized files and of the
// mapping between stored objects (file index, path ID) and instance IDs.
// Files get a file index per path name (the subclass decides how), open on
// first need with their resource images, and close on request; their objects
// keep their instance IDs across closing and reopening.
//
// Sections: the manager (construction, path names, files, identifiers,
// detaching, locking, loading on demand); the process-wide instance.
//
// Locks, always taken in this order: the file mutex, the activation mutex,
// the instance-ID map's mutex. The stream-paths mutex stands alone (or inside
// the file mutex).

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Threads/Mutex.h"

class SerializedFile;

// The built-in resources file: read with the built-in option (no engine-version
// check, hidden objects).
constexpr const char kBuiltinResourcesPath[] = "library/ovana default resources";
enum : int { kSerializedFileCacheBlockSize = 7168 };

class PersistentManager : public PersistentObjectProvider
{
public:
    // ---- Construction ----
    // Becomes the process-wide instance and the object model's provider.
    PersistentManager(int options, int cacheCount);
    ~PersistentManager() override;
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // ---- Path names (the subclass numbers them) ----
    virtual int32_t InsertFileIdentifier(const FileIdentifier& identifier, bool create) = 0;
    // -1 for an unknown path when create is false.
    virtual int32_t PathToFileIndex(const std::string& path, bool create) = 0;
    virtual std::string GetPathName(int32_t fileIndex) = 0;
    virtual FileIdentifier GetFileIdentifier(int32_t fileIndex) = 0;

    // Start-up only (not locked). An empty target removes the remap; an
    // existing remap is never replaced.
    void SetPathRemap(const std::string& from, const std::string& to);
    std::string RemapToAbsolutePath(const std::string& path) const;

    // ---- Files ----
    // Open on first use; null when missing or rejected (tried again next
    // time). The caller holds the file mutex and keeps no pointer into the
    // file table across the call (opening can add file indices).
    SerializedFile* GetSerializedFileByIndex(int32_t fileIndex);
    SerializedFile* GetSerializedFileForPath(const std::string& path);
    bool IsFileOpen(const std::string& path);
    // The file's bytes lie in 102400-byte blocks (not owned) between start and
    // end; callers check IsFileOpen first.
    bool LoadFileFromMemoryBlocks(const std::string& path, const std::vector<uint8_t*>& blocks, uint32_t start,
                                  uint32_t end);
    void UnloadFile(const std::string& path);
    // Closes every file not loaded from memory blocks.
    void UnloadUnusedFiles();
    bool IsStreamLoaded(const std::string& path);
    int GetFileSlotCount() const { return static_cast<int>(m_Files.size()); }
    int32_t GetHighestPathIDSeen(int32_t fileIndex) const { return m_Files[fileIndex].highestPathID; }

    // ---- Identifiers ----
    int32_t PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID);
    // Both relative to the file on top of the file-ID context; they run inside
    // reads and writes that hold the file mutex.
    int32_t FileIDToInstanceID(int32_t fileID, int32_t pathID) override;
    void InstanceIDToFileID(int32_t instanceID, int32_t& fileID, int32_t& pathID);
    void InstanceIDToLocalIdentifier(int32_t instanceID, int32_t& fileID, int32_t& pathID) override
    {
        InstanceIDToFileID(instanceID, fileID, pathID);
    }
    // The file whose objects are read or written right now.
    void PushActiveFile(int32_t fileIndex) { m_ActiveFiles.push_back(fileIndex); }
    void PopActiveFile() { m_ActiveFiles.pop_back(); }
    // Once the global managers are loaded (not locked).
    void SetInstanceIDLimits();
    Remapper& GetRemapper() { return *m_Remapper; }

    // ---- Detaching ----
    // Mode 1 also marks the object destroyed in its file.
    void UnpersistObject(int32_t instanceID, int mode) override;

    // ---- Locking ----
    void Lock() { m_FileMutex.Lock(); }
    void Unlock() { m_FileMutex.Unlock(); }

    // ---- Loading on demand ----
    // Main thread: reads one stored object that a reference names.
    Object* LoadFromActivationQueue(int32_t instanceID) override;
    // Loading thread: its reads wait in the activation queue, which is not
    // built yet; until then nothing is read there.
    Object* ReadObject(int32_t instanceID) override;
    bool IsObjectAvailable(int32_t instanceID) override;

protected:
    // Gives a new file index its empty slot in every per-file table.
    void AddFileSlot();

    struct FileSlot
    {
        std::unique_ptr<SerializedFile> file;
        int32_t highestPathID = 0;
        // The file's companion images; the reader only points at them.
        std::unique_ptr<ResourceImage> resourceImages[kResourceImageSlotCount];
    };

    void CloseFile(int32_t fileIndex);
    void MapExternalReferences(int32_t fileIndex);

    std::vector<FileSlot> m_Files;
    std::vector<std::map<int32_t, int32_t>> m_GlobalToLocal;
    std::vector<std::map<int32_t, int32_t>> m_LocalToGlobal;
    std::unique_ptr<Remapper> m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemaps;
    int m_CacheCount;
    std::vector<int32_t> m_ActiveFiles;
    std::set<std::string> m_StreamLoadedPaths;
    Mutex m_FileMutex;
    Mutex m_ActivationMutex;
    Mutex m_StreamPathsMutex;
};

// ---- The process-wide instance ------------------------------------------------------
PersistentManager& GetPersistentManager();
// Null before start-up and after shutdown.
PersistentManager* GetPersistentManagerPtr();
