// The game's event hub under the embedded runtime: GameEvents.RaiseUnitScored
// over 1, 10 and 100 subscribed listeners against as many direct calls of
// the same handler, in ns per handler and their ratio, with the bytes a
// raise allocates (none); and an add plus a remove of one handler on the
// built-in handler's list against the two uncontended locks they take, with
// the bytes a pair allocates (the two new lists of the add and the remove).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoIncludes.h"

namespace
{
// Handler calls per timed loop, whatever the number of listeners.
const int kHandlerCalls = 100000;
const int kAddRemovePairs = 100000;

MonoMethod* HostMethod(const char* name, int arguments)
{
    GameBenchmarkRuntime();
    return GameBenchmarkMethod("", "EventBenchmarkHost", name, arguments);
}

// The host method's answer (bytes allocated or calls made); -1 when it throws.
int64_t CallCounted(MonoMethod* method, int count)
{
    void* arguments[1] = {&count};
    MonoObject* result = CallGameBenchmarkStatic(method, arguments);
    return result != nullptr ? *static_cast<int64_t*>(mono_object_unbox(result)) : -1;
}

void BM_RaiseUnitScoredAgainstDirectCalls(benchmark::State& state)
{
    const int handlers = int(state.range(0));
    const int raises = kHandlerCalls / handlers;
    MonoMethod* subscribe = HostMethod("Subscribe", 1);
    MonoMethod* raiseMany = HostMethod("RaiseMany", 1);
    MonoMethod* callDirectlyMany = HostMethod("CallDirectlyMany", 1);
    if (subscribe == nullptr || raiseMany == nullptr || callDirectlyMany == nullptr)
    {
        state.SkipWithError("the game's image or the benchmarks' host did not load");
        return;
    }
    if (CallCounted(subscribe, handlers) != handlers)
    {
        state.SkipWithError("a raise did not call each subscribed listener once");
        return;
    }
    // Warm: the first loop compiles what it calls.
    CallCounted(raiseMany, raises);
    CallCounted(callDirectlyMany, raises);
    state.counters["raise_bytes"] = double(CallCounted(raiseMany, raises)) / raises;
    state.counters["direct_bytes"] = double(CallCounted(callDirectlyMany, raises)) / raises;
    benchmark_support::CompareWithReference(
        state, [&] { CallCounted(raiseMany, raises); }, [&] { CallCounted(callDirectlyMany, raises); },
        double(raises) * handlers, 9);
    CallCounted(subscribe, 0);
}
BENCHMARK(BM_RaiseUnitScoredAgainstDirectCalls)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_AddAndRemoveAgainstTwoLocks(benchmark::State& state)
{
    MonoMethod* subscribe = HostMethod("Subscribe", 1);
    MonoMethod* addAndRemove = HostMethod("AddAndRemoveMany", 1);
    MonoMethod* lockTwice = HostMethod("LockTwiceMany", 1);
    // On the built-in handler alone: an add copies the list it extends.
    if (subscribe == nullptr || addAndRemove == nullptr || lockTwice == nullptr || CallCounted(subscribe, 0) != 0 ||
        CallCounted(addAndRemove, 1) < 0)
    {
        state.SkipWithError("the game's image or the benchmarks' host did not load");
        return;
    }
    CallCounted(addAndRemove, kAddRemovePairs);
    CallCounted(lockTwice, kAddRemovePairs);
    state.counters["pair_bytes"] = double(CallCounted(addAndRemove, kAddRemovePairs)) / kAddRemovePairs;
    state.counters["lock_bytes"] = double(CallCounted(lockTwice, kAddRemovePairs)) / kAddRemovePairs;
    benchmark_support::CompareWithReference(
        state, [&] { CallCounted(addAndRemove, kAddRemovePairs); }, [&] { CallCounted(lockTwice, kAddRemovePairs); },
        kAddRemovePairs, 9);
}
BENCHMARK(BM_AddAndRemoveAgainstTwoLocks)->Unit(benchmark::kMillisecond);
} // namespace
