// A GUI frame from script code: a layout and a repaint pass over 3
// behaviours whose OnGUI draws 50 labels and 50 buttons each (300 internal
// calls a pass), against 150 no-op internal calls, in the same run. The
// managed bytes a frame leaves (0 for the string overloads) are a counter.
#include <benchmark/benchmark.h>

#include <mono/metadata/mono-gc.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "ScriptBenchmarkRuntime.h"

namespace
{
const int kBehaviours = 3;
const int kControlsPerBehaviour = 50;
const int kReferenceCalls = 150;

struct GUIFrame
{
    GUIFrame()
    {
        // The runtime first: the frame state's event reaches the script host.
        method = mono_class_get_method_from_name(GetBenchmarkClass("GUILoops"), "LabelsAndButtons", 1);
        CreateGUIManager();
    }
    ~GUIFrame() { DestroyGUIManager(); }

    void Run()
    {
        GUIFrameState& state = GetGUIState();
        for (int type : {kGUILayout, kGUIRepaint})
        {
            NativeGUIEvent event;
            event.type = type;
            state.CopyEvent(event);
            for (ObjectGUIState& behaviour : behaviours)
            {
                state.clipState.BeginOnGUI(state.GetEvent());
                state.BeginOnGUI(behaviour);
                int count = kControlsPerBehaviour;
                void* arguments[] = {&count};
                MonoObject* thrown = nullptr;
                mono_runtime_invoke(method, nullptr, arguments, &thrown);
                state.EndOnGUI();
                state.clipState.EndOnGUI(state.GetEvent());
            }
        }
    }

    MonoMethod* method;
    ObjectGUIState behaviours[kBehaviours];
};

void BM_GUIFrameOfLabelsAndButtonsAgainstEmptyInternalCalls(benchmark::State& state)
{
    GUIFrame frame;
    frame.Run();
    const int64_t before = mono_gc_get_used_size();
    frame.Run();
    const int64_t after = mono_gc_get_used_size();
    benchmark_support::CompareWithReference(state, [&frame] { frame.Run(); },
                                            ManagedLoop("Bindings", "CallNativeNothing", kReferenceCalls));
    state.counters["internal_calls"] = 2.0 * kBehaviours * kControlsPerBehaviour * 2;
    state.counters["managed_bytes"] = after > before ? double(after - before) : 0.0;
}
BENCHMARK(BM_GUIFrameOfLabelsAndButtonsAgainstEmptyInternalCalls)->Unit(benchmark::kMicrosecond);
}
