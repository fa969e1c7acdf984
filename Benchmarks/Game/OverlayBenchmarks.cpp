// The animation state overlay's GUI frame over 20 states (its OnGUI in a
// layout and a repaint event: 20 bars of two quads and four labels each,
// then the sort of its one group) against the same frame with an empty
// OnGUI, in the same run; "ours_ns" is the overlay's frame and
// "ms_per_frame" the same in milliseconds. "gc_bytes_per_pass" is the
// managed heap bytes a warm pass allocated (its labels' texts are made
// anew each pass).
#include <benchmark/benchmark.h>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const char kHost[] = "OverlayBenchmarkHost";

MonoBehaviour* MakeHost()
{
    static MonoBehaviour* host = [] {
        GameBenchmarkRuntime({true, {kHost, "AnimationStateOverlay"}});
        CreateGUIManager();
        return MakeGameBenchmarkHost(kHost);
    }();
    return host;
}

// The host's method without arguments; false when it is missing or throws.
bool Call(MonoBehaviour& host, MonoMethod* method, MonoObject** result = nullptr)
{
    if (method == nullptr)
        return false;
    MonoObject* thrown = nullptr;
    MonoObject* value = mono_runtime_invoke(method, host.GetInstance(), nullptr, &thrown);
    if (thrown != nullptr)
    {
        LogScriptingException(thrown, 0, "");
        return false;
    }
    if (result != nullptr)
        *result = value;
    return true;
}

// One GUI frame of a behaviour's pass: a layout and a repaint event, each
// inside the bracket the GUI manager puts around a behaviour's OnGUI.
struct GUIFrame
{
    bool Run(MonoBehaviour& host, MonoMethod* pass)
    {
        GUIFrameState& state = GetGUIState();
        bool ran = true;
        for (int type : {kGUILayout, kGUIRepaint})
        {
            NativeGUIEvent event;
            event.type = type;
            state.CopyEvent(event);
            state.clipState.BeginOnGUI(state.GetEvent());
            state.BeginOnGUI(behaviour);
            ran &= Call(host, pass);
            state.EndOnGUI();
            state.clipState.EndOnGUI(state.GetEvent());
        }
        return ran;
    }

    ObjectGUIState behaviour;
};

void BM_OverlayGUIFrameWith20StatesAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = MakeHost();
    MonoMethod* make = GameBenchmarkMethod("", kHost, "MakeOverlay", 0);
    MonoMethod* overlayPass = GameBenchmarkMethod("", kHost, "OverlayPass", 0);
    MonoMethod* emptyPass = GameBenchmarkMethod("", kHost, "EmptyPass", 0);
    GUIFrame frame;
    if (host == nullptr || !Call(*host, make) || !frame.Run(*host, overlayPass) || !frame.Run(*host, emptyPass))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a GUI pass threw");
        return;
    }
    benchmark_support::CompareWithReference(state, [&] { frame.Run(*host, overlayPass); },
                                            [&] { frame.Run(*host, emptyPass); });
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    frame.Run(*host, overlayPass);
    MonoObject* bytes = nullptr;
    Call(*host, GameBenchmarkMethod("", kHost, "LastAllocated", 0), &bytes);
    state.counters["gc_bytes_per_pass"] = bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) : -1.0;
}
BENCHMARK(BM_OverlayGUIFrameWith20StatesAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
