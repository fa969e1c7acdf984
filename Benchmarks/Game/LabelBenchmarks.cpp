// The HUD's text through the GUI manager: a GUI pass (the layout and the
// repaint event) over 0, 20 and 50 world labels with the HUD on, against
// the same pass where as many plain behaviours draw one GUI label each, in
// the same run, with the milliseconds and the managed bytes a frame of
// world labels takes; and one shadowed label (five shadow copies and the
// text, the tint and size set and restored) against one GUI label, in a
// batch of 100 inside one GUI message (about 6 expected).
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Tests/TestSupport/FunctionClock.h"

namespace
{
const int kFramesForBytes = 100;
const int kBatch = 100;

double Clock()
{
    return 1.0;
}

template <class T>
T& ManagerInSlot(int slot, int classID)
{
    T* manager = static_cast<T*>(CreateObjectFromClassID(classID, 0, kMemBaseObject, kCreateAndRegister));
    manager->Reset();
    SetManagerPtrInContext(slot, manager);
    return *manager;
}

MonoMethod* HostMethod(const char* name, int arguments)
{
    return GameBenchmarkMethod("", "LabelBenchmarkHost", name, arguments);
}

std::string StaticText(const char* name)
{
    MonoMethod* method = HostMethod(name, 0);
    MonoObject* text = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text)) : std::string();
}

// A void static call of the host; false when it is missing or throws.
bool CallStatic(const char* name, void* argument)
{
    MonoMethod* method = HostMethod(name, 1);
    void* arguments[1] = {argument};
    MonoObject* thrown = nullptr;
    if (method != nullptr)
        mono_runtime_invoke(method, nullptr, arguments, &thrown);
    return method != nullptr && thrown == nullptr;
}

int64_t Allocated()
{
    static MonoMethod* method = HostMethod("Allocated", 0);
    MonoObject* bytes = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return bytes != nullptr ? *static_cast<int64_t*>(mono_object_unbox(bytes)) : -1;
}

// The host with its labels made and the GUI manager reaching their GUI
// messages; null when the images or the labels did not load.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        // Every class added at run time, through its script asset.
        GameBenchmarkRuntime({true, {"InterfaceElement", "InterfaceManager", "StyleHolder", "WorldLabel", "PlainLabel",
                                     "LabelBenchmarkHost"}});
        InstallFunctionClock(&Clock);
        ManagerInSlot<TimeManager>(kTimeManager, kTimeManagerClassID).ResetTime();
        ManagerInSlot<DelayedCallManager>(kDelayedCallManager, kDelayedCallManagerClassID);
        InstallIMGUI();
        SetScriptGUICallbacks(&GetMonoBehaviourCallbacks());
        CreateGUIManager();
        const std::string managerTag = StaticText("ManagerTag");
        const std::string elementTag = StaticText("ElementTag");
        if (managerTag.empty() || elementTag.empty())
            return nullptr;
        RegisterTag(kFirstUserTag, managerTag);
        RegisterTag(kFirstUserTag + 1, elementTag);
        MonoBehaviour* made = MakeGameBenchmarkHost("LabelBenchmarkHost");
        MonoMethod* makeLabels =
            made != nullptr && made->GetInstance() != nullptr
                ? mono_class_get_method_from_name(mono_object_get_class(made->GetInstance()), "MakeLabels", 0)
                : nullptr;
        MonoObject* thrown = nullptr;
        MonoObject* madeAll = makeLabels != nullptr ? mono_runtime_invoke(makeLabels, made->GetInstance(), nullptr, &thrown)
                                                     : nullptr;
        if (thrown != nullptr || madeAll == nullptr || !*static_cast<bool*>(mono_object_unbox(madeAll)))
            return nullptr;
        // Their start-up messages, so that the elements have disabled themselves.
        GetDelayedCallManager().Update(kRunStartupFrame);
        GetBehaviourManager().Update();
        return made;
    }();
    return host;
}

bool UseLabels(MonoBehaviour& host, int count)
{
    MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(host.GetInstance()), "UseLabels", 1);
    void* arguments[1] = {&count};
    MonoObject* thrown = nullptr;
    if (method != nullptr)
        mono_runtime_invoke(method, host.GetInstance(), arguments, &thrown);
    return method != nullptr && thrown == nullptr;
}

void Pass(bool world)
{
    MonoBoolean on = world;
    CallStatic("DrawWorldLabels", &on);
    GetGUIManager().Repaint();
}

void BM_WorldLabelPassAgainstPlainLabels(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    const int labels = static_cast<int>(state.range(0));
    int none = 0;
    if (host == nullptr || !UseLabels(*host, labels) || !CallStatic("SetBatch", &none))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or its labels were not made");
        return;
    }
    Pass(true);
    const int64_t before = Allocated();
    for (int i = 0; i < kFramesForBytes; ++i)
        Pass(true);
    const int64_t bytes = Allocated() - before - 24;
    const int64_t plainBefore = Allocated();
    for (int i = 0; i < kFramesForBytes; ++i)
        Pass(false);
    const int64_t plainBytes = Allocated() - plainBefore - 24;
    benchmark_support::CompareWithReference(state, [] { Pass(true); }, [] { Pass(false); }, 1.0, 9);
    state.counters["labels"] = labels;
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    // Less the one boxed count of the first reading (24 bytes over the frames).
    state.counters["gc_bytes_per_frame"] = double(bytes) / kFramesForBytes;
    state.counters["reference_gc_bytes_per_frame"] = double(plainBytes) / kFramesForBytes;
}
BENCHMARK(BM_WorldLabelPassAgainstPlainLabels)->Arg(0)->Arg(20)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_ShadowedLabelAgainstLabel(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    int none = 0;
    if (host == nullptr || !UseLabels(*host, 0))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load");
        return;
    }
    int shadowed = 1, single = 2;
    benchmark_support::CompareWithReference(
        state,
        [&] {
            CallStatic("SetBatch", &shadowed);
            GetGUIManager().Repaint();
        },
        [&] {
            CallStatic("SetBatch", &single);
            GetGUIManager().Repaint();
        },
        kBatch, 9);
    CallStatic("SetBatch", &none);
}
BENCHMARK(BM_ShadowedLabelAgainstLabel)->Unit(benchmark::kMicrosecond);
} // namespace
