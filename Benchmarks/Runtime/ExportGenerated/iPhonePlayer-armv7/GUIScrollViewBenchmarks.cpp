// A scroll view of 200 labels from script code, a layout and a repaint pass,
// against the same 200 labels outside a view, in the same run. The layout
// and repaint passes' own times (ms) and the managed bytes a frame leaves
// are counters.
#include <benchmark/benchmark.h>

#include <chrono>

#include <mono/metadata/mono-gc.h>

#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "ScriptBenchmarkRuntime.h"

namespace
{
const int kLabels = 200;
const int kTimedFrames = 20;

struct LabelPass
{
    explicit LabelPass(const char* methodName)
        : method(mono_class_get_method_from_name(GetBenchmarkClass("GUILoops"), methodName, 1))
    {
    }

    void Run(int type)
    {
        GUIFrameState& state = GetGUIState();
        NativeGUIEvent event;
        event.type = type;
        state.CopyEvent(event);
        state.clipState.BeginOnGUI(state.GetEvent());
        state.BeginOnGUI(behaviour);
        int count = kLabels;
        void* arguments[] = {&count};
        MonoObject* thrown = nullptr;
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
        state.EndOnGUI();
        state.clipState.EndOnGUI(state.GetEvent());
    }

    void Frame()
    {
        Run(kGUILayout);
        Run(kGUIRepaint);
    }

    // Milliseconds one pass of the type takes, over a few frames.
    double PassMilliseconds(int type)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimedFrames; ++i)
            Run(type);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        return spent.count() / kTimedFrames;
    }

    MonoMethod* method;
    ObjectGUIState behaviour;
};

void BM_ScrollViewOfLabelsAgainstTheSameLabelsOutside(benchmark::State& state)
{
    CreateGUIManager();
    {
        LabelPass inView("LabelsInScrollView");
        LabelPass outside("Labels");
        inView.Frame();
        const int64_t before = mono_gc_get_used_size();
        inView.Frame();
        const int64_t after = mono_gc_get_used_size();
        state.counters["layout_ms"] = inView.PassMilliseconds(kGUILayout);
        state.counters["repaint_ms"] = inView.PassMilliseconds(kGUIRepaint);
        benchmark_support::CompareWithReference(state, [&inView] { inView.Frame(); }, [&outside] { outside.Frame(); });
        state.counters["managed_bytes"] = after > before ? double(after - before) : 0.0;
    }
    DestroyGUIManager();
}
BENCHMARK(BM_ScrollViewOfLabelsAgainstTheSameLabelsOutside)->Unit(benchmark::kMicrosecond);
}
