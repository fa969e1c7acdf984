#pragma once
// Live managed objects counted by class after a full collection, to name what
// grows between two points of a long run. The walk runs inside the collector's
// own stop of the world (just before it restarts), the only time the heap can
// be walked: the collector's profiler event, installed once by the first
// census. For test and benchmark hosts only.

#include <cstdint>
#include <string>
#include <vector>

struct ManagedClassCount
{
    std::string name; // "Namespace.Class", arrays as the runtime names them
    uint64_t objects = 0;
    uint64_t bytes = 0;
};

struct ManagedHeapCensus
{
    std::vector<ManagedClassCount> classes; // by name
    uint64_t objects = 0;
    uint64_t bytes = 0;
};

// A full collection and a count of what survived it.
ManagedHeapCensus TakeManagedHeapCensus();

struct ManagedClassGrowth
{
    std::string name;
    int64_t objects = 0;
    int64_t bytes = 0;
};

// The classes whose bytes grew from `before` to `after`, most first.
std::vector<ManagedClassGrowth> ManagedClassesThatGrew(const ManagedHeapCensus& before,
                                                       const ManagedHeapCensus& after);

// Who holds the live objects of `className`: the classes of the objects that
// refer to them, with the number of such references, most first (from a
// census-time walk after a full collection).
std::vector<ManagedClassCount> ManagedReferrersOf(const std::string& className);
