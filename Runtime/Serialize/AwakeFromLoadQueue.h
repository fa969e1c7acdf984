#pragma once
// LoadedObjectQueue: objects that were just read or instantiated wait here for
// their awake-from-load call, sorted into six lists by kind so that managers
// wake before assets, assets before rigid bodies, those before game objects and
// ordinary components, and script components last. Objects read from a file
// (AwakeAll, AwakeOneQueue, the single-object adapter) first get their
// CheckConsistency, which brings damaged values and links back into range
// before anything runs on them; activation and instantiation awake live data.
//
// Sections: the queue; the single-object adapter. Script components follow
// the execution order the scripting host (ScriptingHost.h) gives their scripts.

#include <cstddef>
#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

// ---- The queue -------------------------------------------------------------------
class LoadedObjectQueue
{
public:
    enum
    {
        kManagersQueue = 0,
        kAssetsQueue = 1,
        kRigidbodyQueue = 2,
        kGameObjectAndComponentQueue = 3,
        kUnregisteredClassQueue = 4,
        kScriptComponentQueue = 5,
        kQueueCount = 6,
    };

    struct Item
    {
        Object* object;
        int32_t instanceID;
        int32_t classID;
    };

    LoadedObjectQueue();
    ~LoadedObjectQueue();
    LoadedObjectQueue(const LoadedObjectQueue&) = delete;
    LoadedObjectQueue& operator=(const LoadedObjectQueue&) = delete;

    static int DetermineQueueIndex(int classID);

    void Add(Object& object);
    // Add, for a caller that already knows the object's instance ID and class
    // ID: the object itself is not touched. Inline while the class is the
    // last one's and its list has room, as for nearly every object of a file.
    void Add(Object& object, int32_t instanceID, int classID)
    {
        dynamic_array<Item>& items = m_Queues[m_LastList];
        if (classID != m_LastClassID || items.size() == items.capacity())
        {
            AddSlow(object, instanceID, classID);
            return;
        }
        items.push_back(Item{&object, instanceID, classID});
        m_ItemsRegistered = false;
    }
    // Lists 1 to 5 only: managers are few and grow on demand.
    void Reserve(size_t count);
    // One locked pass, so the loading thread never sees half a batch.
    void RegisterInstanceIDs();

    // Every list checked, then every list awoken.
    void AwakeAll(int mode);
    // Sorted by instance ID, ascending, then checked and awoken in that order.
    void AwakeOneQueue(int list, int mode);
    // Insertion order, except script components, which follow their scripts'
    // execution order.
    void AwakeAllForActivation(int mode);
    // Releases the list's storage.
    void Clear(int list);

    size_t GetQueueSize(int list) const { return m_Queues[list].size(); }
    const Item& GetItem(int list, size_t index) const { return m_Queues[list][index]; }
    size_t GetQueueCapacity(int list) const { return m_Queues[list].capacity(); }

private:
    void AddSlow(Object& object, int32_t instanceID, int classID);
    // The object the item's ID stands for now (null when destroyed since).
    Object* Resolve(const Item& item) const;
    void SortByInstanceID(int list);
    void CheckItems(int list);
    void AwakeItems(int list, int mode);

    dynamic_array<Item> m_Queues[kQueueCount];
    // A file's objects are mostly of few classes, added in runs: the list of
    // the class added last is kept for the next object of that class.
    int m_LastClassID = -1;
    int m_LastList = kAssetsQueue;
    // Set when RegisterInstanceIDs entered every item in the instance-ID map,
    // with the map's erasure count then: while the count stays the same, each
    // item's object is still what its ID finds, and needs no lookup.
    bool m_ItemsRegistered = false;
    uint64_t m_RegisteredAtErasures = 0;
};

// ---- The single-object adapter ---------------------------------------------------
// One object read from a file: CheckConsistency, then FinishLoad(mode).
void AwakeFromLoadObject(Object& object, int mode);

