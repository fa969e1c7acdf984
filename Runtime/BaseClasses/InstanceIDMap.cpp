#include "Runtime/BaseClasses/InstanceIDMap.h"

#include <atomic>

#include "Runtime/Utilities/dynamic_array.h"

namespace
{
InstanceIDMap* gInstanceIDMap = nullptr;
// Atomic only so that an unlocked main-thread read is no data race; changed
// under the map's lock, so a plain load and store count exactly.
std::atomic<uint64_t> gErasures{0};

void CountErasure()
{
    gErasures.store(gErasures.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
}

uint64_t InstanceIDMapErasureCount()
{
    return gErasures.load(std::memory_order_relaxed);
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
    if (m_Map.erase(instanceID) != 0)
        CountErasure();
}

void InstanceIDMap::ReserveMore(size_t count)
{
    // The rebuild walks the whole table, so markers that fill only a small
    // part of it (a small level reloaded into a table sized for large ones)
    // wait until they are worth the walk, as so few barely lengthen a probe;
    // unless the table would otherwise fill up on the way, as markers count
    // towards its load.
    const size_t buckets = m_Map.bucket_count();
    const size_t markers = ErasedMarkerCount();
    const bool worthTheWalk = markers * kMarkerShareForRebuild >= buckets;
    const bool wouldFill = double(m_Map.size() + markers + count) > double(buckets) * m_Map.max_load_factor();
    if (count > 0 && markers >= count && (worthTheWalk || wouldFill))
        DropErasedMarkers();
    m_Map.resize(m_Map.size() + count);
}

void InstanceIDMap::DropErasedMarkers()
{
    // Emptied at its size and filled again: only live entries go back in.
    struct Entry
    {
        int32_t instanceID;
        Object* object;
    };
    // With nothing live (a level unloaded into an otherwise empty world) the
    // table only needs emptying: no walk to find entries to keep.
    if (m_Map.empty())
    {
        m_Map.clear_no_resize();
        return;
    }
    dynamic_array<Entry> live(kMemDefaultTemp);
    live.reserve(m_Map.size());
    for (const Map::value_type& entry : m_Map)
        live.push_back(Entry{entry.first, entry.second});
    m_Map.clear_no_resize();
    for (const Entry& entry : live)
        m_Map.insert(Map::value_type(entry.instanceID, entry.object));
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
    CountErasure();
}

ObjectMutex& GetInstanceIDMapMutex()
{
    static ObjectMutex mutex;
    return mutex;
}
