// From script code: Random.value against the generator step it ends in, and
// Input.GetKey against the two bit reads behind it, each pair in the same run.
#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/Input/InputState.h"
#include "Runtime/Math/Rand.h"
#include "ScriptBenchmarkRuntime.h"

namespace
{
const int kCallsPerLoop = 1000;
const int kBenchmarkKey = 273;

// Takes as many values per call as the count handed to the script loop, so both sides share one
// divisor.
OVANA_BENCHMARK_SCALAR_FUNCTION void NativeRandomValues()
{
    Rand& rand = GetScriptingRand();
    float sum = 0.0f;
    OVANA_BENCHMARK_SCALAR_LOOP
    for (int i = 0; i < kCallsPerLoop; ++i)
        sum += RandomValue(rand);
    // Marks the sum as used; without it the compiler could discard the additions.
    benchmark::DoNotOptimize(sum);
}

OVANA_BENCHMARK_SCALAR_FUNCTION void NativeKeyReads()
{
    const InputState& input = GetInputState();
    int held = 0;
    OVANA_BENCHMARK_SCALAR_LOOP
    for (int i = 0; i < kCallsPerLoop; ++i)
    {
        // Lets the address escape on each pass, so the compiler must assume the bits may have
        // changed and reads them again instead of testing once before the loop.
        benchmark::DoNotOptimize(&input);
        held += input.m_KeyHeld.Get(kBenchmarkKey) || input.m_KeyDownThisFrame.Get(kBenchmarkKey);
    }
    benchmark::DoNotOptimize(held);
}

void BM_RandomValueFromScriptAgainstTheGeneratorStep(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, ManagedLoop("Services", "RandomValueMany", kCallsPerLoop),
                                            &NativeRandomValues, kCallsPerLoop);
}
BENCHMARK(BM_RandomValueFromScriptAgainstTheGeneratorStep);

void BM_InputGetKeyFromScriptAgainstTheBitReads(benchmark::State& state)
{
    // The key is set as held before either side runs, so the native loop counts 1000 held reads
    // out of 1000. The bit stays set afterwards.
    GetInputState().m_KeyHeld.Set(kBenchmarkKey, true);
    benchmark_support::CompareWithReference(state, ManagedLoop("Services", "GetKeyMany", kCallsPerLoop),
                                            &NativeKeyReads, kCallsPerLoop);
}
BENCHMARK(BM_InputGetKeyFromScriptAgainstTheBitReads);
}
