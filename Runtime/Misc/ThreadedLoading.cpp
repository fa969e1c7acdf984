// Sections: the default over the persistent manager; the installed instance.
#include "Runtime/Misc/ThreadedLoading.h"

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

// ---- The default over the persistent manager ------------------------------------------------------
namespace
{
// Hands loading calls on to the persistent manager, looking it up on each call instead of keeping
// a pointer, so the manager may appear or go away between calls. While there is none, actions do
// nothing and queries return a fixed value.
class PersistentManagerLoading : public ThreadedLoading
{
public:
    int LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs, int32_t count,
                              bool reserveIDs, LoadProgress* progress) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        // Without a manager the result is 1, and instanceIDs and progress stay as the caller
        // passed them.
        return persistent != nullptr
                   ? persistent->LoadWholeFileThreaded(path, pathIDs, instanceIDs, count, reserveIDs, progress)
                   : 1;
    }
    void LoadObjectListThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress) override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->LoadObjectListThreaded(instanceIDs, count, progress);
    }
    void WaitForIntegration() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->WaitForIntegration();
    }
    void IntegrateLoadedObjects(float budgetSeconds) override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->IntegrateLoadedObjects(budgetSeconds);
    }
    void IntegrateAllLoadedObjects() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->IntegrateAllLoadedObjects();
    }
    void CopyActivationListToQueue(LoadedObjectQueue& queue) override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->CopyActivationListToQueue(queue);
    }
    bool HasPendingIntegration() override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        // No manager means nothing is pending, so a caller that polls until this is false does not
        // wait forever.
        return persistent != nullptr && persistent->HasPendingIntegration();
    }
    bool ReloadFromDisk(Object& object) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        return persistent != nullptr && persistent->ReloadFromDisk(&object);
    }

    // Lock and Unlock each look the manager up for themselves, so the same manager must be present
    // for both calls of a pair, or the lock is left unbalanced.
    void Lock() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->Lock();
    }
    void Unlock() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->Unlock();
    }
    void ListLoadableObjects(const std::string& path, std::vector<int32_t>& pathIDs,
                             std::vector<int>& classIDs) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        // A missing manager and a path without a file both end as null here, and both lists are
        // then left unchanged.
        SerializedFile* file = persistent != nullptr ? persistent->GetSerializedFileForPath(path) : nullptr;
        if (file == nullptr)
            return;
        // The file's IDs are expected to be appended, and first marks where they begin. With 3 IDs
        // already present and 2 added, the loop fetches classes for indices 3 and 4 only. The two
        // lists match index by index only if they had equal lengths on entry.
        const size_t first = pathIDs.size();
        file->ListLoadableObjects(pathIDs);
        for (size_t i = first; i < pathIDs.size(); ++i)
            classIDs.push_back(file->GetClassID(pathIDs[i]));
    }
    int32_t PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        // Without a manager the answer is 0, the ID of a null reference.
        return persistent != nullptr ? persistent->PathAndLocalIDToInstanceID(path, pathID) : 0;
    }
    bool IsStreamLoaded(const std::string& path) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
        return persistent != nullptr && persistent->IsStreamLoaded(path);
    }
    void UnloadFile(const std::string& path) override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->UnloadFile(path);
    }
    void UnloadUnusedFiles() override
    {
        if (PersistentManager* persistent = GetPersistentManagerPtr())
            persistent->UnloadUnusedFiles();
    }
};

// Holds no data of its own, so one static instance serves all callers.
PersistentManagerLoading gPersistentManagerLoading;
ThreadedLoading* gLoading = nullptr;
} // namespace

// ---- The installed instance -------------------------------------------------------------------
void SetThreadedLoading(ThreadedLoading* loading)
{
    // Only the pointer is stored: the caller keeps ownership and must keep the object alive while
    // it is installed. Passing null brings back the default.
    gLoading = loading;
}

ThreadedLoading& GetThreadedLoading()
{
    // Chosen anew at each call. A reference kept across SetThreadedLoading still reaches the
    // former instance, so fetch it again after a change.
    return gLoading != nullptr ? *gLoading : gPersistentManagerLoading;
}
