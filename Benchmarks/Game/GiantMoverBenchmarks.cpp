// The giant mover's frame on a chain of 30 segments, through its own
// Update (the path step, the steering with no touch, the facing and the
// grid cell), against the bare curve calls such a frame makes, in the same
// run; "gc_bytes_per_frame" is the managed heap bytes the mover's frames
// allocated (expected 0).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
const int kFrames = 1000;
double gClock = 0.0;
double Clock()
{
    return gClock;
}

template <class T>
T& ManagerInSlot(int slot, int classID)
{
    T* manager = static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
    manager->Reset();
    SetManagerPtrInContext(slot, manager);
    return *manager;
}

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {"MoverBenchmarkHost", "GiantMover", "LevelSegment", "WaypointPath",
                                     "SpeedBlender", "SpawnPointGrid"}});
        InstallFunctionClock(&Clock);
        ManagerInSlot<TimeManager>(kTimeManager, kTimeManagerClassID).ResetTime();
        ManagerInSlot<DelayedCallManager>(kDelayedCallManager, kDelayedCallManagerClassID);
        MonoBehaviour* made = MakeGameBenchmarkHost("MoverBenchmarkHost");
        GetDelayedCallManager().Update(kRunStartupFrame);
        GetBehaviourManager().Update();
        gClock += 0.02;
        GetTimeManager().Update();
        return made;
    }();
    return host;
}

// The host's method with the count (none for -1); null when it is missing
// or throws, and for a method that returns nothing.
MonoObject* Call(MonoBehaviour& host, const char* name, int count, bool* ran = nullptr)
{
    MonoMethod* method = GameBenchmarkMethod("", "MoverBenchmarkHost", name, count >= 0 ? 1 : 0);
    if (ran != nullptr)
        *ran = false;
    if (method == nullptr)
        return nullptr;
    void* arguments[1] = {&count};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, host.GetInstance(), count >= 0 ? arguments : nullptr, &thrown);
    if (thrown != nullptr)
        LogScriptingException(thrown, 0, "");
    if (ran != nullptr)
        *ran = thrown == nullptr;
    return thrown == nullptr ? result : nullptr;
}

void BM_MoverFrameOnThirtySegmentsAgainstItsCurveCalls(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    bool made = false;
    if (host != nullptr)
        Call(*host, "MakeChain", -1, &made);
    if (!made)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    MonoObject* walking = Call(*host, "MoverFrames", kFrames);
    if (walking == nullptr || !*static_cast<bool*>(mono_object_unbox(walking)))
    {
        state.SkipWithError("the mover's frames threw or left their segment");
        return;
    }
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "MoverFrames", kFrames); }, [&] { Call(*host, "CurveCalls", kFrames); }, kFrames);
    Call(*host, "MoverFrames", kFrames);
    MonoObject* bytes = Call(*host, "LastAllocated", -1);
    state.counters["gc_bytes_per_frame"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) / kFrames : -1.0;
}
BENCHMARK(BM_MoverFrameOnThirtySegmentsAgainstItsCurveCalls)->Unit(benchmark::kMicrosecond);
} // namespace
