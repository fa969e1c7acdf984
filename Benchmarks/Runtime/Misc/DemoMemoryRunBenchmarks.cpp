// 20,000 frames of the demo's first level as the player runs them (see
// DemoPlayerSession.h), and more until 190 s have passed, with the resident
// memory sampled against its owners:
// the engine's allocators (live bytes, the threads' temporary stacks left
// out) and the managed heap (its size and the bytes in use, by the runtime's
// own counters). Growth is taken from the first sample past 40 s to the last
// within the next 150 s ("window_s"): "rss_growth_mb" should be under 1, or
// be accounted for by "engine_growth_mb" and "managed_heap_growth_mb". A full
// collection before the first frame and after the last tells garbage the
// collector has not yet reached from objects still alive: the managed bytes in
// use after each ("managed_live_before_mb", "managed_live_after_mb"). The live
// objects are also counted by class at the settling time and after the last
// frame, and the classes that grew between are printed with who holds them:
// the owner of any growth by name. The collector's own counts over the window
// ("minor_collections", "major_collections", the latter with the one the
// census at the settling time asks for) tell its policy: the heap grows
// between full collections by what the minor ones promote, and keeps its
// sections after. With OVANA_COUNT_MANAGED_ALLOCATIONS set, the allocations
// over the window are printed by class, a frame (a slower run: not for
// figures).
#include <benchmark/benchmark.h>

#include <mono/metadata/mono-gc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "Benchmarks/Runtime/Misc/DemoPlayerSession.h"
#include "Tests/TestSupport/ManagedAllocationCount.h"
#include "Tests/TestSupport/ManagedHeapCensus.h"

namespace
{
const int kFrames = 20000;
const int kFramesPerSample = 250;
const double kSettleSeconds = 40.0;
const double kWindowSeconds = 150.0;

struct MemorySample
{
    double seconds;
    double residentMB;
    double engineMB;
    double managedHeapMB;
    double managedUsedMB;
    int minorCollections;
    int majorCollections;
};

double ResidentMB()
{
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0.0;
    const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
    std::fclose(statm);
    return read ? double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0.0;
}

double EngineLiveMB()
{
    MemoryManager& memory = GetMemoryManager();
    double bytes = 0.0;
    for (int i = 0; i < memory.GetAllocatorCount(); ++i)
        if (memory.GetAllocatorAt(i) != &memory.GetTempAllocator())
            bytes += double(memory.GetAllocatorAt(i)->GetAllocatedMemorySize());
    return bytes / (1024.0 * 1024.0);
}

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void PrintGrowth(const ManagedHeapCensus& settled, const ManagedHeapCensus& last)
{
    std::printf("live managed objects after a full collection: %llu (%.3f MB) at the settling time, %llu (%.3f MB) "
                "after the last frame\n",
                (unsigned long long)settled.objects, double(settled.bytes) / (1024.0 * 1024.0),
                (unsigned long long)last.objects, double(last.bytes) / (1024.0 * 1024.0));
    const std::vector<ManagedClassGrowth> grew = ManagedClassesThatGrew(settled, last);
    const size_t shown = std::min<size_t>(grew.size(), 12);
    for (size_t i = 0; i < shown; ++i)
    {
        std::printf("  grew %+9lld bytes %+7lld objects  %s\n", (long long)grew[i].bytes, (long long)grew[i].objects,
                    grew[i].name.c_str());
        // The holders of the three largest.
        if (i < 3)
        {
            const std::vector<ManagedClassCount> holders = ManagedReferrersOf(grew[i].name);
            for (size_t h = 0; h < std::min<size_t>(holders.size(), 4); ++h)
                std::printf("      held %7llu times by %s\n", (unsigned long long)holders[h].objects,
                            holders[h].name.c_str());
        }
    }
    std::fflush(stdout);
}

void PrintAllocations(const std::vector<ManagedClassCount>& allocated, double frames)
{
    uint64_t bytes = 0;
    for (const ManagedClassCount& count : allocated)
        bytes += count.bytes;
    std::printf("managed allocations over the window: %.1f bytes a frame\n", double(bytes) / frames);
    for (size_t i = 0; i < std::min<size_t>(allocated.size(), 12); ++i)
        std::printf("  %9.1f bytes %7.3f objects a frame  %s\n", double(allocated[i].bytes) / frames,
                    double(allocated[i].objects) / frames, allocated[i].name.c_str());
    std::fflush(stdout);
}

MemorySample Sample(double start)
{
    return {Now() - start, ResidentMB(), EngineLiveMB(), double(mono_gc_get_heap_size()) / (1024.0 * 1024.0),
            double(mono_gc_get_used_size()) / (1024.0 * 1024.0), mono_gc_collection_count(0),
            mono_gc_collection_count(mono_gc_max_generation())};
}

void BM_DemoLevelMemoryOver20000Frames(benchmark::State& state)
{
    const bool countAllocations = std::getenv("OVANA_COUNT_MANAGED_ALLOCATIONS") != nullptr;
    if (countAllocations && !StartCountingManagedAllocations())
    {
        state.SkipWithError("the runtime does not report allocations");
        return;
    }
    DemoPlayerSession session;
    if (!session.Start(state, OVANA_DEMO_DATA_FOLDER))
        return;
    mono_gc_collect(mono_gc_max_generation());
    const double liveBefore = double(mono_gc_get_used_size()) / (1024.0 * 1024.0);
    std::vector<MemorySample> samples;
    ManagedHeapCensus settledCensus;
    int settledFrame = 0;
    int lastFrame = 0;
    for (auto _ : state)
    {
        const double start = Now();
        samples.push_back(Sample(start));
        // At least the frames, and on until the window past the settling
        // time is covered, however fast the frames run.
        int frame = 0;
        bool censusTaken = false;
        while (frame < kFrames || samples.back().seconds < kSettleSeconds + kWindowSeconds)
        {
            DemoPlayerSession::Frame();
            if (++frame % kFramesPerSample == 0)
                samples.push_back(Sample(start));
            if (!censusTaken && samples.back().seconds >= kSettleSeconds)
            {
                settledCensus = TakeManagedHeapCensus();
                censusTaken = true;
                settledFrame = frame;
                TakeManagedAllocationCounts();
            }
        }
        state.counters["frames"] = double(frame);
        lastFrame = frame;
    }
    // A run shorter than the settling time is judged over its second half.
    const double settle = std::min(kSettleSeconds, samples.back().seconds / 2.0);
    size_t first = 0;
    while (first + 1 < samples.size() && samples[first].seconds < settle)
        ++first;
    size_t last = first;
    while (last + 1 < samples.size() && samples[last + 1].seconds <= samples[first].seconds + kWindowSeconds)
        ++last;
    if (countAllocations)
        PrintAllocations(TakeManagedAllocationCounts(), double(std::max(1, lastFrame - settledFrame)));
    PrintGrowth(settledCensus, TakeManagedHeapCensus());
    const double liveAfter = double(mono_gc_get_used_size()) / (1024.0 * 1024.0);
    const MemorySample& from = samples[first];
    const MemorySample& to = samples[last];
    state.counters["seconds"] = samples.back().seconds;
    state.counters["window_from_s"] = from.seconds;
    state.counters["window_s"] = to.seconds - from.seconds;
    state.counters["rss_start_mb"] = samples.front().residentMB;
    state.counters["rss_from_mb"] = from.residentMB;
    state.counters["rss_growth_mb"] = to.residentMB - from.residentMB;
    state.counters["engine_growth_mb"] = to.engineMB - from.engineMB;
    state.counters["managed_heap_growth_mb"] = to.managedHeapMB - from.managedHeapMB;
    state.counters["minor_collections"] = to.minorCollections - from.minorCollections;
    state.counters["major_collections"] = to.majorCollections - from.majorCollections;
    state.counters["managed_heap_from_mb"] = from.managedHeapMB;
    state.counters["managed_used_from_mb"] = from.managedUsedMB;
    state.counters["managed_used_to_mb"] = to.managedUsedMB;
    state.counters["managed_live_before_mb"] = liveBefore;
    state.counters["managed_live_after_mb"] = liveAfter;
}
BENCHMARK(BM_DemoLevelMemoryOver20000Frames)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
} // namespace
