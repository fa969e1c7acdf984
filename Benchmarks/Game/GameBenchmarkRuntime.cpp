/*
 * Hosts one embedded managed runtime for the process and drives script code in it for the game
 * benchmarks. A benchmark starts the runtime, makes a host behaviour on a game object of its own,
 * then calls the host's methods by name and hands pairs of them to the shared comparison. The
 * runtime, the manual clock and the GUI state are shared by the whole process, so the first start
 * decides the options. Timed work is run once beforehand to prove that it neither is missing nor
 * throws, and allocation figures are read right after the pass they belong to.
 */
#include "Benchmarks/Game/GameBenchmarkRuntime.h"

#include <algorithm>

#include <benchmark/benchmark.h>

#include "Benchmarks/Support/BenchmarkFrameManagers.h"
#include "Benchmarks/Support/BenchmarkManagedRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Classes/ClassRegistration.h"
#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/GameCode/ScriptComponentAreaHooks.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/IMGUIRegistration.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Scripting/ScriptingConversions.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Tests/TestSupport/FunctionClock.h"

// The static's initializer runs on the first call only, so options passed later are ignored.
// GameBenchmarkMethod and the other helpers call this with default options, which have behaviours
// off; a benchmark that needs behaviours or script assets must therefore call it with its own
// options before using them.
MonoManager& GameBenchmarkRuntime(const GameBenchmarkRuntimeOptions& options)
{
    static MonoManager* manager = [&options] {
        BenchmarkManagedRuntimeOptions runtime;
        // The player's classes; the start-up table brings the base classes itself.
        const ClassEntryFunction* base = kBaseClassesEntries;
        // Only entries absent from the base table are pushed, so a class listed in both tables is
        // not handed over twice.
        for (const ClassEntryFunction entry : ClassEntries(GetPlayerClassEntries(), GetPlayerClassEntryCount()))
            if (std::find(base, base + kBaseClassesEntryCount, entry) == base + kBaseClassesEntryCount)
                runtime.classes.push_back(entry);
        runtime.assemblies = {"OvanaEngine.dll", "OvanaEditor.dll", "GameScripts.dll", "GameBenchmarks.dll"};
        runtime.callClassInitializers = true;
        runtime.buildMessageHandlers = options.behaviours;
        runtime.installScriptingHost = options.behaviours;
        MonoManager* mono = StartBenchmarkManagedRuntime(runtime);
        // Names are looked up in the global namespace only. One that is not found is passed over
        // without an error and gets no script asset.
        for (const char* className : options.scriptClasses)
            if (MonoClass* klass = mono->FindClass("", className))
                mono->GetScripts().insert(PPtr<MonoScript>(CreateMonoScriptForClass(klass)));
        return mono;
    }();
    return *manager;
}

// The argument count takes part in the lookup, so a method of the right name with another number
// of parameters also gives null.
MonoMethod* GameBenchmarkMethod(const char* nameSpace, const char* className, const char* name, int arguments)
{
    MonoClass* klass = GameBenchmarkRuntime().FindClass(nameSpace, className);
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, arguments) : nullptr;
}

MonoObject* CallGameBenchmarkStatic(MonoMethod* method, void** arguments)
{
    // Given a place for the exception, the invoke stores it there instead of letting it go on.
    // Null also comes back from a method that returns nothing, so callers that take null for a
    // failure need methods that return a value. The exception is not logged here.
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, nullptr, arguments, &thrown);
    return thrown == nullptr ? result : nullptr;
}

MonoBehaviour* MakeGameBenchmarkHost(const char* className)
{
    MonoManager& mono = GameBenchmarkRuntime();
    MonoScript* script = mono.GetScriptForClass(mono.FindClass("", className));
    if (script == nullptr)
        return nullptr;
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassID(kGameObjectClassID, 0, kMemBaseObject, kCreateAndRegister));
    gameObject->Reset();
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
        CreateObjectFromClassID(kMonoBehaviourClassID, 0, kMemBaseObject, kCreateAndRegister));
    behaviour->Reset();
    // The script is set before the behaviour joins the object and the object is activated, so the
    // behaviour already has its class when activation reaches it.
    behaviour->SetScript(PPtr<MonoScript>(script));
    gameObject->AddComponentInternal(behaviour);
    gameObject->Activate();
    return behaviour;
}

std::string GameBenchmarkStaticText(const char* hostClass, const char* name)
{
    MonoMethod* method = GameBenchmarkMethod("", hostClass, name, 0);
    MonoObject* text = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    // The cast is unchecked: the named method must be declared to return a string.
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text)) : std::string();
}

bool RegisterGameBenchmarkInterfaceTags()
{
    // Both names are read before either is registered, so a missing one leaves neither tag
    // registered. They take two consecutive ids from kFirstUserTag.
    const std::string managerTag = GameBenchmarkStaticText("BenchmarkInterface", "ManagerTag");
    const std::string elementTag = GameBenchmarkStaticText("BenchmarkInterface", "ElementTag");
    if (managerTag.empty() || elementTag.empty())
        return false;
    RegisterTag(kFirstUserTag, managerTag);
    RegisterTag(kFirstUserTag + 1, elementTag);
    return true;
}

MonoBehaviour* MakeGameBenchmarkHostWith(const char* className, const char* make)
{
    MonoBehaviour* host = MakeGameBenchmarkHost(className);
    MonoObject* made = nullptr;
    // The instance is tested first because the call reads the class from it. The answer is unboxed
    // as a bool, so make must return one; a false answer counts as a failure just as an exception
    // does.
    if (host == nullptr || host->GetInstance() == nullptr || !CallGameBenchmarkMethod(*host, make, nullptr, &made) ||
        made == nullptr || !*static_cast<bool*>(mono_object_unbox(made)))
        return nullptr;
    return host;
}

// ---- Behaviours on a clock of the benchmark's own ------------------------------------------------
void StartGameBenchmarkFrames()
{
    StartBenchmarkFrameManagers();
}

void AdvanceGameBenchmarkClock(double seconds)
{
    // The clock moves before the time manager updates, so that the update sees the new time.
    gManualClockNow += seconds;
    GetTimeManager().Update();
}

// Behaviours' update pass is not run here; a benchmark that needs it calls the behaviour manager
// itself. Fifty of these frames advance the clock by one second.
void RunGameBenchmarkFrame()
{
    AdvanceGameBenchmarkClock(0.02);
    GetDelayedCallManager().Update(kRunDynamicFrameRate);
}

// The clock does not move here, so a caller that wants time to pass advances it separately.
void RunGameBenchmarkStartup()
{
    GetDelayedCallManager().Update(kRunStartupFrame);
    GetBehaviourManager().Update();
}

MonoObject* CallGameBenchmarkHost(MonoBehaviour& host, const char* className, const char* name, int count, bool* ran)
{
    // The sign of count picks the overload: -1 looks for a method without parameters, while 0 and
    // 1000 both look for one with a single parameter. Zero is thus a real argument, as in a call
    // that sets mode 0.
    MonoMethod* method = GameBenchmarkMethod("", className, name, count >= 0 ? 1 : 0);
    if (ran != nullptr)
        *ran = false;
    if (method == nullptr)
        return nullptr;
    // A value type is passed to the invoke by address, so the parameter must be an int, and the
    // method reads this call's own copy of count.
    void* arguments[1] = {&count};
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, host.GetInstance(), count >= 0 ? arguments : nullptr, &thrown);
    if (thrown != nullptr)
        LogScriptingException(thrown, 0, "");
    // A method that returns nothing gives null even on success, so ran is the only way to tell
    // that from a failure.
    if (ran != nullptr)
        *ran = thrown == nullptr;
    return thrown == nullptr ? result : nullptr;
}

// Looks the method up on the instance's class, so the host must already have an instance. When the
// method is missing, result is left untouched, so callers set it to null beforehand. An exception
// is reported by the answer alone, without a log entry.
bool CallGameBenchmarkMethod(MonoBehaviour& host, const char* name, int* argument, MonoObject** result)
{
    MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(host.GetInstance()), name,
                                                         argument != nullptr ? 1 : 0);
    if (method == nullptr)
        return false;
    void* arguments[1] = {argument};
    MonoObject* thrown = nullptr;
    MonoObject* value =
        mono_runtime_invoke(method, host.GetInstance(), argument != nullptr ? arguments : nullptr, &thrown);
    if (result != nullptr)
        *result = value;
    return thrown == nullptr;
}

int64_t GameBenchmarkLastAllocated(MonoBehaviour& host)
{
    // LastAllocated must return a 64-bit integer, since the box is read as one. The -1 for a
    // failure goes on into the counters as it is.
    MonoObject* bytes = nullptr;
    return CallGameBenchmarkMethod(host, "LastAllocated", nullptr, &bytes) && bytes != nullptr
               ? *static_cast<int64_t*>(mono_object_unbox(bytes))
               : -1;
}

// ---- A behaviour's GUI frame against an empty one ----------------------------------------------
bool RunGameBenchmarkGUIFrame(MonoBehaviour& host, const char* pass)
{
    // One bracket state for the benchmark's one host.
    static ObjectGUIState behaviour;
    GUIFrameState& state = GetGUIState();
    bool ran = true;
    // Layout comes before repaint, as immediate-mode GUI needs: the first event collects the
    // controls' sizes and the second draws with them. The pass method therefore runs twice a
    // frame.
    for (int type : {kGUILayout, kGUIRepaint})
    {
        NativeGUIEvent event;
        event.type = type;
        state.CopyEvent(event);
        state.clipState.BeginOnGUI(state.GetEvent());
        state.BeginOnGUI(behaviour);
        MonoObject* thrown = nullptr;
        MonoMethod* method = mono_class_get_method_from_name(mono_object_get_class(host.GetInstance()), pass, 0);
        if (method != nullptr)
            mono_runtime_invoke(method, host.GetInstance(), nullptr, &thrown);
        if (thrown != nullptr)
            LogScriptingException(thrown, 0, "");
        // A failure in either event sticks, but the loop goes on and both brackets are still
        // closed, in the reverse of the order they were opened, so the shared GUI state is
        // balanced for the next frame.
        ran &= method != nullptr && thrown == nullptr;
        state.EndOnGUI();
        state.clipState.EndOnGUI(state.GetEvent());
    }
    return ran;
}

void CompareGameBenchmarkGUIFrames(benchmark::State& state, MonoBehaviour& host, const char* pass,
                                   const char* emptyPass)
{
    // Runs both passes once untimed, which also gets their first-call compilation out of the way.
    if (!RunGameBenchmarkGUIFrame(host, pass) || !RunGameBenchmarkGUIFrame(host, emptyPass))
    {
        state.SkipWithError("a GUI pass of the benchmark's host is missing or threw");
        return;
    }
    benchmark_support::CompareWithReference(state, [&] { RunGameBenchmarkGUIFrame(host, pass); },
                                            [&] { RunGameBenchmarkGUIFrame(host, emptyPass); });
    // Reads the counter the comparison has just set, so it must follow it: 250000 ns becomes 0.25
    // ms.
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    // The pass runs once more so that LastAllocated answers for it and not for the empty pass.
    RunGameBenchmarkGUIFrame(host, pass);
    state.counters["gc_bytes_per_pass"] = double(GameBenchmarkLastAllocated(host));
}

// ---- A GUI host on the interface's start-up -------------------------------------------------------
MonoBehaviour* StartGameBenchmarkGUIHost(const char* hostClass, const char* make,
                                         const GameBenchmarkGUIHostOptions& options)
{
    GameBenchmarkRuntimeOptions runtime;
    runtime.behaviours = true;
    runtime.scriptClasses = options.scriptClasses;
    runtime.scriptClasses.push_back(hostClass);
    // If the runtime is already running, these options have no effect, and the host class has an
    // asset only if the first caller listed it.
    MonoManager& mono = GameBenchmarkRuntime(runtime);
    if (options.skinScript)
    {
        MonoClass* skinClass = mono.FindClass("OvanaEngine", "GUISkin");
        if (skinClass == nullptr)
            return nullptr;
        // Added separately because the runtime's own loop searches only the global namespace. It
        // also works when the runtime was started earlier.
        mono.GetScripts().insert(PPtr<MonoScript>(CreateMonoScriptForClass(skinClass)));
    }
    StartGameBenchmarkFrames();
    InstallIMGUI();
    SetScriptGUICallbacks(&GetMonoBehaviourCallbacks());
    CreateGUIManager();
    // The tags are registered before the host's make method runs, so they exist for whatever it
    // creates.
    if (options.interfaceTags && !RegisterGameBenchmarkInterfaceTags())
        return nullptr;
    MonoBehaviour* host = MakeGameBenchmarkHostWith(hostClass, make);
    if (host != nullptr)
        RunGameBenchmarkStartup();
    return host;
}

// ---- A GUI host's modes against each other ------------------------------------------------------
namespace
{
bool SetGUIHostMode(MonoBehaviour& host, const char* hostClass, int mode)
{
    bool ran = false;
    // Judged by ran and not by the result, so SetMode may return nothing.
    CallGameBenchmarkHost(host, hostClass, "SetMode", mode, &ran);
    return ran;
}
} // namespace

void CompareGameBenchmarkGUIModes(benchmark::State& state, MonoBehaviour* host, const char* hostClass,
                                  const char* notMade)
{
    if (host == nullptr || !SetGUIHostMode(*host, hostClass, 1))
    {
        state.SkipWithError(notMade);
        return;
    }
    GetGUIManager().Repaint();
    benchmark_support::CompareWithReference(
        state,
        [&] {
            // The mode is set inside each timed body because both sides share one host. Each side
            // pays for one such call, so it weighs on both alike.
            SetGUIHostMode(*host, hostClass, 1);
            GetGUIManager().Repaint();
        },
        [&] {
            SetGUIHostMode(*host, hostClass, 2);
            GetGUIManager().Repaint();
        });
    state.counters["ms_per_frame"] = state.counters["ours_ns"] / 1e6;
    // The reference body leaves the host in mode 2, so mode 1 is restored and repainted before the
    // bytes are read.
    SetGUIHostMode(*host, hostClass, 1);
    GetGUIManager().Repaint();
    state.counters["gc_bytes_per_pass"] = double(GameBenchmarkLastAllocated(*host));
    SetGUIHostMode(*host, hostClass, 0);
}

// ---- Static loops of a host class against each other -------------------------------------------
namespace
{
int64_t StaticLastAllocated(const char* hostClass)
{
    MonoMethod* method = GameBenchmarkMethod("", hostClass, "LastAllocated", 0);
    MonoObject* bytes = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return bytes != nullptr ? *static_cast<int64_t*>(mono_object_unbox(bytes)) : -1;
}
} // namespace

void CompareGameBenchmarkLoops(benchmark::State& state, const char* hostClass, int count, const char* ours,
                               const char* reference, const char* oursBytes, const char* referenceBytes)
{
    GameBenchmarkRuntime();
    MonoMethod* oursMethod = GameBenchmarkMethod("", hostClass, ours, 1);
    MonoMethod* referenceMethod = GameBenchmarkMethod("", hostClass, reference, 1);
    void* arguments[1] = {&count};
    // Each loop must return a value: one that returns nothing would give null here and be reported
    // as having thrown.
    if (oursMethod == nullptr || referenceMethod == nullptr ||
        CallGameBenchmarkStatic(oursMethod, arguments) == nullptr ||
        CallGameBenchmarkStatic(referenceMethod, arguments) == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a loop threw");
        return;
    }
    // A second, warm call, so that one-time allocations of the first are left out. Each figure is
    // read before the other loop runs, because both loops report through the same LastAllocated.
    CallGameBenchmarkStatic(oursMethod, arguments);
    const int64_t ourBytes = StaticLastAllocated(hostClass);
    CallGameBenchmarkStatic(referenceMethod, arguments);
    const int64_t theirBytes = StaticLastAllocated(hostClass);
    benchmark_support::CompareWithReference(
        state, [&] { CallGameBenchmarkStatic(oursMethod, arguments); },
        [&] { CallGameBenchmarkStatic(referenceMethod, arguments); }, count, 15);
    // These are totals for a whole loop of count calls, not bytes per call; -1 means that
    // LastAllocated gave no answer.
    state.counters[oursBytes] = double(ourBytes);
    state.counters[referenceBytes] = double(theirBytes);
}
