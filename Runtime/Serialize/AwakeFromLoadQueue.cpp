// Sections: list choice; filling and registering; awaking; script order.
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ScriptingHost.h"

namespace
{
// The object an entry stands for now: one destroyed since it was queued is gone.
Object* ResolveItem(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (Object* object = Object::IDToPointer(instanceID))
        return object;
    return LoadObjectFromPersistentManager(instanceID);
}

int ScriptExecutionOrderOf(int32_t instanceID)
{
    Object* object = ResolveItem(instanceID);
    if (object == nullptr || !Object::IsDerivedFromClassID(object->GetClassIDVirtual(), kMonoBehaviourClassID))
        return 0;
    return GetScriptingHost().GetScriptExecutionOrder(*object);
}
}

// ---- List choice ----------------------------------------------------------------------
namespace
{
// Tested in order; the first that matches decides. Anything else is an asset.
struct QueueRule
{
    int classID;
    bool orDerived;
    int list;
};
const QueueRule kQueueRules[] = {
    {kMonoBehaviourClassID, false, LoadedObjectQueue::kScriptComponentQueue},
    {kUnregisteredClassID, false, LoadedObjectQueue::kUnregisteredClassQueue},
    {kRigidbodyClassID, false, LoadedObjectQueue::kRigidbodyQueue},
    {kGameObjectClassID, false, LoadedObjectQueue::kGameObjectAndComponentQueue},
    {kComponentClassID, true, LoadedObjectQueue::kGameObjectAndComponentQueue},
    {kGameManagerClassID, true, LoadedObjectQueue::kManagersQueue},
};
}

int LoadedObjectQueue::DetermineQueueIndex(int classID)
{
    for (const QueueRule& rule : kQueueRules)
    {
        if (classID == rule.classID || (rule.orDerived && Object::IsDerivedFromClassID(classID, rule.classID)))
            return rule.list;
    }
    return kAssetsQueue;
}

// ---- Filling and registering ---------------------------------------------------------
LoadedObjectQueue::LoadedObjectQueue() {}

LoadedObjectQueue::~LoadedObjectQueue() {}

void LoadedObjectQueue::Add(Object& object)
{
    Add(object, object.GetInstanceID(), object.GetClassIDVirtual());
}

void LoadedObjectQueue::AddSlow(Object& object, int32_t instanceID, int classID)
{
    if (classID != m_LastClassID)
    {
        m_LastList = DetermineQueueIndex(classID);
        m_LastClassID = classID;
    }
    m_Queues[m_LastList].push_back(Item{&object, instanceID, classID});
    m_ItemsRegistered = false;
}

void LoadedObjectQueue::Reserve(size_t count)
{
    for (int list = kAssetsQueue; list < kQueueCount; ++list)
        m_Queues[list].reserve(count);
}

void LoadedObjectQueue::RegisterInstanceIDs()
{
    LockObjectCreation();
    // A whole file's objects go in at once: the map grows once for all of them.
    InstanceIDMap* map = GetInstanceIDMap();
    if (map != nullptr)
    {
        size_t count = 0;
        for (int list = 0; list < kQueueCount; ++list)
            count += m_Queues[list].size();
        map->ReserveMore(count);
    }
    // Each object under the ID it had when added (it cannot have changed
    // since: nothing gives a queued object a new ID), so the objects
    // themselves, far more than the cache holds, are not touched here.
    bool allRegistered = map != nullptr;
    for (int list = 0; list < kQueueCount && map != nullptr; ++list)
    {
        for (const Item& item : m_Queues[list])
            allRegistered = map->Insert(item.instanceID, item.object) && allRegistered;
    }
    m_ItemsRegistered = allRegistered;
    m_RegisteredAtErasures = InstanceIDMapErasureCount();
    UnlockObjectCreation();
}

void LoadedObjectQueue::Clear(int list)
{
    m_Queues[list].free_and_clear();
}

// ---- Awaking ---------------------------------------------------------------------------
namespace
{
// Each pass touches every object once, and a level's objects are far more than
// the cache holds: the object a few items ahead is fetched meanwhile. Only a
// hint, harmless for an object destroyed since.
void FetchAhead(const dynamic_array<LoadedObjectQueue::Item>& items, size_t index)
{
    const size_t kAhead = 8;
    if (index + kAhead < items.size())
        __builtin_prefetch(items[index + kAhead].object);
}
}

Object* LoadedObjectQueue::Resolve(const Item& item) const
{
    if (m_ItemsRegistered && item.instanceID != 0 && InstanceIDMapErasureCount() == m_RegisteredAtErasures)
        return item.object;
    return ResolveItem(item.instanceID);
}

void LoadedObjectQueue::AwakeItems(int list, int mode)
{
    // By index: an awake call may queue nothing here, but may destroy queued objects.
    dynamic_array<Item>& items = m_Queues[list];
    for (size_t i = 0; i < items.size(); ++i)
    {
        FetchAhead(items, i);
        if (Object* object = Resolve(items[i]))
            object->FinishLoad(mode);
    }
}

void LoadedObjectQueue::CheckItems(int list)
{
    // By index, as AwakeItems: a repair may load or destroy queued objects.
    dynamic_array<Item>& items = m_Queues[list];
    for (size_t i = 0; i < items.size(); ++i)
    {
        FetchAhead(items, i);
        if (Object* object = Resolve(items[i]))
            object->CheckConsistency();
    }
}

void LoadedObjectQueue::SortByInstanceID(int list)
{
    dynamic_array<Item>& items = m_Queues[list];
    const auto byInstanceID = [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; };
    // A file's objects usually arrive in instance-ID order already.
    if (!std::is_sorted(items.begin(), items.end(), byInstanceID))
        std::sort(items.begin(), items.end(), byInstanceID);
}

void LoadedObjectQueue::AwakeOneQueue(int list, int mode)
{
    SortByInstanceID(list);
    CheckItems(list);
    AwakeItems(list, mode);
}

void LoadedObjectQueue::AwakeAll(int mode)
{
    // Every object is repaired before any wakes: an awake call may follow a
    // link into another list (a game object's components, a transform's
    // children) and must find it whole.
    for (int list = 0; list < kQueueCount; ++list)
    {
        SortByInstanceID(list);
        CheckItems(list);
    }
    for (int list = 0; list < kQueueCount; ++list)
        AwakeItems(list, mode);
}

void LoadedObjectQueue::AwakeAllForActivation(int mode)
{
    dynamic_array<Item>& scripts = m_Queues[kScriptComponentQueue];
    if (scripts.size() > 1)
    {
        struct Keyed
        {
            int order;
            Item item;
        };
        dynamic_array<Keyed> keyed(kMemDefaultTemp);
        keyed.reserve(scripts.size());
        for (const Item& item : scripts)
            keyed.push_back(Keyed{ScriptExecutionOrderOf(item.instanceID), item});
        // Among equal orders the greater instance ID first: run-time IDs fall
        // with each new object, so the earlier made wakes first.
        std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            if (a.order != b.order)
                return a.order < b.order;
            return a.item.instanceID > b.item.instanceID;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            scripts[i] = keyed[i].item;
    }
    for (int list = 0; list < kQueueCount; ++list)
        AwakeItems(list, mode);
}

void AwakeFromLoadObject(Object& object, int mode)
{
    object.CheckConsistency();
    object.FinishLoad(mode);
}
