// A script filter's block as the kit's mixer runs it (the block copied into
// the filter array, "OnAudioFilterRead" called, copied out) against the same
// method called on the main thread through ScriptingInvocation with the
// array ready; and GetData of 10^6 samples of a 16-bit clip against a plain
// loop that turns 10^6 16-bit values into floats.
#include <benchmark/benchmark.h>

#include <vector>

#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "DataTools/AudioClipWriter/AudioClipEncoder.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/AudioRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/GameCodeRegistration.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Misc/MiscRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoModule.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/Backend/ScriptingInvocation.h"

namespace
{
// Starts the managed runtime and the audio manager once, then measures two paths between scripts
// and audio data. Runtime and HalvingFilter build their objects on first use and keep them for the
// life of the process, so either benchmark may run first or be entered repeatedly. The filter
// benchmark pits the mixer's callback against a direct call of the same method on the same
// instance; the other pits AudioClip::GetData against PlainConversion.
const unsigned int kBlockFrames = 1024;
const int kChannels = 2;

MonoManager& Runtime()
{
    // A function-local static runs the lambda on the first call; later calls return the same
    // manager.
    static MonoManager* manager = [] {
        BenchmarkManagedRuntimeOptions options;
        // Joins the class tables into one list, since the runtime takes its classes from the
        // options at start.
        for (const auto& table : {ClassEntries(kInputEntries, kInputEntryCount),
                                  ClassEntries(kGameCodeEntries, kGameCodeEntryCount),
                                  ClassEntries(kMiscEntries, kMiscEntryCount), ClassEntries(kMonoEntries, kMonoEntryCount),
                                  ClassEntries(kAudioEntries, kAudioEntryCount)})
            options.classes.insert(options.classes.end(), table.begin(), table.end());
        options.callClassInitializers = true;
        options.installScriptingHost = true;
        MonoManager* mono = StartBenchmarkManagedRuntime(options);
        // The script services go in before the AudioManager exists, and the manager is in its
        // context slot before FinishLoad runs.
        SetAudioScriptServices(&GetAudioCustomFilterServices());
        AudioManager* audio = static_cast<AudioManager*>(
            CreateObjectFromClassID(kAudioManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
        SetManagerPtrInContext(kAudioManager, audio);
        audio->FinishLoad(0);
        return mono;
    }();
    return *manager;
}

MonoBehaviour& HalvingFilter()
{
    static MonoBehaviour* behaviour = [] {
        // Calling Runtime here starts everything the filter needs, so a caller need not do it
        // first.
        MonoClass* klass = Runtime().FindClass("OvanaTests", "HalvingFilter");
        MonoScript* script = Runtime().GetScriptForClass(klass);
        // A class that already has a MonoScript keeps it; a new one is made only when the lookup
        // returns null.
        if (script == nullptr)
            script = CreateMonoScriptForClass(klass);
        GameObject* gameObject = static_cast<GameObject*>(
            CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
        gameObject->Reset();
        MonoBehaviour* made = static_cast<MonoBehaviour*>(
            CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
        made->Reset();
        // The script is set before the component is added and activated, so the behaviour already
        // knows its class when it wakes.
        made->SetScript(PPtr<MonoScript>(script));
        gameObject->AddComponentInternal(made);
        gameObject->Activate();
        return made;
    }();
    return *behaviour;
}

void BM_FilterBlockAgainstInvocation(benchmark::State& state)
{
    MonoBehaviour& behaviour = HalvingFilter();
    AudioKit::DSP* dsp = static_cast<AudioKit::DSP*>(behaviour.GetAudioCustomFilterDSP());
    AudioScriptBuffers* buffers = GetAudioManager().GetScriptBuffers();
    // Both pointers are used without further checks below, so a missing one ends the benchmark
    // with an error.
    if (dsp == nullptr || buffers == nullptr)
    {
        state.SkipWithError("the filter has no unit");
        return;
    }
    // 1024 frames of 2 interleaved channels make 2048 floats. The filter array is asked for at the
    // same size.
    std::vector<float> in(kBlockFrames * kChannels, 0.5f), out(in.size());
    MonoArray* array = static_cast<MonoArray*>(buffers->GetFilterArray(in.size()));
    const MethodHandle* method = behaviour.GetMethod(kOnAudioFilterRead);
    MonoObject* instance = behaviour.GetInstance();
    benchmark_support::CompareWithReference(
        state,
        [&] {
            AudioCustomFilter::ReadCallback(dsp, in.data(), out.data(), kBlockFrames, kChannels, kChannels);
            benchmark::DoNotOptimize(out.data());
        },
        [&] {
            // The invocation is built anew in each call, so its setup counts as part of the
            // reference. The arguments go in the method's order, samples and then channel count.
            ScriptingInvocation invocation(method);
            invocation.object = instance;
            invocation.arguments.AddArray(array);
            invocation.arguments.AddInt(kChannels);
            invocation.Invoke();
            benchmark::DoNotOptimize(buffers->FilterData());
        });
}
BENCHMARK(BM_FilterBlockAgainstInvocation);

// Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1. The output must already
// be at least as long as the input; nothing is resized here.
OVANA_BENCHMARK_SCALAR_FUNCTION
void PlainConversion(const std::vector<int16_t>& values, std::vector<float>& out)
{
    OVANA_BENCHMARK_SCALAR_LOOP
    for (size_t i = 0; i < values.size(); ++i)
        out[i] = float(values[i]) / 32768.0f;
}

void BM_GetDataOfAMillion16BitSamples(benchmark::State& state)
{
    // Called for its effect: the audio classes must be registered before the clip below is
    // created.
    Runtime();
    const int count = 1000000;
    // Encoding a million samples is slow setup, so the loaded clip is kept for later entries.
    static AudioClip* clip = [] {
        AudioClip* made = static_cast<AudioClip*>(
            CreateObjectFromClassID(kAudioClipClassID, 0, kMemBaseObject, kCreateAndRegister));
        // The encoded bytes and their type are both set before FinishLoad, which loads the sound
        // from them.
        made->SetAudioData(EncodeClip(ClipEncoding::kWAV, MakeSineWave(440.0f, 44100, count, 0.5f), 44100));
        made->SetType(AudioKit::kTypeWAV);
        made->FinishLoad(0);
        return made;
    }();
    // A clip of another length would make the two sides convert different amounts, and the
    // per-sample figures would not compare.
    if (clip->GetSampleCount() != uint32_t(count))
    {
        state.SkipWithError("the clip did not load");
        return;
    }
    std::vector<float> data(count), plain(count);
    std::vector<int16_t> values(count);
    // Steps through the 16-bit range and wraps: 0 gives -32768, 1000 gives 4232, and 1772 gives
    // 65564 % 65536 - 32768 = -32740. The largest product is about 37 million, well inside an int.
    for (int i = 0; i < count; ++i)
        values[i] = int16_t((i * 37) % 65536 - 32768);
    benchmark_support::CompareWithReference(
        state,
        [&] {
            clip->GetData(data.data(), count, 0);
            benchmark::DoNotOptimize(data.data());
        },
        [&] {
            PlainConversion(values, plain);
            benchmark::DoNotOptimize(plain.data());
        },
        double(count));
}
BENCHMARK(BM_GetDataOfAMillion16BitSamples);
} // namespace
