#include "Runtime/BaseClasses/InstanceIDMap.h"

namespace
{
InstanceIDMap* gInstanceIDMap = nullptr;
}

InstanceIDMap::InstanceIDMap()
    // The library sizes for items at half load: this many items give exactly
    // the initial bucket count.
    : m_Map(kInitialBuckets / 2 - 1)
{
    m_Map.set_empty_key(kInstanceIDMapEmptyKey);
    m_Map.set_deleted_key(kInstanceIDMapDeletedKey);
    // A level's worth of objects fits the initial table without a rehash, and
    // the table does not shrink between levels only to grow again.
    m_Map.max_load_factor(0.8f);
    m_Map.min_load_factor(0.0f);
}

bool InstanceIDMap::Insert(int32_t instanceID, Object* object)
{
    if (object == nullptr || instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return false;
    return m_Map.insert(Map::value_type(instanceID, object)).second;
}

void InstanceIDMap::Erase(int32_t instanceID)
{
    if (instanceID == kInstanceIDMapEmptyKey || instanceID == kInstanceIDMapDeletedKey)
        return;
    m_Map.erase(instanceID);
}

InstanceIDMap* GetInstanceIDMap()
{
    return gInstanceIDMap;
}

void CreateInstanceIDMapIfNeeded()
{
    if (gInstanceIDMap == nullptr)
        gInstanceIDMap = new InstanceIDMap();
}

void DestroyInstanceIDMap()
{
    delete gInstanceIDMap;
    gInstanceIDMap = nullptr;
}

ObjectMutex& GetInstanceIDMapMutex()
{
    static ObjectMutex mutex;
    return mutex;
}
