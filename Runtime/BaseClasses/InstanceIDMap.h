#pragma once
// The one process-wide map from instance ID to live object, and its lock.
// The main thread looks objects up without locking: the loading thread never
// inserts (its objects are registered when the main thread integrates them).

#include <cstddef>
#include <cstdint>

#include <sparsehash/dense_hash_map>

#include "Runtime/BaseClasses/ObjectMutex.h"

class Object;

enum : int32_t
{
    kInstanceIDMapEmptyKey = -1,
    kInstanceIDMapDeletedKey = -2,
};

// Instance IDs are even and handed out in runs (file-bound IDs upwards,
// run-time IDs downwards), and the same runs are erased and inserted again
// when a file is reloaded. Taken as their own hash they fill long runs of
// neighbouring buckets, and an insert into a run of erased buckets probes to
// its end. So runs of 64 IDs keep neighbouring buckets (a run is 16 cache
// lines read one after the other, as a file's objects are registered and
// looked up in ID order) while the runs themselves are spread over the table;
// a probe through a run of erased buckets stays inside lines it already read.
struct InstanceIDHash
{
    static constexpr int kRunBits = 6;
    size_t operator()(int32_t instanceID) const
    {
        const uint32_t id = static_cast<uint32_t>(instanceID) >> 1;
        const uint32_t run = (id >> kRunBits) * 0x9E3779B1u;
        return ((run ^ (run >> 15)) << kRunBits) | (id & ((1u << kRunBits) - 1));
    }
};

class InstanceIDMap
{
public:
    using Map = google::dense_hash_map<int32_t, Object*, InstanceIDHash>;
    using const_iterator = Map::const_iterator;

    static constexpr size_t kInitialBuckets = 131072;
    // Markers are dropped once they fill this fraction (1/n) of the table.
    static constexpr size_t kMarkerShareForRebuild = 4;

    InstanceIDMap();

    // Keeps an existing entry; refuses the reserved keys and null objects.
    bool Insert(int32_t instanceID, Object* object);
    void Erase(int32_t instanceID);
    Object* Find(int32_t instanceID) const
    {
        const_iterator found = m_Map.find(instanceID);
        return found != m_Map.end() ? found->second : nullptr;
    }

    // Room for this many more objects without a rehash on the way. Erased
    // entries leave markers that every insert probes past until the table is
    // rebuilt, and a level's objects are erased and inserted again in bulk:
    // when at least as many markers as coming objects have piled up, they go
    // first, once they also fill a quarter of the table.
    void ReserveMore(size_t count);
    size_t Size() const { return m_Map.size(); }
    size_t BucketCount() const { return m_Map.bucket_count(); }
    // Buckets still marked erased. The table's own count: an insert that
    // lands on a marker takes it back, and a rehash of the table's own drops
    // them all, so erasures alone would overstate it whenever IDs come back.
    size_t ErasedMarkerCount() const
    {
        const_iterator end = m_Map.end();
        return end.ht->nonempty_bucket_count() - m_Map.size();
    }
    const_iterator begin() const { return m_Map.begin(); }
    const_iterator end() const { return m_Map.end(); }

private:
    void DropErasedMarkers();

    Map m_Map;
};

// Raised by every entry erased from the map and by the map's destruction:
// while it stays the same, an object seen in the map is still there under the
// same ID (an insert never replaces an entry). Changed under the map's lock.
uint64_t InstanceIDMapErasureCount();

// Null until the first InitializeAllClasses; freed by CleanupAllClasses.
InstanceIDMap* GetInstanceIDMap();
void CreateInstanceIDMapIfNeeded();
void DestroyInstanceIDMap();
ObjectMutex& GetInstanceIDMapMutex();
