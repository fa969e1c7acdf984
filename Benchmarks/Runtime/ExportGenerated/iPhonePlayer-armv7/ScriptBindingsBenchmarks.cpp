// From script code: a no-op internal call against a no-op managed call, and
// Debug.Log against the native LogMessage it ends in, each pair in the same run.
#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Utilities/LogAssert.h"
#include "ScriptBenchmarkRuntime.h"

namespace
{
const int kCallsPerLoop = 1000;

void NativeNothing() {}

const InternalCallEntry kBenchmarkCalls[] = {
    {"OvanaTests.Bindings::NativeNothing", reinterpret_cast<const void*>(&NativeNothing)},
};
const bool gCallsAdded = (AddBenchmarkInternalCalls(kBenchmarkCalls, 1), true);

std::function<void()> ManagedLoop(const char* name)
{
    return ::ManagedLoop("Bindings", name, kCallsPerLoop);
}

void BM_NoOpInternalCallAgainstNoOpManagedCall(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, ManagedLoop("CallNativeNothing"), ManagedLoop("CallManagedNothing"),
                                            kCallsPerLoop);
}
BENCHMARK(BM_NoOpInternalCallAgainstNoOpManagedCall);

void BM_DebugLogAgainstNativeLogMessage(benchmark::State& state)
{
    auto native = [] {
        for (int i = 0; i < kCallsPerLoop; ++i)
            LogMessage("benchmark", 0, "Runtime/ExportGenerated/iPhonePlayer-armv7/OvanaEngineDebug", 43,
                       kLogModeScriptLog);
    };
    benchmark_support::CompareWithReference(state, ManagedLoop("DebugLogMany"), native, kCallsPerLoop);
}
BENCHMARK(BM_DebugLogAgainstNativeLogMessage);
}
