// The random sound player: 10^3 RandomSoundPlayer.Play calls a frame over
// eight assets, each taking the whole way (pick an asset, read its clip's
// name, record its start, play it through the AudioPlayer with the asset's
// settings), against 10^3 bare AudioSource.Play calls, in the same run; and
// the bytes a frame of each allocates.
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
const int kPlaysPerFrame = 1000;
double gClock = 0.0;
double Clock()
{
    return gClock;
}

MonoBehaviour* MakeHost()
{
    // The players are added and the assets made by class at run time, through their script assets.
    GameBenchmarkRuntime({true, {"SoundBenchmarkHost", "AudioPlayer", "RandomSoundPlayer", "AudioAsset"}});
    static bool clockInstalled = [] {
        InstallFunctionClock(&Clock);
        TimeManager* time = static_cast<TimeManager*>(
            CreateObjectFromClassID(kTimeManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
        time->Reset();
        SetManagerPtrInContext(kTimeManager, time);
        time->ResetTime();
        return true;
    }();
    (void)clockInstalled;
    return MakeGameBenchmarkHost("SoundBenchmarkHost");
}

bool Call(MonoBehaviour& host, const char* name, int* argument, MonoObject** result = nullptr)
{
    MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(host.GetInstance()), name,
                                                         argument != nullptr ? 1 : 0);
    if (method == nullptr)
        return false;
    void* arguments[1] = {argument};
    MonoObject* thrown = nullptr;
    MonoObject* value = mono_runtime_invoke(method, host.GetInstance(), argument != nullptr ? arguments : nullptr,
                                            &thrown);
    if (result != nullptr)
        *result = value;
    return thrown == nullptr;
}

int64_t LastAllocated(MonoBehaviour& host)
{
    MonoObject* bytes = nullptr;
    return Call(host, "LastAllocated", nullptr, &bytes) && bytes != nullptr
               ? *static_cast<int64_t*>(mono_object_unbox(bytes))
               : -1;
}

// One frame of plays, the game clock a frame on.
void Frame(MonoBehaviour& host, const char* plays)
{
    int count = kPlaysPerFrame;
    Call(host, plays, &count);
    gClock += 0.02;
    GetTimeManager().Update();
}

void BM_RandomSoundPlayerAgainstAudioSourcePlay(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    MonoObject* made = nullptr;
    int count = kPlaysPerFrame;
    if (host == nullptr || host->GetInstance() == nullptr || !Call(*host, "Make", nullptr, &made) ||
        made == nullptr || !*static_cast<bool*>(mono_object_unbox(made)) || !Call(*host, "PlayRandom", &count) ||
        !Call(*host, "PlayBare", &count))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a clip could not be made");
        return;
    }
    Frame(*host, "PlayRandom");
    const int64_t randomBytes = LastAllocated(*host);
    Frame(*host, "PlayBare");
    const int64_t bareBytes = LastAllocated(*host);
    benchmark_support::CompareWithReference(
        state, [&] { Frame(*host, "PlayRandom"); }, [&] { Frame(*host, "PlayBare"); }, 1.0, 9);
    state.counters["random_bytes_per_frame"] = double(randomBytes);
    state.counters["bare_bytes_per_frame"] = double(bareBytes);
}
BENCHMARK(BM_RandomSoundPlayerAgainstAudioSourcePlay)->Unit(benchmark::kMillisecond);
} // namespace
