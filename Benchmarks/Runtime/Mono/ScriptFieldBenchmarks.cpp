// Reading a level's script fields: 10^4 script components of a class with
// twenty fields (ints, floats, bools, strings), each read from its record
// into its managed instance, against StreamReadTransfer reading the same
// bytes into native structs of the same fields in the same run. Reports
// objects per second and megabytes per second of ours beside the ratio.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/Runtime/Mono/ScriptComponentBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourSerialization.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/StreamReadTransfer.h"
#include "Runtime/Serialize/StreamWriteTransfer.h"

namespace
{
// Script instances are first serialized into one memory buffer while the start of each record is
// noted, and those records are then read back along two paths: TransferScriptFields fills the
// managed instances, and TwentyFields::Transfer fills native structs. Both paths set up a new
// StreamReadTransfer per record over the same cache reader, so that setup cost appears on both
// sides of the ratio. The writing has to be complete before either path runs, and the components
// stay alive until the timing and the derived counters are done.
const int kComponents = 10000;

MonoManager& Runtime()
{
    return ScriptComponentBenchmarkRuntime();
}

// The native twin of the script class, in its field order.
struct TwentyFields
{
    // The counts add up to the twenty fields: 10 ints, 6 floats, 2 bools and 2 strings.
    int32_t ints[10];
    float floats[6];
    bool bools[2];
    std::string strings[2];

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        for (int32_t& value : ints)
            transfer.TransferField("i", value);
        for (float& value : floats)
            transfer.TransferField("f", value);
        // The bytes come from TransferScriptFields, so this side has to consume the same padding
        // after each bool. Dropping the Align would make the fields behind it read from the wrong
        // offset.
        for (bool& value : bools)
        {
            transfer.TransferField("b", value);
            transfer.Align();
        }
        for (std::string& value : strings)
            transfer.TransferString("s", value);
    }
};

void BM_ReadScriptFieldsOfALevelAgainstNativeStructs(benchmark::State& state)
{
    MonoClass* klass = Runtime().FindClass("OvanaTests", "TwentyFields");
    MonoScript* script = Runtime().GetScriptForClass(klass);
    // A script already registered for the class is reused; one is created when the lookup gives
    // null.
    if (script == nullptr)
        script = CreateMonoScriptForClass(klass);
    std::vector<MonoBehaviour*> behaviours;
    for (int i = 0; i < kComponents; ++i)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
        behaviour->Reset();
        behaviour->SetScript(PPtr<MonoScript>(script));
        behaviours.push_back(behaviour);
    }
    // The level's records, one after the other.
    ByteVector level;
    // Holds kComponents + 1 offsets in the end, so record i spans starts[i] up to starts[i + 1],
    // the last record included.
    std::vector<size_t> starts;
    {
        MemoryCacheWriter cache(level);
        StreamWriteTransfer transfer(0, 0, -2, 0);
        transfer.SetCacheWriter(cache);
        for (MonoBehaviour* behaviour : behaviours)
        {
            // Taken before the transfer writes, so it is the offset of this component's first
            // byte.
            starts.push_back(transfer.GetCachedWriter().GetPosition());
            TransferScriptFields(ScriptFieldTransferContext{behaviour->GetInstance(), klass, 0}, transfer);
        }
        // Finishes the writing before level.size() is taken below as the end of the last record.
        transfer.CompleteWriting();
    }
    starts.push_back(level.size());
    std::vector<TwentyFields> natives(kComponents);
    MemoryCacheReader cache(level);

    auto ours = [&] {
        for (int i = 0; i < kComponents; ++i)
        {
            // A new transfer per record, limited to that record's bytes, as when objects are
            // loaded one by one.
            StreamReadTransfer transfer(0);
            transfer.SetCacheReader(cache, starts[i], starts[i + 1] - starts[i]);
            TransferScriptFields(ScriptFieldTransferContext{behaviours[i]->GetInstance(), klass, 0}, transfer);
            transfer.End();
        }
    };
    auto reference = [&] {
        for (int i = 0; i < kComponents; ++i)
        {
            StreamReadTransfer transfer(0);
            transfer.SetCacheReader(cache, starts[i], starts[i + 1] - starts[i]);
            natives[i].Transfer(transfer);
            transfer.End();
        }
        benchmark::DoNotOptimize(natives.data());
    };
    benchmark_support::CompareWithReference(state, ours, reference, kComponents);
    // CompareWithReference has to run first, since this counter is read back from the state. It is
    // per object because kComponents was passed as the unit count. With 500 ns and 100-byte
    // records, the results would be 2,000,000 objects and about 190.7 MB per second.
    const double nanosecondsPerObject = state.counters["ours_ns"];
    state.counters["objects_per_s"] = 1e9 / nanosecondsPerObject;
    state.counters["MB_per_s"] =
        1e9 / nanosecondsPerObject * (static_cast<double>(level.size()) / kComponents) / (1024.0 * 1024.0);
    for (MonoBehaviour* behaviour : behaviours)
        DestroyEngineObject(behaviour);
}
BENCHMARK(BM_ReadScriptFieldsOfALevelAgainstNativeStructs)->Unit(benchmark::kMillisecond);
}
