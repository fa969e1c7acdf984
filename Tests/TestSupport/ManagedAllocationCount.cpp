/*
 * Tallies managed allocations per class through a profiler callback, then turns the tally into a
 * list sorted by bytes. The callback and the reader share one table under a mutex, keyed by class
 * pointer so that recording needs no name lookup. Names are resolved only when the counts are
 * taken.
 */
#include "Tests/TestSupport/ManagedAllocationCount.h"

#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>
#include <mono/utils/mono-publib.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
// Allocations come from every attached thread.
std::mutex g_Mutex;
std::unordered_map<MonoClass*, ManagedClassCount> g_Counts;

void OnAllocation(MonoProfiler*, MonoObject* object)
{
    MonoClass* klass = mono_object_get_class(object);
    const unsigned size = mono_object_get_size(object);
    std::lock_guard<std::mutex> lock(g_Mutex);
    ManagedClassCount& count = g_Counts[klass];
    ++count.objects;
    count.bytes += size;
}
} // namespace

bool StartCountingManagedAllocations()
{
    if (!mono_profiler_enable_allocations())
        return false;
    mono_profiler_set_gc_allocation_callback(mono_profiler_create(nullptr), &OnAllocation);
    return true;
}

std::vector<ManagedClassCount> TakeManagedAllocationCounts()
{
    // Swapping with an empty table both takes the counts and starts the next period from zero. The
    // lock covers only the swap, so allocating threads don't wait for the naming and sorting.
    std::unordered_map<MonoClass*, ManagedClassCount> counts;
    {
        std::lock_guard<std::mutex> lock(g_Mutex);
        counts.swap(g_Counts);
    }
    std::map<std::string, ManagedClassCount> byName;
    for (auto& [klass, count] : counts)
    {
        char* name = mono_type_get_name(mono_class_get_type(klass));
        // Distinct classes can share a name and are then summed: 3 objects of 72 bytes in all and
        // 2 of 48 give one row of 5 and 120.
        ManagedClassCount& total = byName[name != nullptr ? name : "?"];
        total.name = name != nullptr ? name : "?";
        mono_free(name);
        total.objects += count.objects;
        total.bytes += count.bytes;
    }
    std::vector<ManagedClassCount> sorted;
    for (auto& [name, count] : byName)
        sorted.push_back(count);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    return sorted;
}
