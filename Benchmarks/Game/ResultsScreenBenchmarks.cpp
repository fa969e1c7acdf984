// The results screen's objectives page as a GUI frame through the GUI
// manager (the layout and the repaint event of its DrawGui: the frame, the
// headings and the score, four objective slots and badge buttons, the
// selected objective's description and status, the three bottom buttons)
// against the title screen's frame, in the same run; "ms_per_frame" is the
// results' frame in milliseconds and "gc_bytes_per_pass" the managed bytes a
// warm results pass allocates.
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingConversions.h"

namespace
{
const char kHost[] = "ResultsBenchmarkHost";

std::string StaticText(const char* name)
{
    MonoMethod* method = GameBenchmarkMethod("", kHost, name, 0);
    MonoObject* text = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text)) : std::string();
}

// The host with both screens made and the GUI manager reaching its GUI
// message; null when the images or the screens did not load.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        MonoManager& mono = GameBenchmarkRuntime(
            {true, {"InterfaceElement", "InterfaceManager", "StyleHolder", "TitleScreen", "ResultsScreen", kHost}});
        // A skin made by script code needs the engine's skin script.
        MonoClass* skinClass = mono.FindClass("OvanaEngine", "GUISkin");
        if (skinClass == nullptr)
            return nullptr;
        mono.GetScripts().insert(PPtr<MonoScript>(CreateMonoScriptForClass(skinClass)));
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
            !CallGameBenchmarkMethod(*made, "MakeScreens", nullptr, &madeAll) || madeAll == nullptr ||
            !*static_cast<bool*>(mono_object_unbox(madeAll)))
            return nullptr;
        RunGameBenchmarkStartup();
        return made;
    }();
    return host;
}

bool SetMode(MonoBehaviour& host, int mode)
{
    bool ran = false;
    CallGameBenchmarkHost(host, kHost, "SetMode", mode, &ran);
    return ran;
}

void BM_ResultsObjectivesGUIFrameAgainstTheTitleFrame(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    if (host == nullptr || !SetMode(*host, 1))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or the screens were not made");
        return;
    }
    GetGUIManager().Repaint();
    benchmark_support::CompareWithReference(
        state,
        [&] {
            SetMode(*host, 1);
            GetGUIManager().Repaint();
        },
        [&] {
            SetMode(*host, 2);
            GetGUIManager().Repaint();
        });
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    SetMode(*host, 1);
    GetGUIManager().Repaint();
    MonoObject* bytes = nullptr;
    CallGameBenchmarkMethod(*host, "LastAllocated", nullptr, &bytes);
    state.counters["gc_bytes_per_pass"] =
        bytes != nullptr ? double(*static_cast<long long*>(mono_object_unbox(bytes))) : -1.0;
    SetMode(*host, 0);
}
BENCHMARK(BM_ResultsObjectivesGUIFrameAgainstTheTitleFrame)->Unit(benchmark::kMicrosecond);
} // namespace
