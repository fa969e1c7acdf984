// The persistent manager's loading of objects: threaded reads into the
// activation queue, on-demand reads on either thread, integration on the main
// thread, reloads and the queries that look at the queue.
//
// Sections: helpers; loading thread; main thread; queries.
//
// Lock order everywhere: m_FileMutex, then m_ActivationMutex, then the
// instance-ID map's mutex. The main thread's per-frame integration takes the
// activation mutex only by try-lock, so it never waits for the loading thread.
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Runtime/Utilities/PlatformClock.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/LoadProgress.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TextUtilities.h"

// ---- Helpers ----------------------------------------------------------------------------
namespace
{
// Awake-from-load modes: read on the main thread, and read on the loading thread.
const int kFinishLoadOnMainThread = 1;
const int kFinishLoadAfterThreadedRead = 3;
const double kWaitForIntegrationSleepSeconds = 0.1;

// The manager's messages name the manager, whichever of its files raised them.
const char kLogSource[] = "Runtime/Serialize/PersistentManager";

void LoadingError(const std::string& message, int line)
{
    LogMessageString(message, 0, kLogSource, line, kLogModeError);
}

void StepProgress(LoadProgress* progress)
{
    if (progress != nullptr)
        progress->Step(1.0f);
}

// Sets every later copy of an ID in the list to 0, so that an ID listed twice
// is read and queued once. A list of new IDs is ascending, which shows at once
// that it holds no copy.
void ZeroRepeatedIDs(int32_t* instanceIDs, int32_t count)
{
    int32_t last = 0;
    bool ascending = true;
    for (int32_t i = 0; i < count && ascending; ++i)
    {
        if (instanceIDs[i] == 0)
            continue;
        ascending = last == 0 || instanceIDs[i] > last;
        last = instanceIDs[i];
    }
    if (ascending)
        return;
    std::vector<std::pair<int32_t, int32_t>> byID;
    byID.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        if (instanceIDs[i] != 0)
            byID.emplace_back(instanceIDs[i], i);
    }
    std::sort(byID.begin(), byID.end());
    for (size_t i = 1; i < byID.size(); ++i)
    {
        if (byID[i].first == byID[i - 1].first)
            instanceIDs[byID[i].second] = 0;
    }
}

// Pushes a file on the file-ID context for the span of one read.
class ActiveFileScope
{
public:
    ActiveFileScope(PersistentManager& manager, int32_t fileIndex) : m_Manager(manager)
    {
        m_Manager.PushActiveFile(fileIndex);
    }
    ~ActiveFileScope() { m_Manager.PopActiveFile(); }
    ActiveFileScope(const ActiveFileScope&) = delete;
    ActiveFileScope& operator=(const ActiveFileScope&) = delete;

private:
    PersistentManager& m_Manager;
};
}

double PersistentManager::ReadIntegrationClock()
{
    return GetTimeSinceStartup();
}

void PersistentManager::SetAllowIntegrationWithTimeout(bool allow)
{
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    m_AllowIntegrationWithTimeout.store(allow);
}

Object* PersistentManager::ThreadReadObject(SerializedFile& file, int32_t pathID, int32_t instanceID, bool persistent)
{
    ActivationEntry* entry;
    {
        RecursiveLightMutexAutoLock lock(m_ActivationMutex);
        entry = m_ActivationQueue.Append(instanceID);
    }
    // Without a queue node the object could never be integrated: it is not
    // read, and its reference resolves to null.
    return entry != nullptr ? ThreadReadIntoEntry(file, pathID, *entry, persistent) : nullptr;
}

Object* PersistentManager::ThreadReadIntoEntry(SerializedFile& file, int32_t pathID, ActivationEntry& entry,
                                               bool persistent)
{
    // The entry holds the object as soon as it exists, before its fields are
    // read, so that a reference back to it during the read finds it. Only this
    // thread looks at the pointer until the entry is completed.
    file.ReadObject(pathID, entry.instanceID, kCreateDeferRegistration, persistent, nullptr, &entry.object);
    Object* object = entry.object;
    if (object != nullptr)
    {
        entry.classID = object->GetClassIDVirtual();
        object->FinishLoadThreaded();
    }
    // Nodes stay where they are until removed, and only completed entries are
    // removed: the entry is still there to be completed.
    entry.completed.store(true, std::memory_order_release);
    return object;
}

ActivationEntry* PersistentManager::QueueUnlessReadOnDemand(int32_t instanceID)
{
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    if (!m_OnDemandIDs.empty() && m_OnDemandIDs.count(instanceID) != 0)
        return nullptr;
    return m_ActivationQueue.Append(instanceID);
}

// Queued and live are asked under one hold of the activation mutex: the main
// thread removes an entry and registers its object in one step under it, so
// an object is always seen in one place or the other, and never read twice.
void PersistentManager::ClearIDsOfQueuedAndLiveObjects(int32_t* instanceIDs, int32_t count)
{
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    for (int32_t i = 0; i < count && !m_ActivationQueue.IsEmpty(); ++i)
    {
        if (instanceIDs[i] != 0 && m_ActivationQueue.Contains(instanceIDs[i]))
            instanceIDs[i] = 0;
    }
    LockObjectCreation();
    Object::ClearIDsOfLoadedObjects(instanceIDs, count);
    UnlockObjectCreation();
}

bool PersistentManager::IsTakenCareOf(int32_t instanceID)
{
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    return m_OnDemandIDs.count(instanceID) != 0 || m_ActivationQueue.Contains(instanceID) ||
           Object::IDToPointerThreadSafe(instanceID) != nullptr;
}

Object* PersistentManager::TakeCompletedEntry(ActivationEntry& entry)
{
    Object* object = entry.object;
    m_ActivationQueue.Remove(entry);
    if (object != nullptr)
        Object::RegisterInstanceID(object);
    return object;
}

void PersistentManager::DeleteQueuedObjects()
{
    // The documented order, file then activation then the instance-ID map:
    // an object's destructor may take the file mutex (a persistent object
    // leaves its file), and holding it first makes that a re-entry rather
    // than a wait behind a loading thread that holds it and wants the
    // activation mutex.
    MutexAutoLock fileLock(m_FileMutex);
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    LockObjectCreation();
    m_ActivationQueue.ForEach([](ActivationEntry& entry) {
        if (entry.object != nullptr)
            DeleteObjectInternal(entry.object);
    });
    UnlockObjectCreation();
    m_ActivationQueue.Clear();
    m_OnDemandIDs.clear();
}

// ---- Loading thread -----------------------------------------------------------------------
int PersistentManager::LoadWholeFileThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs,
                                             int32_t count, bool reserveIDs, LoadProgress* progress)
{
    MutexAutoLock fileLock(m_FileMutex);
    const int32_t fileIndex = PathToFileIndex(path, true);
    SerializedFile* file = GetSerializedFileByIndex(fileIndex);
    if (file == nullptr)
        return 1;

    std::vector<int32_t> allPathIDs;
    std::vector<int32_t> allInstanceIDs;
    if (count == -1)
    {
        file->ListLoadableObjects(allPathIDs);
        count = static_cast<int32_t>(allPathIDs.size());
        allInstanceIDs.assign(allPathIDs.size(), 0);
        pathIDs = allPathIDs.data();
        instanceIDs = allInstanceIDs.data();
        if (progress != nullptr)
            progress->totalItems += static_cast<float>(count);
    }
    if (count <= 0)
        count = 0;

    if (reserveIDs)
    {
        int32_t highestPathID = 0;
        for (int32_t i = 0; i < count; ++i)
            highestPathID = std::max(highestPathID, pathIDs[i]);
        if (!m_Remapper->ReserveInstanceIDBlock(fileIndex, highestPathID))
        {
            LoadingError(Format("Could not load file '%s': its highest path ID %d needs more instance IDs than are "
                                "left.",
                                path.c_str(), highestPathID),
                         __LINE__);
            return 1;
        }
        // Inside the block every path ID maps to reservedFirst + 2 x path ID:
        // new IDs, neither queued nor live. A path ID outside it gets an
        // ordinary ID, which may be.
        bool outsideBlock = false;
        for (int32_t i = 0; i < count; ++i)
        {
            instanceIDs[i] = m_Remapper->GetOrAllocateInstanceID(fileIndex, pathIDs[i]);
            outsideBlock = outsideBlock || !m_Remapper->IsInReservedBlock(instanceIDs[i]);
        }
        if (outsideBlock)
            ClearIDsOfQueuedAndLiveObjects(instanceIDs, count);
    }
    else
    {
        m_Remapper->GetOrAllocateInstanceIDs(fileIndex, pathIDs, instanceIDs, count);
        ClearIDsOfQueuedAndLiveObjects(instanceIDs, count);
    }

    // What is left to skip: a path ID listed twice, and an object read on
    // demand during this load. Every other ID is neither queued nor live, and
    // stays so while this thread holds the file mutex: what was queued or live
    // is 0 now, and a reserved block's IDs are new; the main thread can make
    // an object live only by integrating one this load queued, or by a read
    // of its own, which waits for the file mutex.
    ZeroRepeatedIDs(instanceIDs, count);
    {
        ActiveFileScope active(*this, fileIndex);
        for (int32_t i = 0; i < count; ++i)
        {
            if (instanceIDs[i] != 0)
            {
                if (ActivationEntry* entry = QueueUnlessReadOnDemand(instanceIDs[i]))
                    ThreadReadIntoEntry(*file, pathIDs[i], *entry, !reserveIDs);
            }
            StepProgress(progress);
        }
    }

    {
        RecursiveLightMutexAutoLock lock(m_ActivationMutex);
        m_OnDemandIDs.clear();
    }
    if (reserveIDs)
        m_Remapper->ClearReservedBlock();
    return 0;
}

void PersistentManager::LoadObjectListThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    MutexAutoLock fileLock(m_FileMutex);
    std::vector<int32_t> ids(instanceIDs, instanceIDs + count);
    ClearIDsOfQueuedAndLiveObjects(ids.data(), count);

    for (int32_t instanceID : ids)
    {
        int32_t fileIndex = -1;
        int32_t pathID = 0;
        if (instanceID != 0 && !IsTakenCareOf(instanceID) &&
            m_Remapper->LookupInstanceID(instanceID, fileIndex, pathID) && fileIndex != -1)
        {
            if (SerializedFile* file = GetSerializedFileByIndex(fileIndex))
            {
                ActiveFileScope active(*this, fileIndex);
                ThreadReadObject(*file, pathID, instanceID, true);
            }
        }
        StepProgress(progress);
    }

    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    m_OnDemandIDs.clear();
}

Object* PersistentManager::ReadObject(int32_t instanceID)
{
    MutexAutoLock fileLock(m_FileMutex);
    {
        RecursiveLightMutexAutoLock lock(m_ActivationMutex);
        if (ActivationEntry* entry = m_ActivationQueue.Find(instanceID))
            return entry->object;
        // Integrated since the caller looked in the map.
        if (Object* live = Object::IDToPointerThreadSafe(instanceID))
            return live;
    }
    int32_t fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper->LookupInstanceID(instanceID, fileIndex, pathID) || fileIndex == -1)
        return nullptr;
    SerializedFile* file = GetSerializedFileByIndex(fileIndex);
    if (file == nullptr)
        return nullptr;
    {
        RecursiveLightMutexAutoLock lock(m_ActivationMutex);
        m_OnDemandIDs.insert(instanceID);
    }
    const bool persistent = !m_Remapper->IsInReservedBlock(instanceID);
    ActiveFileScope active(*this, fileIndex);
    return ThreadReadObject(*file, pathID, instanceID, persistent);
}

void PersistentManager::WaitForIntegration()
{
    SetAllowIntegrationWithTimeout(true);
    for (;;)
    {
        {
            RecursiveLightMutexAutoLock lock(m_ActivationMutex);
            if (m_ActivationQueue.IsEmpty())
                break;
        }
        Thread::Sleep(kWaitForIntegrationSleepSeconds);
    }
    SetAllowIntegrationWithTimeout(false);
}

// ---- Main thread ------------------------------------------------------------------------------
Object* PersistentManager::LoadFromActivationQueue(int32_t instanceID)
{
    MutexAutoLock fileLock(m_FileMutex);
    {
        m_ActivationMutex.Lock();
        if (ActivationEntry* entry = m_ActivationQueue.Find(instanceID))
        {
            if (!entry->completed.load(std::memory_order_acquire))
            {
                m_ActivationMutex.Unlock();
                LoadingError("Internal thread activation error. Activating object that has not been fully thread "
                             "loaded.",
                             __LINE__);
                return nullptr;
            }
            Object* object = TakeCompletedEntry(*entry);
            m_ActivationMutex.Unlock();
            if (object != nullptr)
                AwakeFromLoadObject(*object, kFinishLoadAfterThreadedRead);
            return object;
        }
        m_ActivationMutex.Unlock();
    }

    int32_t fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper->LookupInstanceID(instanceID, fileIndex, pathID) || fileIndex == -1)
        return nullptr;
    SerializedFile* file = GetSerializedFileByIndex(fileIndex);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    {
        ActiveFileScope active(*this, fileIndex);
        file->ReadObject(pathID, instanceID, kCreateAndRegister, true, nullptr, &object);
    }
    if (object != nullptr)
        AwakeFromLoadObject(*object, kFinishLoadOnMainThread);
    return object;
}

void PersistentManager::IntegrateLoadedObjects(float budgetSeconds)
{
    if (!m_AllowIntegrationWithTimeout.load() || !m_ActivationMutex.TryLock())
        return;
    if (!m_ActivationQueue.IsEmpty())
    {
        const double start = ReadIntegrationClock();
        for (;;)
        {
            ActivationEntry& entry = *m_ActivationQueue.Front();
            if (!entry.completed.load(std::memory_order_acquire))
            {
                LoadingError("Stalling Integration because ThreadAwake for object is not completed", __LINE__);
                break;
            }
            Object* object = TakeCompletedEntry(entry);
            // The awake may run script code that loads other objects.
            m_ActivationMutex.Unlock();
            if (object != nullptr)
                AwakeFromLoadObject(*object, kFinishLoadAfterThreadedRead);
            if (!m_AllowIntegrationWithTimeout.load() || !m_ActivationMutex.TryLock())
                return;
            // At least one object per call; the budget is checked after each.
            if (m_ActivationQueue.IsEmpty() || ReadIntegrationClock() - start >= double(budgetSeconds))
                break;
        }
    }
    m_ActivationMutex.Unlock();
}

void PersistentManager::CopyActivationListToQueue(LoadedObjectQueue& queue)
{
    // The file mutex keeps every entry completed: each loading-thread read holds it.
    MutexAutoLock fileLock(m_FileMutex);
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    queue.Reserve(m_ActivationQueue.Size());
    m_ActivationQueue.TakeAll([&queue](ActivationEntry& entry) {
        if (entry.object != nullptr)
            queue.Add(*entry.object, entry.instanceID, entry.classID);
    });
}

void PersistentManager::AwakeLoadedObjects(LoadedObjectQueue& queue)
{
    queue.AwakeAll(kFinishLoadAfterThreadedRead);
}

void PersistentManager::IntegrateAllLoadedObjects()
{
    LoadedObjectQueue queue;
    CopyActivationListToQueue(queue);
    queue.RegisterInstanceIDs();
    AwakeLoadedObjects(queue);
}

bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    MutexAutoLock fileLock(m_FileMutex);
    const int32_t instanceID = object->GetInstanceID();
    int32_t fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper->LookupInstanceID(instanceID, fileIndex, pathID))
    {
        LoadingError("Trying to reload asset from disk that is not stored on disk", __LINE__);
        return false;
    }
    SerializedFile* file = fileIndex != -1 ? GetSerializedFileByIndex(fileIndex) : nullptr;
    // Data of another class (a damaged or replaced file) would be read into
    // the wrong layout.
    if (file == nullptr || !file->IsAvailable(pathID) || file->GetClassID(pathID) != object->GetClassIDVirtual())
    {
        LoadingError("Trying to reload asset but can't find object on disk", __LINE__);
        return false;
    }
    {
        ActiveFileScope active(*this, fileIndex);
        file->ReadObject(pathID, instanceID, kCreateAndRegister, true, nullptr, &object);
    }
    AwakeFromLoadObject(*object, kFinishLoadOnMainThread);
    return true;
}

// ---- Queries ------------------------------------------------------------------------------------
bool PersistentManager::HasPendingIntegration()
{
    RecursiveLightMutexAutoLock lock(m_ActivationMutex);
    return !m_ActivationQueue.IsEmpty();
}

bool PersistentManager::IsObjectAvailable(int32_t instanceID)
{
    MutexAutoLock fileLock(m_FileMutex);
    {
        RecursiveLightMutexAutoLock lock(m_ActivationMutex);
        if (m_ActivationQueue.Contains(instanceID) || m_OnDemandIDs.count(instanceID) != 0)
            return true;
    }
    int32_t fileIndex = -1;
    int32_t pathID = 0;
    if (!m_Remapper->LookupInstanceID(instanceID, fileIndex, pathID))
        return false;
    SerializedFile* file = GetSerializedFileByIndex(fileIndex);
    if (file == nullptr || !file->IsAvailable(pathID))
        return false;
    const RTTI* rtti = ClassIDToRTTI(file->GetClassID(pathID));
    return rtti != nullptr && !rtti->isAbstract;
}

int PersistentManager::GetSerializedClassID(const std::string& path, int32_t pathID)
{
    MutexAutoLock fileLock(m_FileMutex);
    SerializedFile* file = GetSerializedFileForPath(path);
    // A destroyed object is no longer held (its table entry may be a placeholder).
    return file != nullptr && file->IsAvailable(pathID) ? file->GetClassID(pathID) : -1;
}
