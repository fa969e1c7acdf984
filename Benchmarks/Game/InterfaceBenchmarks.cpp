// The interface manager: one relayout of 100 root elements with two
// children each (the tag search, the roots' re-placing and, through their
// rectangles, their children's) against 300 plain SetRect calls on elements
// without children, in the same run; and get_LayoutRect by id, in ns per
// call against a bare dictionary lookup of the same rectangles, with the
// bytes each loop allocates (none).
#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Benchmarks/Support/ReferenceComparison.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/GameCode/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingConversions.h"

namespace
{
const int kLookups = 100000;

// Calls the host's method of that name with the argument (or none); false
// when it is missing or throws. The result, boxed, when it returns one.
bool Call(MonoBehaviour& host, const char* name, int* argument, MonoObject** result = nullptr)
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

std::string StaticText(const char* name)
{
    MonoMethod* method = GameBenchmarkMethod("", "InterfaceBenchmarkHost", name, 0);
    MonoObject* text = method != nullptr ? CallGameBenchmarkStatic(method, nullptr) : nullptr;
    return text != nullptr ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text)) : std::string();
}

// The host with its interface made, shared by both benchmarks; null when it did not load.
MonoBehaviour* Host()
{
    static MonoBehaviour* host = []() -> MonoBehaviour* {
        // Elements and the manager are added by class at run time, through their script assets.
        GameBenchmarkRuntime({true, {"InterfaceElement", "InterfaceManager", "InterfaceBenchmarkHost"}});
        DelayedCallManager* delayed = static_cast<DelayedCallManager*>(
            CreateObjectFromClassID(kDelayedCallManagerClassID, 0, kMemBaseObject, kCreateAndRegister));
        delayed->Reset();
        SetManagerPtrInContext(kDelayedCallManager, delayed);
        const std::string managerTag = StaticText("ManagerTag");
        const std::string elementTag = StaticText("ElementTag");
        if (managerTag.empty() || elementTag.empty())
            return nullptr;
        RegisterTag(kFirstUserTag, managerTag);
        RegisterTag(kFirstUserTag + 1, elementTag);
        MonoBehaviour* made = MakeGameBenchmarkHost("InterfaceBenchmarkHost");
        MonoObject* registered = nullptr;
        if (made == nullptr || made->GetInstance() == nullptr || !Call(*made, "MakeInterface", nullptr, &registered) ||
            registered == nullptr || !*static_cast<bool*>(mono_object_unbox(registered)))
            return nullptr;
        return made;
    }();
    return host;
}

std::string FirstRoot(MonoBehaviour& host)
{
    MonoObject* text = nullptr;
    return Call(host, "FirstRoot", nullptr, &text) && text != nullptr
               ? ScriptingStringToUTF8(reinterpret_cast<MonoString*>(text))
               : std::string();
}

int64_t LastAllocated(MonoBehaviour& host)
{
    MonoObject* bytes = nullptr;
    return Call(host, "LastAllocated", nullptr, &bytes) && bytes != nullptr
               ? *static_cast<int64_t*>(mono_object_unbox(bytes))
               : -1;
}

void BM_RelayoutAgainstSetRects(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    int one = 1;
    if (host == nullptr)
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or the manager missed elements");
        return;
    }
    // A turn there and back gives the first root its rectangle again, and a turn changes it.
    const std::string before = FirstRoot(*host);
    Call(*host, "Relayouts", &one);
    const std::string turned = FirstRoot(*host);
    Call(*host, "Relayouts", &one);
    if (turned == before || FirstRoot(*host) != before)
    {
        state.SkipWithError(("the relayouts did not turn the first root and back: " + before + " " + turned).c_str());
        return;
    }
    const int64_t relayoutBytes = LastAllocated(*host);
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "Relayouts", &one); }, [&] { Call(*host, "SetRects", &one); }, 1.0, 9);
    state.counters["relayout_bytes"] = double(relayoutBytes);
}
BENCHMARK(BM_RelayoutAgainstSetRects)->Unit(benchmark::kMicrosecond);

void BM_LayoutRectAgainstDictionary(benchmark::State& state)
{
    MonoBehaviour* host = Host();
    int count = kLookups;
    if (host == nullptr || !Call(*host, "LayoutRects", &count) || !Call(*host, "DictionaryRects", &count))
    {
        state.SkipWithError("the game's image or the benchmark's host did not load, or a lookup threw");
        return;
    }
    Call(*host, "LayoutRects", &count);
    const int64_t layoutBytes = LastAllocated(*host);
    Call(*host, "DictionaryRects", &count);
    const int64_t dictionaryBytes = LastAllocated(*host);
    benchmark_support::CompareWithReference(
        state, [&] { Call(*host, "LayoutRects", &count); }, [&] { Call(*host, "DictionaryRects", &count); }, kLookups,
        9);
    state.counters["layout_rect_bytes"] = double(layoutBytes);
    state.counters["dictionary_bytes"] = double(dictionaryBytes);
}
BENCHMARK(BM_LayoutRectAgainstDictionary)->Unit(benchmark::kMillisecond);
} // namespace
