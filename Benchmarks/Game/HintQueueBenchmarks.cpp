// The hint queue's GUI frame (its OnGUI in a layout and a repaint event,
// with a two-line hint on screen: the panel stretched into its sliding
// rectangle, both lines looked up and drawn with their shadow copies)
// against the same frame with an empty OnGUI, in the same run; "ours_ns" is
// the queue's frame and "ms_per_frame" the same in milliseconds.
// "gc_bytes_per_pass" is the managed heap bytes a warm pass allocated.
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingConversions.h"

namespace
{
const char kHost[] = "HintBenchmarkHost";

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
            !CallGameBenchmarkMethod(*made, "MakeQueue", nullptr, &madeAll) || madeAll == nullptr ||
            !*static_cast<bool*>(mono_object_unbox(madeAll)))
            return nullptr;
        RunGameBenchmarkStartup();
        return made;
    }();
    return host;
}

void BM_HintQueueGUIFrameWithATwoLineHintAgainstAnEmptyGUIFrame(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or its queue was not made");
        return;
    }
    CompareGameBenchmarkGUIFrames(state, *host, "QueuePass", "EmptyPass");
}
BENCHMARK(BM_HintQueueGUIFrameWithATwoLineHintAgainstAnEmptyGUIFrame)->Unit(benchmark::kMicrosecond);
} // namespace
