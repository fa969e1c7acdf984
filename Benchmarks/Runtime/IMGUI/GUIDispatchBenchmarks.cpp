// One GUI event dispatched to 10 recording OnGUI behaviours (layout pass,
// depth sort, windows, the input or repaint walk), against the reference of
// calling the same 10 behaviours' OnGUI brackets directly twice (the layout
// and the event pass without the manager). Reports heap calls per event once
// the node pool is warm (expected 0).

#include <benchmark/benchmark.h>

#include <deque>

#include "Runtime/Allocator/MemoryManager.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Tests/Runtime/IMGUI/RecordingGUIBehaviours.h"

namespace
{
const int kBehaviours = 10;

struct Scene
{
    Scene()
    {
        SetGUICallLogging(false);
        for (int i = 0; i < kBehaviours; ++i)
        {
            behaviours.emplace_back("B", i % 3);
            behaviours.back().body = [](GUIFrameState& state) {
                state.GetControlIDNoRect(1, kGUIFocusKeyboard);
                state.GetControlIDNoRect(2, kGUIFocusPassive);
            };
            gui.Add(behaviours.back());
        }
    }
    RecordingGUIScope gui;
    std::deque<RecordingGUIBehaviour> behaviours;
};

void Dispatch(benchmark::State& state, bool input)
{
    Scene scene;
    const NativeGUIEvent down = MakeGUIEvent(kGUIMouseDown, 5.0f, 5.0f);
    for (int warm = 0; warm < 4; ++warm)
        scene.gui.manager().DoGUIEvent(down, input);
    const uint64_t before = GetMemoryManager().GetHeapAllocationCallCount();
    for (auto _ : state)
        scene.gui.manager().DoGUIEvent(down, input);
    const uint64_t heapCalls = GetMemoryManager().GetHeapAllocationCallCount() - before;
    state.counters["heapCallsPerEvent"] =
        benchmark::Counter(static_cast<double>(heapCalls) / static_cast<double>(state.iterations()));
}

void BM_DoGUIEvent_Input(benchmark::State& state)
{
    Dispatch(state, true);
}
BENCHMARK(BM_DoGUIEvent_Input)->Unit(benchmark::kMicrosecond);

void BM_DoGUIEvent_Repaint(benchmark::State& state)
{
    Dispatch(state, false);
}
BENCHMARK(BM_DoGUIEvent_Repaint)->Unit(benchmark::kMicrosecond);

// The reference: the two passes' OnGUI calls without the dispatcher.
void BM_DirectOnGUICalls_Reference(benchmark::State& state)
{
    Scene scene;
    ScriptGUICallbacks& script = GetScriptGUICallbacks();
    scene.gui.state().CopyEvent(MakeGUIEvent(kGUIMouseDown, 5.0f, 5.0f));
    for (auto _ : state)
        for (int pass = 0; pass < 2; ++pass)
            for (RecordingGUIBehaviour& behaviour : scene.behaviours)
                benchmark::DoNotOptimize(script.DoGUI(*reinterpret_cast<Behaviour*>(&behaviour), 1, 0));
}
BENCHMARK(BM_DirectOnGUICalls_Reference)->Unit(benchmark::kMicrosecond);
}
