#include "Tests/TestSupport/ManagedHeapCensus.h"

#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/utils/mono-publib.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// A class's counts in the walk's table.
struct ClassSlot
{
    MonoClass* klass = nullptr;
    uint64_t objects = 0;
    uint64_t bytes = 0;
};

// Far more classes than a test or benchmark host loads; a power of two.
constexpr size_t kClassSlots = 1 << 14;

// What the next walk is to gather; set on the main thread before it asks for
// the collection, read inside the collector's stop. The walk allocates
// nothing: another thread may have been stopped inside the C heap holding its
// lock, so the table is made before the collection and probed in place.
struct WalkRequest
{
    bool active = false;
    MonoClass* referredClass = nullptr; // null: count every live object
    std::vector<ClassSlot> slots;
};

WalkRequest g_Request;

// The type's full name, generic arguments and array ranks included, so that
// List<int> and List<string> count apart.
std::string ClassName(MonoClass* klass)
{
    char* name = mono_type_get_name(mono_class_get_type(klass));
    std::string named = name != nullptr ? name : "?";
    mono_free(name);
    return named;
}

// The class's slot, taken on first sight (open addressing). With the table
// full, the last slot's class stands for the rest: counted, never lost.
ClassSlot& SlotOf(MonoClass* klass)
{
    std::vector<ClassSlot>& slots = g_Request.slots;
    size_t at = (reinterpret_cast<uintptr_t>(klass) >> 4) & (kClassSlots - 1);
    for (size_t probes = 0; probes < kClassSlots; ++probes, at = (at + 1) & (kClassSlots - 1))
    {
        if (slots[at].klass == klass)
            return slots[at];
        if (slots[at].klass == nullptr)
        {
            slots[at].klass = klass;
            return slots[at];
        }
    }
    return slots[at];
}

int CountObject(MonoObject*, MonoClass* klass, uintptr_t size, uintptr_t refCount, MonoObject** refs, uintptr_t*,
                void*)
{
    if (g_Request.referredClass == nullptr)
    {
        // An object with many references comes in several calls, its size
        // only with the first.
        if (size == 0)
            return 0;
        ClassSlot& count = SlotOf(klass);
        ++count.objects;
        count.bytes += size;
        return 0;
    }
    // Each reference counts once.
    for (uintptr_t i = 0; i < refCount; ++i)
        if (refs[i] != nullptr && mono_object_get_class(refs[i]) == g_Request.referredClass)
            ++SlotOf(klass).objects;
    return 0;
}

void OnCollectorEvent(MonoProfiler*, MonoProfilerGCEvent event, uint32_t generation, mono_bool)
{
    if (event != MONO_GC_EVENT_PRE_START_WORLD || !g_Request.active ||
        generation != uint32_t(mono_gc_max_generation()))
        return;
    g_Request.active = false;
    mono_gc_walk_heap(0, &CountObject, nullptr);
}

void WalkAfterFullCollection(MonoClass* referredClass)
{
    static const bool installed = [] {
        mono_profiler_set_gc_event_callback(mono_profiler_create(nullptr), &OnCollectorEvent);
        return true;
    }();
    (void)installed;
    g_Request.slots.assign(kClassSlots, ClassSlot());
    g_Request.referredClass = referredClass;
    g_Request.active = true;
    mono_gc_collect(mono_gc_max_generation());
    g_Request.active = false;
}

std::map<std::string, MonoClass*> g_ClassesByName;

std::vector<ManagedClassCount> NamedCounts()
{
    std::map<std::string, ManagedClassCount> byName;
    for (const ClassSlot& count : g_Request.slots)
    {
        if (count.klass == nullptr)
            continue;
        std::string name = ClassName(count.klass);
        g_ClassesByName[name] = count.klass;
        ManagedClassCount& total = byName[name];
        total.name = name;
        total.objects += count.objects;
        total.bytes += count.bytes;
    }
    std::vector<ManagedClassCount> named;
    for (auto& [name, count] : byName)
        named.push_back(count);
    return named;
}
} // namespace

ManagedHeapCensus TakeManagedHeapCensus()
{
    WalkAfterFullCollection(nullptr);
    ManagedHeapCensus census;
    census.classes = NamedCounts();
    for (const ManagedClassCount& count : census.classes)
    {
        census.objects += count.objects;
        census.bytes += count.bytes;
    }
    return census;
}

std::vector<ManagedClassGrowth> ManagedClassesThatGrew(const ManagedHeapCensus& before, const ManagedHeapCensus& after)
{
    std::map<std::string, ManagedClassGrowth> growth;
    for (const ManagedClassCount& count : after.classes)
        growth[count.name] = {count.name, int64_t(count.objects), int64_t(count.bytes)};
    for (const ManagedClassCount& count : before.classes)
    {
        ManagedClassGrowth& grown = growth[count.name];
        grown.name = count.name;
        grown.objects -= int64_t(count.objects);
        grown.bytes -= int64_t(count.bytes);
    }
    std::vector<ManagedClassGrowth> grew;
    for (auto& [name, grown] : growth)
        if (grown.bytes > 0)
            grew.push_back(grown);
    std::sort(grew.begin(), grew.end(), [](const auto& a, const auto& b) { return a.bytes > b.bytes; });
    return grew;
}

std::vector<ManagedClassCount> ManagedReferrersOf(const std::string& className)
{
    auto found = g_ClassesByName.find(className);
    if (found == g_ClassesByName.end())
        return {};
    WalkAfterFullCollection(found->second);
    std::vector<ManagedClassCount> referrers = NamedCounts();
    std::sort(referrers.begin(), referrers.end(), [](const auto& a, const auto& b) { return a.objects > b.objects; });
    return referrers;
}
