// The touch table's cost per platform event (an update and a frame pass)
// against copying its 16 slots, and the input manager's per-frame pass over
// its 15 default axes against a multiply-add per axis; each pair in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputRegistration.h"
#include "Runtime/Input/TouchTable.h"

namespace
{
// Each benchmark hands two lambdas to CompareWithReference: the engine's work and a plain
// reference loop or copy. The touch benchmark keeps its table on the stack, so its state starts
// fresh on each call of the benchmark function. The axis benchmark goes through a function-local
// static that, on first use, joins the base and input class entries, registers them, initializes
// the object model and only then creates the manager by class ID. That manager lives on for the
// rest of the process, so its state carries over between runs.
InputManager& Manager()
{
    static InputManager* manager = [] {
        std::vector<ClassEntryFunction> entries(kBaseClassesEntries, kBaseClassesEntries + kBaseClassesEntryCount);
        entries.insert(entries.end(), kInputEntries, kInputEntries + kInputEntryCount);
        RegisterAllClasses(entries.data(), static_cast<int>(entries.size()));
        InitializeObjectModel();
        return static_cast<InputManager*>(
            CreateObjectFromClassID(InputManager::kClassID, 0, kMemBaseObject, kCreateAndRegister));
    }();
    return *manager;
}

void BM_TouchUpdateAndFramePassPerEventAgainstCopyingTheSlots(benchmark::State& state)
{
    TouchTable table;
    TouchViewGeometry geometry;
    geometry.viewWidth = geometry.screenWidth = 640.0f;
    geometry.viewHeight = geometry.screenHeight = 480.0f;
    const std::uintptr_t all[] = {1};
    PlatformTouch touch;
    touch.identity = 1;
    touch.phase = kTouchBegan;
    // The began phase is sent once before measuring, so the timed updates report moves of a touch
    // the table has already been given.
    table.Update(&touch, 1, all, 1, geometry);
    touch.phase = kTouchMoved;
    float x = 0.0f;
    auto ours = [&] {
        touch.location = Vector2f(x, 10.0f);
        touch.previousLocation = Vector2f(x - 1.0f, 10.0f);
        // Moving x after both locations are set keeps them one unit apart: the first call gives 0
        // and -1, the second 1 and 0.
        x += 1.0f;
        table.Update(&touch, 1, all, 1, geometry);
        table.AdvanceFrame();
        benchmark::DoNotOptimize(table);
    };
    TouchSlot source[kTouchSlotCount], copy[kTouchSlotCount];
    auto reference = [&] {
        std::memcpy(copy, source, sizeof(copy));
        benchmark::DoNotOptimize(copy);
    };
    benchmark_support::CompareWithReference(state, ours, reference);
}
BENCHMARK(BM_TouchUpdateAndFramePassPerEventAgainstCopyingTheSlots);

void BM_ProcessInputOfFifteenAxesAgainstAMultiplyAddPerAxis(benchmark::State& state)
{
    InputManager& input = Manager();
    input.SetKeyState(323, true);
    auto ours = [&] {
        input.ProcessInput(1.0f / 60.0f);
        benchmark::DoNotOptimize(input);
    };
    float values[15] = {};
    auto reference = [&] {
        // Starting from 0 the values go 0.25, 0.375, 0.4375 and settle at 0.5, so no number of
        // runs can make them overflow or sink into slow denormals.
        for (float& value : values)
            value = value * 0.5f + 0.25f;
        benchmark::DoNotOptimize(values);
    };
    benchmark_support::CompareWithReference(state, ours, reference);
}
BENCHMARK(BM_ProcessInputOfFifteenAxesAgainstAMultiplyAddPerAxis);
} // namespace
