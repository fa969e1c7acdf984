// transform.position read and written from script code, against the same on
// a managed struct field and against Transform::GetPosition/SetPosition
// called from C++, each pair in the same run.
#include <benchmark/benchmark.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Graphics/Transform/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "ScriptBenchmarkRuntime.h"

namespace
{
const int kCallsPerLoop = 1000000;

// The loop passes a million to the script method, the same count the native loop runs and the
// comparisons divide by.
std::function<void()> Loop(const char* name)
{
    return ManagedLoop("TransformLoops", name, kCallsPerLoop);
}

void BM_ScriptPositionAgainstManagedField(benchmark::State& state)
{
    benchmark_support::CompareWithReference(state, Loop("PositionReadsAndWrites"), Loop("FieldReadsAndWrites"),
                                            kCallsPerLoop);
}
BENCHMARK(BM_ScriptPositionAgainstManagedField);

void BM_ScriptPositionAgainstNativePosition(benchmark::State& state)
{
    // Called for its side effect: it starts the runtime, which brings in the Transform class,
    // before the next line creates an object with that component.
    GetBenchmarkClass("TransformLoops");
    // Static, so repeated entries reuse one object and the lambda needs no capture.
    static Transform* native = FindComponent<Transform>(CreateGameObject("native benchmark", "Transform", nullptr));
    auto reference = [] {
        // Each write builds on the position just read, so no pass can be skipped. The step is
        // tiny: a million of them move x by about 1.
        const Vector3f step(1e-6f, 0.0f, 0.0f);
        for (int i = 0; i < kCallsPerLoop; ++i)
            native->SetPosition(native->GetPosition() + step);
        benchmark::DoNotOptimize(native->GetPosition());
    };
    benchmark_support::CompareWithReference(state, Loop("PositionReadsAndWrites"), reference, kCallsPerLoop);
}
BENCHMARK(BM_ScriptPositionAgainstNativePosition);
}
