// The hint queue's GUI frame (its OnGUI in a layout and a repaint event,
// with a two-line hint on screen: the panel stretched into its sliding
// rectangle, both lines looked up and drawn with their shadow copies)
// against the same frame with an empty OnGUI, in the same run; "ours_ns" is
// the queue's frame and "ms_per_frame" the same in milliseconds.
// "gc_bytes_per_pass" is the managed heap bytes a warm pass allocated.
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"

namespace
{
const char kHost[] = "HintBenchmarkHost";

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

std::string StaticText(const char* name)
{
    MonoMethod* method = GameBenchmarkMethod("", kHost, name, 0);
    MonoObject* text = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text)) : std::string();
}

// The host with its queue made and the start-up of the interface run; null
// when the images did not load or the manager lacks a rectangle.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        GameBenchmarkRuntime({true, {"InterfaceElement", "InterfaceManager", "StyleHolder", "HintQueue", kHost}});
        StartGameBenchmarkFrames();
        InstallIMGUI();
        SetScriptGUICallbacks(&GetMonoBehaviourCallbacks());
        CreateGUIManager();
        const std::string managerTag = StaticText("ManagerTag");
        const std::string elementTag = StaticText("ElementTag");
        if (managerTag.empty() || elementTag.empty())
            return nullptr;
        RegisterTag(kFirstUserTag, managerTag);
        RegisterTag(kFirstUserTag + 1, elementTag);
        MonoBehaviour* made = MakeGameBenchmarkHost(kHost);
        MonoObject* madeAll = nullptr;
        if (made == nullptr || made->GetInstance() == nullptr ||
            !Call(*made, GameBenchmarkMethod("", kHost, "MakeQueue", 0), &madeAll) || madeAll == nullptr ||
            !*static_cast<bool*>(mono_object_unbox(madeAll)))
            return nullptr;
        RunGameBenchmarkStartup();
        return made;
    }();
    return host;
}

// One GUI frame of a behaviour's pass: a layout and a repaint event, each
// inside the bracket the GUI manager puts around a behaviour's OnGUI.
struct HintGUIFrame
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

void BM_HintQueueGUIFrameWithATwoLineHintAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    MonoMethod* queuePass = GameBenchmarkMethod("", kHost, "QueuePass", 0);
    MonoMethod* emptyPass = GameBenchmarkMethod("", kHost, "EmptyPass", 0);
    HintGUIFrame frame;
    if (host == nullptr || !frame.Run(*host, queuePass) || !frame.Run(*host, emptyPass))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a GUI pass threw");
        return;
    }
    benchmark_support::CompareWithReference(state, [&] { frame.Run(*host, queuePass); },
                                            [&] { frame.Run(*host, emptyPass); });
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    frame.Run(*host, queuePass);
    MonoObject* bytes = nullptr;
    Call(*host, GameBenchmarkMethod("", kHost, "LastAllocated", 0), &bytes);
    state.counters["gc_bytes_per_pass"] = bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) : -1.0;
}
BENCHMARK(BM_HintQueueGUIFrameWithATwoLineHintAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
