#pragma once
// What the game's benchmarks that run a test scene in the player share (see
// DemoPlayerSession.h): the level started on a Data folder of the game with
// that scene, and calls into the scene's host, a class of the test scenes'
// probe image with static methods.

#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Runtime/Misc/DemoPlayerSession.h"
#include "Runtime/Mono/MonoIncludes.h"

// The host class's static method of that name taking count arguments,
// called; null when it is missing or throws (the exception logged), and for
// a method that returns nothing.
MonoObject* CallGamePlayerHost(const char* hostClass, const char* name, void** arguments = nullptr, int count = 0);

// A boxed answer of the host, or otherwise when there is none.
template <class T>
T GamePlayerHostAnswer(MonoObject* boxed, T otherwise)
{
    return boxed != nullptr ? *static_cast<T*>(mono_object_unbox(boxed)) : otherwise;
}

// The session started on the Data folder and its frames run until the
// host's "Ready" answers true; false, with the benchmark skipped, when the
// player does not start or the host has not woken within mostFrames.
bool StartGamePlayerLevel(DemoPlayerSession& session, benchmark::State& state, const char* dataFolder,
                          const char* hostClass, int mostFrames = 300);

// Two of the host's batch loops against each other in the player as it runs
// the scene, each taking count and answering the managed bytes it
// allocated (-1 when it failed).
struct GamePlayerBatches
{
    const char* hostClass;
    const char* ours;
    const char* reference;
    int count;
    // The units a batch holds, as the timing and the bytes are reported
    // (the frames a batch runs; 1 when reported a batch).
    double unitsPerBatch;
    // The counters' unit: "ms_per_<unit>", "reference_ms_per_<unit>",
    // "gc_bytes_per_<unit>", "reference_gc_bytes_per_<unit>".
    const char* unit;
};

// The level started on the Data folder, a first batch of each outside the
// timing (lookups fill their caches), then the two timed in the same run
// ("ours_ns", "reference_ns", their "ratio") with the counters above, and a
// last frame. Skipped when the level does not start, when a batch failed
// ("a batch failed (its exception is logged)") or when check, called after
// the timing, answers an error text.
void CompareGamePlayerBatches(benchmark::State& state, const char* dataFolder, const GamePlayerBatches& batches,
                              const char* (*check)() = nullptr);

// The monotonic clock in seconds: the device draws on worker threads, so
// the player's frames are timed on the wall.
double GamePlayerWallSeconds();

double GamePlayerMedian(std::vector<double> values);
