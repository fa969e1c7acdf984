#pragma once
// What the preload manager, the level integration and the unused-asset
// collection ask of the persistent manager: threaded reads into the
// activation queue, their integration on the main thread, and the file
// operations around a level load. One interface, so that the loading and the
// integration can be driven by a recording fake; by default it is the
// process-wide persistent manager.
//
// Sections: the interface; the installed instance.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Serialize/LoadProgress.h"

class LoadedObjectQueue;
class Object;

// ---- The interface ----------------------------------------------------------------------------
class ThreadedLoading
{
public:
    virtual ~ThreadedLoading() {}

    // Loading thread. Each holds the file mutex for its whole duration.
    // 0 when the file was read, 1 when it cannot be opened. count -1 reads
    // every loadable object (pathIDs and instanceIDs are then ignored).
    virtual int LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs,
                                      int32_t count, bool reserveIDs, LoadProgress* progress) = 0;
    virtual void LoadObjectListThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress) = 0;
    // Returns when the main thread has taken every queued object.
    virtual void WaitForIntegration() = 0;

    // Main thread.
    virtual void IntegrateLoadedObjects(float budgetSeconds) = 0;
    virtual void IntegrateAllLoadedObjects() = 0;
    // Moves every queued object into queue.
    virtual void CopyActivationListToQueue(LoadedObjectQueue& queue) = 0;
    virtual bool HasPendingIntegration() = 0;
    // Reads a persistent object's stored data again into the same object.
    virtual bool ReloadFromDisk(Object& object) = 0;

    // Files, from either thread.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    // The loadable objects of the file, in file order, with their stored
    // class IDs; nothing when the file does not open. The caller holds Lock.
    virtual void ListLoadableObjects(const std::string& path, std::vector<int32_t>& pathIDs,
                                     std::vector<int>& classIDs) = 0;
    virtual int32_t PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID) = 0;
    virtual bool IsStreamLoaded(const std::string& path) = 0;
    // The file closes; its objects stay loaded.
    virtual void UnloadFile(const std::string& path) = 0;
    virtual void UnloadUnusedFiles() = 0;
};

// ---- The installed instance -------------------------------------------------------------------
// Null restores the default: the process-wide persistent manager (without
// one, nothing is read and every file reports as unopened).
void SetThreadedLoading(ThreadedLoading* loading);
ThreadedLoading& GetThreadedLoading();
