#pragma once
// PersistentManager: the single owner of the open serialized files and of the
// mapping between stored objects (file index, path ID) and instance IDs.
// Files get a file index per path name (the subclass decides how), open on
// first need with their resource images, and close on request; their objects
// keep their instance IDs across closing and reopening.
//
// Sections: the manager (construction, path names, files, identifiers,
// detaching, locking, loading); the process-wide instance.
//
// Locks, always taken in this order: the file mutex, the activation mutex,
// the instance-ID map's mutex. The stream-paths mutex stands alone (or inside
// the file mutex).

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/BaseClasses/PersistentObjectProvider.h"
#include "Runtime/Serialize/ActivationQueue.h"
#include "Runtime/Serialize/FileIdentifier.h"
#include "Runtime/Serialize/Remapper.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Threads/LightMutex.h"
#include "Runtime/Threads/Mutex.h"

class LoadedObjectQueue;
class SerializedFile;
struct LoadProgress;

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
    // Open on first use; null when missing (tried again next time) or
    // rejected (its header or metadata is damaged: reported once, not read
    // again until the file is unloaded or replaced from memory blocks). The
    // caller holds the file mutex and keeps no pointer into the file table
    // across the call (opening can add file indices).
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

    // ---- Loading (PersistentManagerLoading.cpp) ----
    // A read on the loading thread makes objects without registering them;
    // they wait in the activation queue until the main thread registers them
    // and calls CheckConsistency, then FinishLoad (mode 3). Every
    // loading-thread operation holds the file mutex throughout.

    // Loading thread. 0 when the file was read, 1 when it cannot be opened
    // (or its objects cannot be given a reserved block). count -1 reads every
    // loadable object (pathIDs and instanceIDs are then ignored). With
    // reserveIDs the objects take reservedFirst + 2 x path ID and are not
    // persistent once the load ends; instanceIDs receives the IDs given
    // (0 for an object skipped because it is queued or live).
    int LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs, int32_t count,
                              bool reserveIDs, LoadProgress* progress);
    void LoadObjectListThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // Loading thread: one object on demand (ResolveInstanceIDThreadSafe);
    // null when no file holds it.
    Object* ReadObject(int32_t instanceID) override;
    // Loading thread: returns once the main thread has taken every queued
    // object, letting IntegrateLoadedObjects work meanwhile (polls every 0.1 s).
    void WaitForIntegration();

    // Main thread: one object on demand (a reference to it is dereferenced).
    Object* LoadFromActivationQueue(int32_t instanceID) override;
    // Main thread, once per frame: integrates queued objects until the budget
    // is spent (at least one when any is waiting), only while the loading
    // thread waits in WaitForIntegration; never waits for the loading thread.
    void IntegrateLoadedObjects(float budgetSeconds);
    void IntegrateAllLoadedObjects();
    // Moves every queued object into queue (the caller registers and awakes
    // them); entries without an object are dropped.
    void CopyActivationListToQueue(LoadedObjectQueue& queue);
    // LoadedObjectQueue::AwakeAll with mode 3.
    void AwakeLoadedObjects(LoadedObjectQueue& queue);
    // Reads a persistent object's stored data again into the same object.
    bool ReloadFromDisk(Object* object);

    bool HasPendingIntegration();
    bool IsObjectAvailable(int32_t instanceID) override;
    // -1 when the file does not open or does not hold the path ID (or it was destroyed).
    int GetSerializedClassID(const std::string& path, int32_t pathID);

protected:
    // Gives a new file index its empty slot in every per-file table.
    void AddFileSlot();

    struct FileSlot
    {
        std::unique_ptr<SerializedFile> file;
        int32_t highestPathID = 0;
        bool rejected = false;
        // The file's companion images; the reader only points at them.
        std::unique_ptr<ResourceImage> resourceImages[kResourceImageSlotCount];
    };

    void CloseFile(int32_t fileIndex);
    void MapExternalReferences(int32_t fileIndex);

    // Loading: the integration's clock (seconds; tests count its reads) and
    // the flag that WaitForIntegration raises.
    virtual double ReadIntegrationClock();
    void SetAllowIntegrationWithTimeout(bool allow);
    bool GetAllowIntegrationWithTimeout() const { return m_AllowIntegrationWithTimeout.load(); }

private:
    // One object read on the loading thread into its activation entry.
    Object* ThreadReadObject(SerializedFile& file, int32_t pathID, int32_t instanceID, bool persistent);
    // The read into an entry already queued, then its completion.
    Object* ThreadReadIntoEntry(SerializedFile& file, int32_t pathID, ActivationEntry& entry, bool persistent);
    // The new entry, unless the ID was read on demand during this load
    // or no queue node is left (null then), under one hold of the activation
    // mutex.
    ActivationEntry* QueueUnlessReadOnDemand(int32_t instanceID);
    // Sets to 0 every ID that is queued or live.
    void ClearIDsOfQueuedAndLiveObjects(int32_t* instanceIDs, int32_t count);
    // Read on demand during this load, queued, or live: not to be read.
    bool IsTakenCareOf(int32_t instanceID);
    // Registers a completed entry's object and removes the entry; the caller
    // holds the activation mutex.
    Object* TakeCompletedEntry(ActivationEntry& entry);
    // Objects read but never integrated, at shutdown.
    void DeleteQueuedObjects();

protected:
    std::vector<FileSlot> m_Files;
    std::vector<std::map<int32_t, int32_t>> m_GlobalToLocal;
    std::vector<std::map<int32_t, int32_t>> m_LocalToGlobal;
    std::unique_ptr<Remapper> m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemaps;
    int m_CacheCount;
    std::vector<int32_t> m_ActiveFiles;
    std::set<std::string> m_StreamLoadedPaths;
    Mutex m_FileMutex;
    // Taken once per object a load reads: a light lock.
    RecursiveLightMutex m_ActivationMutex;
    Mutex m_StreamPathsMutex;
    ActivationQueue m_ActivationQueue;
    // Read by ReadObject since the current threaded load began.
    std::set<int32_t> m_OnDemandIDs;
    std::atomic<bool> m_AllowIntegrationWithTimeout;
};

// ---- The process-wide instance ------------------------------------------------------
PersistentManager& GetPersistentManager();
// Null before start-up and after shutdown.
PersistentManager* GetPersistentManagerPtr();
