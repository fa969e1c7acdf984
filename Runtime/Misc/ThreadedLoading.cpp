// Sections: load progress; the default over the persistent manager; the
// installed instance.
#include "Runtime/Misc/ThreadedLoading.h"

#include <algorithm>

#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

// ---- Load progress ----------------------------------------------------------------------
void LoadProgress::Step(float items)
{
    processedItems = std::min(processedItems + items, totalItems);
    if (progress == nullptr)
        return;
    *progress = totalItems == 0.0f ? 1.0f : maxProgress * processedItems / totalItems;
}

// ---- The default over the persistent manager ------------------------------------------------------
namespace
{
class PersistentManagerFileOperations : public ThreadedLoading
{
public:
    int LoadWholeFileThreaded(const std::string&, const int32_t*, int32_t*, int32_t, bool, LoadProgress*) override
    {
        return 1;
    }
    void LoadObjectListThreaded(const int32_t*, int32_t count, LoadProgress* progress) override
    {
        if (progress != nullptr && count > 0)
            progress->Step(static_cast<float>(count));
    }
    void WaitForIntegration() override {}
    void IntegrateLoadedObjects(float) override {}
    void IntegrateAllLoadedObjects() override {}
    void CopyActivationListToQueue(LoadedObjectQueue&) override {}
    bool HasPendingIntegration() override { return false; }
    bool ReloadFromDisk(Object&) override { return false; }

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
        SerializedFile* file = persistent != nullptr ? persistent->GetSerializedFileForPath(path) : nullptr;
        if (file == nullptr)
            return;
        const size_t first = pathIDs.size();
        file->ListLoadableObjects(pathIDs);
        for (size_t i = first; i < pathIDs.size(); ++i)
            classIDs.push_back(file->GetClassID(pathIDs[i]));
    }
    int32_t PathAndLocalIDToInstanceID(const std::string& path, int32_t pathID) override
    {
        PersistentManager* persistent = GetPersistentManagerPtr();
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

PersistentManagerFileOperations gDefaultLoading;
ThreadedLoading* gLoading = nullptr;
} // namespace

// ---- The installed instance -------------------------------------------------------------------
void SetThreadedLoading(ThreadedLoading* loading)
{
    gLoading = loading;
}

ThreadedLoading& GetThreadedLoading()
{
    return gLoading != nullptr ? *gLoading : gDefaultLoading;
}
